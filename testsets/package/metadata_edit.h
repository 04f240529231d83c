// Fields of a YAML metadata file a setter may have edited (problem.yaml,
// task.yaml) set to new values in place: the file is read with libyaml,
// which says where each field's value stands, and only those bytes are
// replaced, so every other line of the setter's stays as it was (comments,
// order, quoting). A field that is not there is added as a line of its
// mapping, or with its mapping at the end of the file.
#pragma once

#include <string>
#include <vector>

struct FieldEdit {
  // The keys leading to the field, outermost first: {"limits", "memory"}.
  std::vector<std::string> keys;
  // The value as it is to stand in the file: a plain scalar ("256") or one
  // already quoted (yaml_quoted).
  std::string value;
};

// text with each field set; false with error (one line, with the line and
// column the library gives) when text is no YAML mapping the edits can be
// made in, text then unchanged.
bool edit_yaml_fields(std::string& text, const std::vector<FieldEdit>& edits, std::string* error);
