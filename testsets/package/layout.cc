#include "testsets/package/layout.h"

#include <array>
#include <cassert>
#include <cstring>

#include "common/answers.h"
#include "common/test_set.h"

namespace {

struct LayoutName {
  Layout layout;
  std::string_view name;
};

constexpr std::array<LayoutName, 5> kLayoutNames{{{Layout::kPlain, "plain"},
                                                  {Layout::kKattis, "kattis"},
                                                  {Layout::kPolygon, "polygon"},
                                                  {Layout::kCms, "cms"},
                                                  {Layout::kHackerrank, "hackerrank"}}};

// number written with at least width digits.
std::string padded(int number, std::size_t width) {
  std::string digits = std::to_string(number);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

std::optional<Layout> layout_named(std::string_view name) {
  for (const LayoutName& entry : kLayoutNames) {
    if (entry.name == name) return entry.layout;
  }
  return std::nullopt;
}

std::optional<LineEnds> line_ends_named(std::string_view name) {
  if (name == "crlf") return LineEnds::kCrLf;
  if (name == "lf") return LineEnds::kLf;
  return std::nullopt;
}

std::vector<std::string> layout_names() {
  std::vector<std::string> names;
  for (const LayoutName& entry : kLayoutNames) names.emplace_back(entry.name);
  return names;
}

LineEnds default_line_ends(Layout layout) {
  return layout == Layout::kKattis ? LineEnds::kLf : LineEnds::kCrLf;
}

std::string program_file_name(std::string_view program, int test, FileKind kind) {
  assert(test >= 1 && test <= kTestCount);
  const std::string suffix = test_suffix_for(static_cast<std::uint16_t>(test));
  return kind == FileKind::kInput ? std::string(program) + suffix
                                  : answer_file_name(program, suffix);
}

std::string layout_path(Layout layout, std::string_view program, int test, FileKind kind) {
  const bool input = kind == FileKind::kInput;
  switch (layout) {
    case Layout::kPlain:
      return program_file_name(program, test, kind);
    case Layout::kKattis:
      return "data/secret/" + padded(test, 2) + (input ? ".in" : ".ans");
    case Layout::kPolygon:
      return "tests/" + padded(test, 2) + (input ? "" : ".a");
    case Layout::kCms:
      // Numbered from 0 and not padded, as that format's importer reads them.
      return input ? "input/input" + std::to_string(test - 1) + ".txt"
                   : "output/output" + std::to_string(test - 1) + ".txt";
    case Layout::kHackerrank:
      return input ? "input/input" + padded(test - 1, 2) + ".txt"
                   : "output/output" + padded(test - 1, 2) + ".txt";
  }
  assert(false);
  return {};
}

std::optional<std::string> layout_description_path(Layout layout, int test) {
  if (layout != Layout::kKattis) return std::nullopt;
  return "data/secret/" + padded(test, 2) + ".desc";
}

std::vector<std::string> layout_folders(Layout layout) {
  switch (layout) {
    case Layout::kPlain:
      return {};
    case Layout::kKattis:
      return {"data", "data/secret"};
    case Layout::kPolygon:
      return {"tests"};
    case Layout::kCms:
    case Layout::kHackerrank:
      return {"input", "output"};
  }
  return {};
}

std::vector<PackageFile> layout_extra_files(Layout layout, std::string_view program) {
  if (layout != Layout::kKattis) return {};
  return {{"problem.yaml", "name: " + std::string(program) + "\n"}};
}

std::size_t LfConverter::convert(const char* in, std::size_t size, char* out) {
  char* const start = out;
  const char* const end = in + size;
  if (pending_cr_ && in != end) {
    pending_cr_ = false;
    if (*in != '\n') *out++ = '\r';
  }
  while (in != end) {
    const void* found = std::memchr(in, '\r', static_cast<std::size_t>(end - in));
    const char* cr = found == nullptr ? end : static_cast<const char*>(found);
    std::memcpy(out, in, static_cast<std::size_t>(cr - in));
    out += cr - in;
    if (cr == end) break;
    if (cr + 1 == end) {
      pending_cr_ = true;
      break;
    }
    // A CR before LF goes; any other CR stays.
    if (cr[1] != '\n') *out++ = '\r';
    in = cr + 1;
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t LfConverter::finish(char* out) {
  if (!pending_cr_) return 0;
  pending_cr_ = false;
  *out = '\r';
  return 1;
}
