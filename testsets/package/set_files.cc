/*
 * Maps a program's tests onto the paths of a package layout, and moves the files a program wrote
 * to those paths. Most functions here only compute names from the form, the problem's facts and
 * the test numbers; place_test_files alone changes the disk. paths_written has to cover each name
 * place_test_files passes through, so the two must change together.
 */
#include "testsets/package/set_files.h"

#include <cassert>

#include "common/test_set.h"
#include "testsets/host/file.h"
#include "testsets/inputs/line_ends.h"
#include "testsets/package/deflated_part.h"

// package_paths runs to this sum, extra tests included, while test_shapes stops at kTestCount.
ProblemFacts facts_of(const ProblemProfile& program, int extra_tests) {
  return {program.name, kTestCount + extra_tests};
}

std::vector<std::string> package_paths(const PackageForm& form, const ProblemFacts& problem) {
  std::vector<std::string> paths;
  for (const PackageFile& file : form.layout->package_files(problem, form)) {
    paths.push_back(file.path);
  }
  for (int test = 1; test <= problem.test_count; ++test) {
    paths.push_back(form.layout->test_path(problem, test, FileKind::kInput));
    paths.push_back(form.layout->test_path(problem, test, FileKind::kAnswer));
    for (std::string& note : form.layout->test_note_paths(test)) paths.push_back(std::move(note));
  }
  return paths;
}

std::set<std::string> paths_written(const PackageForm& form, const ProblemFacts& problem,
                                    const std::vector<int>& tests) {
  // Being a set, it holds a path once even where the layout places a test under the program's own
  // name.
  std::set<std::string> paths;
  for (const PackageFile& file : form.layout->package_files(problem, form)) {
    if (file.is_default && !form.metadata.force_defaults) continue;  // kept when there
    paths.insert(file.path);
  }
  for (const int test : tests) {
    for (std::string& note : form.layout->test_note_paths(test)) paths.insert(std::move(note));
    for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
      paths.insert(form.layout->test_path(problem, test, kind));
      const std::string written = program_file_name(problem.name, test, kind);
      paths.insert(written);
      paths.insert(written + ".lf");                         // where place_test_files converts it
      paths.insert(written + std::string(kDeflatedSuffix));  // its part, for an archive
    }
  }
  return paths;
}

// A digit gives '#' only where it starts a run: in "a07b12" the 0 and the 1 each give one, the 7
// and the 2 are dropped, and "a#b#" is left. Testing k == 0 first keeps path[k - 1] inside the
// string.
std::string shape_of(std::string_view path) {
  std::string shape;
  for (std::size_t k = 0; k < path.size(); ++k) {
    const bool digit = path[k] >= '0' && path[k] <= '9';
    if (!digit) {
      shape += path[k];
    } else if (k == 0 || path[k - 1] < '0' || path[k - 1] > '9') {
      shape += '#';
    }
  }
  return shape;
}

// Paths that differ only in their numbers fall together, so the set holds one entry per naming
// pattern, not one per test.
std::set<std::string> test_shapes(const PackageForm& form, const ProblemFacts& problem) {
  std::set<std::string> shapes;
  for (int test = 1; test <= kTestCount; ++test) {
    for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer})
      shapes.insert(shape_of(form.layout->test_path(problem, test, kind)));
  }
  return shapes;
}

std::string archive_folder(const PackageForm& form, const ProblemFacts& problem) {
  return form.layout->archive_root == ArchiveRoot::kPackageFolder ? std::string(problem.name)
                                                                  : std::string();
}

// The input is finished before the answer is begun, so a failure on the answer leaves the input
// already moved. Without conversion a file is renamed, or left alone where both names agree.
bool place_test_files(const PackageForm& form, const ProblemFacts& problem, int test,
                      const std::string& folder, LineEnds written_in, std::string* error) {
  for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
    const std::string written = folder + "/" + program_file_name(problem.name, test, kind);
    const std::string placed = folder + "/" + form.layout->test_path(problem, test, kind);
    if (form.line_ends != written_in) {
      // A copy cannot take the name of the file it is read from, so where placed equals written it
      // goes to the ".lf" name first.
      assert(written_in == LineEnds::kCrLf);  // LF is never turned back
      // Converted beside the program's file, which then goes.
      const std::string converted = placed == written ? written + ".lf" : placed;
      if (!write_lf_copy(written, converted, error)) return false;
      // The original is removed only once its copy is complete, and before the rename, which needs
      // its name.
      if (!remove_file(written) || (converted != placed && !rename_path(converted, placed))) {
        *error = path_error(placed);
        return false;
      }
    } else if (placed != written && !rename_path(written, placed)) {
      *error = path_error(placed);
      return false;
    }
  }
  return true;
}
