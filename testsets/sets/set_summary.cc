/*
 * Turns each program into one request with a subfolder of its own, has make_tests run all the
 * requests together, and takes the figures from a test's two files when the callback hears of it.
 * The callback fills the summary slots and may write error; the loop after make_tests then gives
 * either one error line or the totals. A false result can leave summaries partly filled.
 */
#include "testsets/sets/set_summary.h"

#include <filesystem>
#include <system_error>

#include "testsets/host/file.h"
#include "testsets/host/paths.h"
#include "testsets/host/progress.h"
#include "testsets/host/whole_file.h"
#include "testsets/programs/program_files.h"
#include "testsets/programs/registry.h"
#include "testsets/sets/chosen_tests.h"
#include "testsets/sets/set_maker.h"

bool summarize_sets(const std::vector<const ProblemProfile*>& programs,
                    std::vector<SetSummary>& summaries, std::string* error) {
  PrivateFolder folder;
  if (!folder.create_temporary("testsets-summary.", error)) return false;
  std::vector<TestsRequest> requests;
  summaries.assign(programs.size(), {});
  for (std::size_t i = 0; i < programs.size(); ++i) {
    const std::string set_folder = folder.path() + "/" + std::string(programs[i]->name);
    if (const std::error_code failure = make_folder(set_folder)) {
      *error = path_error(set_folder, {}, failure);
      return false;
    }
    // Each test goes once scanned: one a full disk stopped is made again with fewer at once.
    requests.push_back({programs[i], set_folder, all_tests(), true});
    summaries[i].program = programs[i]->name;
    summaries[i].tests.resize(kTestCount);
  }
  // One pair of buffers serves every test: make_tests calls back from its own loop, one test at a
  // time, so no two calls use them at once.
  WholeFile input, answers;
  std::vector<TestsOutcome> outcomes;
  {
    Progress progress("summary", static_cast<int>(requests.size()) * kTestCount);
    outcomes = make_tests(requests, default_jobs(), [&](std::size_t request, int test) {
      progress.advance();
      const std::string_view program = requests[request].program->name;
      const std::string base = requests[request].folder + "/";
      const std::string input_path = base + program_file_name(program, test, FileKind::kInput);
      const std::string answer_path = base + program_file_name(program, test, FileKind::kAnswer);
      if (!input.read(input_path, error) || !answers.read(answer_path, error)) {
        *error = std::string(program) + " test " + std::to_string(test) + ": " + *error;
        return false;
      }
      // Tests finish out of order, so the slot comes from the test's number: test 5 goes to index
      // 4 of the vector sized above.
      summaries[request].tests[test - 1] =
          figures_of_test(test, input.bytes(), answers.bytes(), input_format_of(program)->shape);
      // Scanned, the files are of no more use; the set never takes the disk room of all of it.
      remove_file(input_path);
      remove_file(answer_path);
      return true;
    });
  }
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    // A callback that returns false leaves the outcome's failure empty, so the text it put in
    // error is what gets reported; error must therefore be empty on entry.
    if (!error->empty()) return false;
    if (!outcomes[i].complete) {
      *error = summaries[i].program + " stopped at test " +
               std::to_string(outcomes[i].failed_test) + ": " + outcomes[i].failure;
      return false;
    }
    summaries[i].total = total_of(summaries[i].tests);
  }
  return true;
}
