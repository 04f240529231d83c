#include "testsets/package/metadata_edit.h"

#include <yaml.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>

namespace {

// The parser over a text, deleted with its last event.
class YamlEvents {
 public:
  explicit YamlEvents(const std::string& text) {
    yaml_parser_initialize(&parser_);
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
  }
  ~YamlEvents() {
    if (has_event_) yaml_event_delete(&event_);
    yaml_parser_delete(&parser_);
  }
  YamlEvents(const YamlEvents&) = delete;
  YamlEvents& operator=(const YamlEvents&) = delete;

  // The next event, or nullptr with error set where the text is no YAML.
  const yaml_event_t* next(std::string* error) {
    if (has_event_) yaml_event_delete(&event_);
    has_event_ = yaml_parser_parse(&parser_, &event_) != 0;
    if (has_event_) return &event_;
    *error = "line " + std::to_string(parser_.problem_mark.line + 1) + ", column " +
             std::to_string(parser_.problem_mark.column + 1) + ": " +
             (parser_.problem != nullptr ? parser_.problem : "not YAML");
    return nullptr;
  }

 private:
  yaml_parser_t parser_;
  yaml_event_t event_;
  bool has_event_ = false;
};

// Where a node stands in the text, as the library's marks count it (in
// characters), and for a mapping where its last value ends and the column
// of its keys.
struct NodeSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  bool block_mapping = false;
  std::size_t last_value_end = 0;
  std::size_t key_column = 0;
};

// What the search for one field found: the span of its value, or of the
// deepest mapping on its way that holds its keys, and how many of them.
struct FieldFound {
  std::optional<NodeSpan> value;
  std::size_t key_end = 0;  // where the field's own key ends, when it is there
  NodeSpan mapping;         // the deepest mapping reached
  std::size_t keys_matched = 0;
  bool mapping_found = false;
};

// Reads one node whose first event is event, and everything under it;
// keys is the rest of the field's path where this node is on it (nullptr
// when it is not). Fills found for the field; false with error.
bool read_node(YamlEvents& events, const yaml_event_t& event, const std::vector<std::string>* keys,
               std::size_t depth, FieldFound& found, NodeSpan* span, std::string* error);

bool read_mapping(YamlEvents& events, const yaml_event_t& start,
                  const std::vector<std::string>* keys, std::size_t depth, FieldFound& found,
                  NodeSpan* span, std::string* error) {
  span->start = start.start_mark.index;
  span->block_mapping = start.data.mapping_start.style != YAML_FLOW_MAPPING_STYLE;
  bool first_key = true;
  if (keys != nullptr) {
    found.mapping = *span;
    found.keys_matched = depth;
    found.mapping_found = true;
  }
  for (;;) {
    const yaml_event_t* key = events.next(error);
    if (key == nullptr) return false;
    if (key->type == YAML_MAPPING_END_EVENT) {
      span->end = key->end_mark.index;
      if (keys != nullptr && found.keys_matched == depth) found.mapping = *span;
      return true;
    }
    if (first_key) span->key_column = key->start_mark.column;
    first_key = false;
    const bool on_path = keys != nullptr && key->type == YAML_SCALAR_EVENT &&
                         std::string(reinterpret_cast<const char*>(key->data.scalar.value),
                                     key->data.scalar.length) == (*keys)[depth];
    NodeSpan key_span;
    FieldFound unused;
    if (!read_node(events, *key, nullptr, 0, unused, &key_span, error)) return false;
    const yaml_event_t* value = events.next(error);
    if (value == nullptr) return false;
    NodeSpan value_span;
    if (!read_node(events, *value, on_path ? keys : nullptr, depth + 1, found, &value_span, error))
      return false;
    span->last_value_end = value_span.end;
    if (on_path && depth + 1 == keys->size()) {
      found.value = value_span;
      found.key_end = key_span.end;
    }
  }
}

