/*
 * Works out which layout a package folder follows by counting, for each known layout, how many of
 * its test input paths exist there, and taking the one with the highest count. The line ends are
 * then judged from a single file, the first test found in that layout. The repair check compares
 * both results with the form asked for and lets a folder without tests through.
 */
#include "testsets/package/found_form.h"

#include <filesystem>
#include <string_view>

#include "common/test_set.h"
#include "testsets/host/file.h"
#include "testsets/host/paths.h"

namespace {

// How many of layout's test input files the package at folder holds, and
// the first of them.
int test_files_held(const std::string& folder, const ProblemFacts& problem, const Layout& layout,
                    std::string* first) {
  int held = 0;
  for (int test = 1; test <= kTestCount; ++test) {
    const std::string path = layout.test_path(problem, test, FileKind::kInput);
    if (!is_plain_file((host_path(folder) / host_path(path)).string())) continue;
    // The count is compared before it goes up, so first is set once, by the lowest-numbered test
    // found, and is left alone when there is none.
    if (held++ == 0) *first = path;
  }
  return held;
}

const char* line_ends_word(LineEnds ends) { return ends == LineEnds::kLf ? "lf" : "crlf"; }

}  // namespace

LineEnds first_line_end(const std::string& path) {
  File file = File::open_to_read(path);
  char bytes[4096];
  const ssize_t count = file.is_open() ? file.read(bytes, sizeof bytes) : -1;
  const std::string_view text(bytes, count > 0 ? static_cast<std::size_t>(count) : 0);
  const std::size_t line_feed = text.find('\n');
  if (line_feed == std::string_view::npos) return LineEnds::kCrLf;
  // A line feed at position 0 has no byte before it to look at, and counts as LF.
  return line_feed > 0 && text[line_feed - 1] == '\r' ? LineEnds::kCrLf : LineEnds::kLf;
}

FoundForm form_of_package(const std::string& folder, const ProblemFacts& problem,
                          const Layout* preferred) {
  FoundForm found;
  // Starting from 0 means a layout that holds nothing is never chosen. On a tie the earlier layout
  // stays, unless the later one is preferred.
  int most = 0;
  for (const Layout* layout : all_layouts()) {
    std::string first;
    const int held = test_files_held(folder, problem, *layout, &first);
    // Layouts that name their tests alike hold the same files: the one
    // asked for, if it is one of them.
    if (held > most || (held == most && held > 0 && layout == preferred)) {
      most = held;
      found.layout = layout;
      found.example = first;
    }
  }
  if (found.layout != nullptr) found.line_ends = first_line_end(folder + "/" + found.example);
  return found;
}

bool repair_fits_package(const std::string& folder, const ProblemFacts& problem,
                         const PackageForm& form, std::string* error) {
  // The form's own layout is passed as the preferred one, so a package whose test names suit
  // several layouts is not refused for matching another of them first.
  const FoundForm found = form_of_package(folder, problem, form.layout);
  if (found.layout == nullptr) return true;
  const std::string since = folder + ": a package in the " + std::string(found.layout->name) +
                            " layout (" + found.example + ")";
  if (found.layout != form.layout) {
    *error = since + ": --tests would add tests in the " + std::string(form.layout->name) +
             " layout to it; give --layout " + std::string(found.layout->name) +
             ", or make it whole without --tests";
    return false;
  }
  if (found.line_ends != form.line_ends) {
    *error = since + ", its lines ending in " +
             (found.line_ends == LineEnds::kLf ? "LF" : "CR LF") + ": --tests would add tests " +
             "with other line ends to it; give --eol " + line_ends_word(found.line_ends) +
             ", or make it whole without --tests";
    return false;
  }
  return true;
}
