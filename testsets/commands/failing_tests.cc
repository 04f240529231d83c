/*
 * Matches verdicts to tests by number and copies the input and answers of each test not accepted
 * into a folder. A file already there is left alone, so a second run into the same folder adds
 * only what is missing. Messages gather in lines for the caller, while a failed copy is reported
 * at once and ends the work, with the earlier copies left in place.
 */
#include "testsets/commands/failing_tests.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "common/test_set.h"
#include "testsets/commands/report.h"
#include "testsets/host/file.h"
#include "testsets/host/paths.h"
#include "testsets/inputs/line_ends.h"
#include "testsets/sets/chosen_tests.h"

namespace fs = std::filesystem;

namespace {

// Test 0 is the sample; other numbers are padded to two digits, so 7 ends in "-07" and 12 in
// "-12".
std::string kept_name(const std::string& program, int test) {
  if (test == 0) return program + "-sample";
  std::string number = std::to_string(test);
  if (number.size() < 2) number.insert(number.begin(), '0');
  return program + "-" + number;
}

// The tests as one word of a command line: "1-5,9".
std::string list_argument(const std::vector<int>& tests) {
  std::string text = test_list_text(tests);
  // A space left in the list would split it into several arguments when the printed command is
  // run.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Copies from to path, with CR LF turned into LF where the run fed it so;
// false with error.
bool copy_as_fed(const std::string& from, const std::string& path, bool as_lf, std::string* error) {
  if (as_lf) return write_lf_copy(from, path, error);
  const std::error_code failure = copy_file(from, path, false);
  if (!failure) return true;
  *error = path_error(path, "cannot be written", failure);
  return false;
}

}  // namespace

bool keep_failing(const std::string& folder, const std::string& program,
                  const std::vector<TestCase>& tests, const std::vector<TestVerdict>& verdicts,
                  std::vector<std::string>* lines) {
  std::map<int, const TestCase*> by_number;
  for (const TestCase& test : tests) by_number[test.test] = &test;
  std::vector<int> failing, remade;
  for (const TestVerdict& verdict : verdicts) {
    // Skipping numbers that match no test ensures that by_number[test] below is never a null
    // pointer.
    if (verdict.verdict != Verdict::kAccepted && by_number.count(verdict.test) != 0)
      failing.push_back(verdict.test);
  }
  if (failing.empty()) {
    lines->push_back("kept: no failing test, nothing written to " + folder);
    return true;
  }
  if (const std::error_code failure = make_folders(folder)) {
    report_error(path_error(folder, "cannot be made", failure));
    return false;
  }
  std::vector<std::string> kept;
  for (const int test : failing) {
    bool written = false;
    const TestCase& found = *by_number[test];
    const std::string base = folder + "/" + kept_name(program, test);
    for (const auto& [from, path] :
         {std::pair{found.input_path, base + ".in"}, std::pair{found.answer_path, base + ".ans"}}) {
      if (path_exists(path)) {
        lines->push_back("kept: " + path + " is there already, left as it is");
        continue;
      }
      std::string error;
      if (!copy_as_fed(from, path, found.fed_as_lf, &error)) {
        report_error(error);
        return false;
      }
      written = true;
    }
    if (written) kept.push_back(kept_name(program, test) + ".in");
    // The sample and tests numbered above kTestCount are left out of the generate line; a failing
    // test whose files were both there already still goes in.
    if (test >= 1 && test <= kTestCount) remade.push_back(test);
  }
  if (kept.empty()) return true;
  std::string line = "kept: " + std::to_string(kept.size()) + " failing test" +
                     (kept.size() == 1 ? "" : "s") + " in " + folder + " (";
  // Names at most five: with seven kept, five are listed, then ", ...".
  for (std::size_t k = 0; k < kept.size() && k < 5; ++k) line += (k == 0 ? "" : ", ") + kept[k];
  lines->push_back(line + (kept.size() > 5 ? ", ...)" : ")") + ", each with its answers");
  if (!remade.empty())
    lines->push_back("kept: testsets generate " + program + " --tests " + list_argument(remade) +
                     " makes the failing tests again");
  return true;
}