bool read_node(YamlEvents& events, const yaml_event_t& event, const std::vector<std::string>* keys,
               std::size_t depth, FieldFound& found, NodeSpan* span, std::string* error) {
  span->start = event.start_mark.index;
  span->end = event.end_mark.index;
  switch (event.type) {
    case YAML_MAPPING_START_EVENT:
      return read_mapping(events, event, keys != nullptr && depth < keys->size() ? keys : nullptr,
                          depth, found, span, error);
    case YAML_SEQUENCE_START_EVENT:
      for (;;) {
        const yaml_event_t* item = events.next(error);
        if (item == nullptr) return false;
        if (item->type == YAML_SEQUENCE_END_EVENT) {
          span->end = item->end_mark.index;
          return true;
        }
        NodeSpan item_span;
        FieldFound unused;
        if (!read_node(events, *item, nullptr, 0, unused, &item_span, error)) return false;
      }
    default:  // a scalar or an alias
      return true;
  }
}

// Finds the field in text; false with error.
bool find_field(const std::string& text, const std::vector<std::string>& keys, FieldFound* found,
                std::string* error) {
  YamlEvents events(text);
  bool in_document = false;
  for (;;) {
    const yaml_event_t* event = events.next(error);
    if (event == nullptr) return false;
    switch (event->type) {
      case YAML_STREAM_END_EVENT:
        if (!in_document) *error = "no mapping of fields in it";
        return in_document;
      case YAML_DOCUMENT_START_EVENT:
      case YAML_DOCUMENT_END_EVENT:
      case YAML_STREAM_START_EVENT:
        continue;
      case YAML_MAPPING_START_EVENT: {
        if (in_document) {
          *error = "more than one document";
          return false;
        }
        in_document = true;
        NodeSpan span;
        if (!read_node(events, *event, &keys, 0, *found, &span, error)) return false;
        continue;
      }
      default:
        *error = "its top is no mapping of fields";
        return false;
    }
  }
}

// The byte offset of the character at index in text (UTF-8, after a byte
// order mark the library passes over).
std::size_t byte_offset(const std::string& text, std::size_t index) {
  std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (std::size_t characters = 0; at < text.size() && characters < index; ++characters) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// The line end the text uses.
std::string line_end_of(const std::string& text) {
  return text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

// The lines that give keys[from ...] the value, each key's mapping indented
// two more than its parent's, the first at indent.
std::string field_lines(const FieldEdit& edit, std::size_t from, std::size_t indent,
                        const std::string& eol) {
  std::string lines;
  for (std::size_t k = from; k < edit.keys.size(); ++k) {
    lines += std::string(indent + 2 * (k - from), ' ') + edit.keys[k] + ":";
    lines += k + 1 == edit.keys.size() ? " " + edit.value + eol : eol;
  }
  return lines;
}

// Sets one field in text; false with error.
bool edit_field(std::string& text, const FieldEdit& edit, std::string* error) {
  assert(!edit.keys.empty());
  FieldFound found;
  if (!find_field(text, edit.keys, &found, error)) return false;
  if (found.value) {
    const std::size_t start = byte_offset(text, found.value->start);
    const std::size_t end = byte_offset(text, found.value->end);
    if (start != end) {
      text.replace(start, end - start, edit.value);
      return true;
    }
    // An empty value ("author:"): given after the key's colon.
    const std::size_t colon = text.find(':', byte_offset(text, found.key_end));
    if (colon != std::string::npos) {
      text.insert(colon + 1, " " + edit.value);
      return true;
    }
  }
  const std::string eol = line_end_of(text);
  if (!found.mapping_found || !found.mapping.block_mapping) {
    *error = "the field " + edit.keys.front() + " is in a mapping written on one line";
    return false;
  }
  // A new line after the line of the mapping's last value (at the end of
  // the file for the top mapping).
  std::size_t at = text.size();
  if (found.keys_matched > 0) {
    at = text.find('\n', byte_offset(text, found.mapping.last_value_end));
    at = at == std::string::npos ? text.size() : at + 1;
  }
  if (at == text.size() && !text.empty() && text.back() != '\n') text += eol, at = text.size();
  const std::size_t indent = found.keys_matched > 0 ? found.mapping.key_column : 0;
  text.insert(at, field_lines(edit, found.keys_matched, indent, eol));
  return true;
}

}  // namespace

bool edit_yaml_fields(std::string& text, const std::vector<FieldEdit>& edits, std::string* error) {
  std::string edited = text;
  for (const FieldEdit& edit : edits) {
    if (!edit_field(edited, edit, error)) return false;
  }
  // Read back, so that no edit leaves the file unreadable.
  FieldFound found;
  if (!edits.empty() && !find_field(edited, edits.front().keys, &found, error)) return false;
  text = std::move(edited);
  return true;
}
