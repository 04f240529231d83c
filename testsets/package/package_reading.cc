/*
 * Works out what a package folder holds by probing file paths and by searching its small metadata
 * files with regular expressions rather than parsing them. A caller first gets the layout from the
 * test files present, then passes it on to get limits, sample paths and solutions; the output
 * checker needs only the folder. Each function reads the disk afresh and shares no state, and
 * something missing shows as an empty string, an empty list, nullopt or nullptr rather than as an
 * error.
 */
#include "testsets/package/package_reading.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "testsets/host/file.h"
#include "testsets/host/paths.h"

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) { return is_plain_file(path.string()); }

// The paths in folder, in no set order; none where it cannot be listed.
std::vector<fs::path> paths_in(const fs::path& folder) {
  std::vector<std::string> names;
  list_folder(folder.string(), &names);
  std::vector<fs::path> paths;
  for (const std::string& name : names) paths.push_back(folder / host_path(name));
  return paths;
}

// The file's text, or empty where it is missing (a package's small
// metadata files: a bound keeps a huge one from being read whole).
std::string small_text(const fs::path& path) {
  return is_file(path) ? read_small_file(path.string()) : std::string();
}

// A number with nothing after it but spaces and quotes, or none.
std::optional<double> number_in(std::string text) {
  const auto keep = [](char c) {
    return c != '"' && c != '\'' && c != ' ' && c != '\t' && c != '\r';
  };
  // Quotes, blanks and the carriage return of a CRLF file go before parsing, so a value read as `
  // "2.5"` gives 2.5.
  text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return !keep(c); }),
             text.end());
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be consumed, so "256 MB" is no number. Written as !(value > 0), the test
  // turns away NaN along with zero and negatives.
  if (end != text.c_str() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

// The value of the first line of text that matches pattern (its first
// group), as a number.
std::optional<double> matched_number(const std::string& text, const std::regex& pattern) {
  // Only the first match counts: if its value is no number, later matches are not tried.
  std::smatch match;
  if (!std::regex_search(text, match, pattern)) return std::nullopt;
  return number_in(match[1].str());
}

// Each limit within what the run's options take, or dropped.
void keep_in_range(PackageLimits& limits) {
  // Both ends of each range are allowed: 0.01 to 3600 seconds, 8 to 1048576 MiB. Only the limit is
  // reset and its file name stays, so test the limit before using time_file or memory_file.
  if (limits.time_seconds && (*limits.time_seconds < 0.01 || *limits.time_seconds > 3600))
    limits.time_seconds.reset();
  if (limits.memory_mib && (*limits.memory_mib < 8 || *limits.memory_mib > (1 << 20)))
    limits.memory_mib.reset();
}

void set_time(PackageLimits& limits, std::optional<double> seconds, const char* file) {
  // No value leaves an earlier file's limit and name standing, which lets package_limits apply its
  // sources in turn, the later one winning only where it gives a number.
  if (!seconds) return;
  limits.time_seconds = *seconds;
  limits.time_file = file;
}

void set_memory(PackageLimits& limits, std::optional<double> mib, const char* file) {
  if (!mib) return;
  limits.memory_mib = static_cast<int>(*mib);
  limits.memory_file = file;
}

// problem.yaml's limits: its keys indented under "limits:".
void yaml_limits(const std::string& text, PackageLimits& limits) {
  // The group takes the lines after "limits:" that start with a space or tab, and ends at the
  // first that does not, an empty line included. Keys outside the block are thus never taken for
  // limits.
  const std::regex block(R"((?:^|\n)limits:[ \t]*\r?\n((?:[ \t]+[^\n]*\n?)*))");
  std::smatch match;
  if (!std::regex_search(text, match, block)) return;
  const std::string inside = match[1].str();
  // The key must come right after the indent, and the value stops at '#', so "  time_limit: 2 #
  // seconds" gives 2.
  set_time(limits, matched_number(inside, std::regex(R"((?:^|\n)[ \t]+time_limit:([^\n#]*))")),
           "problem.yaml");
  set_memory(limits, matched_number(inside, std::regex(R"((?:^|\n)[ \t]+memory:([^\n#]*))")),
             "problem.yaml");
}

bool names_tests_alike(const Layout& one, const Layout& other) {
  // Test 1's input path for a made-up problem stands for the layout's whole naming.
  const ProblemFacts problem{"x"};
  return one.test_path(problem, 1, FileKind::kInput) ==
         other.test_path(problem, 1, FileKind::kInput);
}

// The solution files in folder, labelled under its name.
void add_files_in(const fs::path& folder, std::vector<std::string> expected,
                  std::vector<Submission>* found) {
  for (const fs::path& path : paths_in(folder)) {
    const std::string name = path.filename().string();
    if (name.empty() || name[0] == '.' || !is_file(path)) continue;
    found->push_back({path.string(), folder.filename().string() + "/" + name, expected});
  }
}

void sort_by_label(std::vector<Submission>& found) {
  std::sort(found.begin(), found.end(),
            [](const Submission& a, const Submission& b) { return a.label < b.label; });
}

// Polygon's tags of its solutions, as verdicts.
std::vector<std::string> verdicts_of_tag(const std::string& tag) {
  // Tags are compared whole. One that is not listed gives no verdicts, and polygon_submissions
  // then leaves its solution out.
  const std::pair<const char*, std::vector<std::string>> kTags[] = {
      {"main", {"AC"}},
      {"accepted", {"AC"}},
      {"wrong-answer", {"WA"}},
      {"presentation-error", {"WA"}},
      {"time-limit-exceeded", {"TLE"}},
      {"time-limit-exceeded-or-accepted", {"TLE", "AC"}},
      {"time-limit-exceeded-or-memory-limit-exceeded", {"TLE", "MLE"}},
      {"memory-limit-exceeded", {"MLE"}},
      {"failed", {"RTE"}},
      {"rejected", {"not AC"}},
  };
  for (const auto& [name, verdicts] : kTags) {
    if (tag == name) return verdicts;
  }
  return {};
}

std::vector<Submission> polygon_submissions(const std::string& folder) {
  const std::string xml = small_text(host_path(folder) / "problem.xml");
  // Group 1 is the tag, group 2 the path of the source element that must follow directly. The
  // iterator refers to both xml and this pattern, so they have to outlive the loop.
  const std::regex solution(R"re(<solution\s+tag="([^"]*)"\s*>\s*<source\s+path="([^"]*)")re");
  std::vector<Submission> found;
  for (auto at = std::sregex_iterator(xml.begin(), xml.end(), solution);
       at != std::sregex_iterator(); ++at) {
    std::vector<std::string> expected = verdicts_of_tag((*at)[1].str());
    const std::string path = (*at)[2].str();
    // Any ".." in the path drops the solution, since the path is joined to folder as it stands.
    if (expected.empty() || path.find("..") != std::string::npos) continue;
    found.push_back({folder + "/" + path, path + " (" + (*at)[1].str() + ")", expected});
  }
  return found;
}

// Whether name is that of a source a checker is written in (a header or a
// note beside it is not).
bool is_source_name(const std::string& name) {
  for (const char* end : {".cpp", ".cc", ".cxx", ".C", ".c", ".py", ".java"}) {
    const std::string tail(end);
    // The name must be longer than the ending, so a file called just ".cpp" does not count.
    if (name.size() > tail.size() &&
        name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  }
  return false;
}

}  // namespace

const Layout* layout_of_package(const std::string& folder, std::string_view program) {
  const ProblemFacts problem{program};
  const Layout* found = nullptr;
  int most = 0;
  for (const Layout* layout : all_layouts()) {
    int held = 0;
    for (int test = 1; test <= 72; ++test)
      held += is_file(host_path(folder) / layout->test_path(problem, test, FileKind::kInput));
    // Only a higher count wins, so on a tie the layout earlier in all_layouts() stays. Layouts
    // that name their tests alike always tie, which is why the marks below are looked at.
    if (held > most) most = held, found = layout;
  }
  if (found == nullptr) return nullptr;
  // The marks of the layouts that name their tests as the Kattis format does.
  const fs::path root = host_path(folder);
  // The ini file is asked first, so it decides even where problem.yaml gives a 2025-09 version.
  const char* marked = nullptr;
  if (is_file(root / "domjudge-problem.ini")) {
    marked = "domjudge";
  } else if (std::regex_search(small_text(root / "problem.yaml"),
                               std::regex(R"((^|\n)problem_format_version:\s*"?2025-09)"))) {
    marked = "kattis-2025-09";
  }
  const Layout* mark = marked != nullptr ? layout_named(marked) : nullptr;
  // A mark counts only among layouts with the same test names; a stray domjudge-problem.ini does
  // not override what the test files show.
  return mark != nullptr && names_tests_alike(*mark, *found) ? mark : found;
}

PackageLimits package_limits(const std::string& folder, const Layout& layout) {
  PackageLimits limits;
  const fs::path root = host_path(folder);
  const std::string name(layout.name);
  if (name == "kattis" || name == "kattis-2025-09" || name == "domjudge")
    yaml_limits(small_text(root / "problem.yaml"), limits);
  if (name == "kattis") limits.time_seconds.reset();  // the legacy version has no time limit
  if (name == "domjudge") {
    // Runs after yaml_limits, so a timelimit here replaces problem.yaml's time, which stays when
    // there is none.
    set_time(limits,
             matched_number(small_text(root / "domjudge-problem.ini"),
                            std::regex(R"((?:^|\n)\s*timelimit\s*=([^\n]*))")),
             "domjudge-problem.ini");
  } else if (name == "polygon") {
    const std::string xml = small_text(root / "problem.xml");
    const auto ms = matched_number(xml, std::regex(R"(<time-limit>([^<]*)</time-limit>)"));
    const auto bytes = matched_number(xml, std::regex(R"(<memory-limit>([^<]*)</memory-limit>)"));
    // Milliseconds become seconds (2000 gives 2) and bytes become MiB (268435456 gives 256).
    if (ms) set_time(limits, *ms / 1000, "problem.xml");
    if (bytes) set_memory(limits, *bytes / (1 << 20), "problem.xml");
  } else if (name == "cms") {
    const std::string yaml = small_text(root / "task.yaml");
    set_time(limits, matched_number(yaml, std::regex(R"((?:^|\n)time_limit:([^\n#]*))")),
             "task.yaml");
    set_memory(limits, matched_number(yaml, std::regex(R"((?:^|\n)memory_limit:([^\n#]*))")),
               "task.yaml");
  }
  // Checked once all sources are in: a value out of range that replaced an earlier one leaves no
  // limit, not the earlier one.
  keep_in_range(limits);
  return limits;
}

std::optional<SampleFiles> sample_files_of(const Layout& layout) {
  const std::string name(layout.name);
  if (name == "kattis" || name == "kattis-2025-09" || name == "domjudge")
    return SampleFiles{"data/sample/01.in", "data/sample/01.ans"};
  if (name == "polygon") return SampleFiles{"tests/01", "tests/01.a"};
  if (name == "cms") return SampleFiles{"input/input0.txt", "output/output0.txt"};
  return std::nullopt;
}

std::vector<std::string> verdicts_expected_by(std::string_view folder_name) {
  const std::pair<const char*, std::vector<std::string>> kFolders[] = {
      {"accepted", {"AC"}},
      {"wrong_answer", {"WA"}},
      {"time_limit_exceeded", {"TLE"}},
      {"run_time_error", {"RTE"}},
      {"memory_limit_exceeded", {"MLE"}},
      {"output_limit_exceeded", {"OLE"}},
      {"rejected", {"not AC"}},
      {"brute_force", {"TLE", "RTE", "MLE"}},
  };
  for (const auto& [name, verdicts] : kFolders) {
    if (folder_name == name) return verdicts;
  }
  return {};
}

std::vector<Submission> submissions_in(const std::string& folder) {
  std::vector<Submission> found;
  for (const fs::path& path : paths_in(host_path(folder))) {
    std::vector<std::string> expected = verdicts_expected_by(path.filename().string());
    if (!expected.empty() && is_folder(path.string()))
      add_files_in(path, std::move(expected), &found);
  }
  // Folder listings come in no set order; sorting the whole list by label groups it by verdict
  // folder and keeps it the same from run to run.
  sort_by_label(found);
  return found;
}

std::vector<Submission> package_submissions(const std::string& folder, const Layout& layout) {
  // These keep the order of problem.xml, while the others come sorted by label.
  if (layout.name == "polygon") return polygon_submissions(folder);
  return submissions_in(folder + "/submissions");
}

std::string output_checker_source(const std::string& folder) {
  const fs::path root = host_path(folder);
  std::vector<fs::path> places = {root / "output_validator"};
  for (const fs::path& place : paths_in(root / "output_validators")) places.push_back(place);
  // Sorting starts at the second place so that output_validator stays first, ahead of the legacy
  // folders in path order.
  std::sort(places.begin() + 1, places.end());
  for (const fs::path& place : places) {
    std::vector<fs::path> files;
    for (const fs::path& path : paths_in(place)) {
      if (is_source_name(path.filename().string()) && is_file(path)) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    // The first place with a source wins, and in it the first path in order: check.cpp before
    // validate.py.
    if (!files.empty()) return files.front().string();
  }
  return {};
}
