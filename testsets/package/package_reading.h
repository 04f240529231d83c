// What a package on disk tells the one who judges a solution on it, beyond
// its tests: the layout its test files are in, the time and memory limits
// its own files set, its sample, the solutions it holds with the verdict
// each is meant to get, and the output checker it brings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testsets/package/layout.h"

// The layout of the package at folder (DIR/PROGRAM): the one whose test
// files it holds most of; among layouts that name their tests alike, the
// one its own files mark (domjudge-problem.ini, problem.yaml's
// problem_format_version). nullptr when it holds no test file of any.
const Layout* layout_of_package(const std::string& folder, std::string_view program);

// A limit a package's file sets, and the file (relative to the package).
struct PackageLimits {
  std::optional<double> time_seconds;
  std::string time_file;
  std::optional<int> memory_mib;
  std::string memory_file;
};

// The limits the package's own files in layout set: problem.yaml (time
// in the 2025-09 version, memory in both), domjudge-problem.ini's
// timelimit, problem.xml's testset, task.yaml's. A limit not found, or not
// a number in range, is left out.
PackageLimits package_limits(const std::string& folder, const Layout& layout);

// The sample's two files in the layout, relative to the package, where the
// layout keeps one apart from the tests ("data/sample/01.in").
struct SampleFiles {
  std::string input;
  std::string answer;
};
std::optional<SampleFiles> sample_files_of(const Layout& layout);

// A solution a package holds, and the verdict its place says it must get:
// "AC", "WA", "TLE", "RTE", "MLE", "OLE", or "not AC" (rejected by any),
// several where any of them will do ("TLE or AC").
struct Submission {
  std::string path;   // absolute, or as given
  std::string label;  // as shown: "wrong_answer/greedy.cpp"
  std::vector<std::string> expected;
};

// The verdicts a folder named so expects ("accepted": AC, "wrong_answer":
// WA, ...); empty for a name that expects none.
std::vector<std::string> verdicts_expected_by(std::string_view folder_name);

// The solutions in folder's subfolders named by verdict (accepted/,
// wrong_answer/, time_limit_exceeded/, run_time_error/, ...), each source
// or program file in them or a folder of one program, sorted by label. A
// subfolder of another name is skipped.
std::vector<Submission> submissions_in(const std::string& folder);

// The solutions the package says it holds: Polygon's by their tags in
// problem.xml, the others' in its submissions/ folder.
std::vector<Submission> package_submissions(const std::string& folder, const Layout& layout);

// The source of the output checker the package holds in the Kattis
// format's place (output_validator/ in the 2025-09 version,
// output_validators/NAME/ in the legacy one), or empty.
std::string output_checker_source(const std::string& folder);
