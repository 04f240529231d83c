#include "testsets/sets/set_summary.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "testsets/host/progress.h"
#include "testsets/host/whole_file.h"
#include "testsets/inputs/problem_formats.h"
#include "testsets/sets/program_files.h"
#include "testsets/sets/test_list.h"
#include "testsets/sets/test_maker.h"

namespace {

// A fresh folder under the system's temporary folder, removed with what it
// holds when the object goes.
class PrivateFolder {
 public:
  bool create(std::string& error) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "testsets-summary.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error = pattern + ": " + std::error_code(errno, std::generic_category()).message();
      return false;
    }
    path_ = pattern;
    return true;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool summarize_sets(const std::vector<const ProblemProfile*>& programs,
                    std::vector<SetSummary>& summaries, std::string& error) {
  PrivateFolder folder;
  if (!folder.create(error)) return false;
  std::vector<TestsRequest> requests;
  summaries.assign(programs.size(), {});
  for (std::size_t i = 0; i < programs.size(); ++i) {
    const std::string set_folder = folder.path() + "/" + std::string(programs[i]->name);
    std::error_code failure;
    if (!std::filesystem::create_directory(set_folder, failure)) {
      error = set_folder + ": " + failure.message();
      return false;
    }
    requests.push_back({programs[i], set_folder, all_tests()});
    summaries[i].program = programs[i]->name;
    summaries[i].tests.resize(kTestCount);
  }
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
        error = std::string(program) + " test " + std::to_string(test) + ": " + error;
        return false;
      }
      summaries[request].tests[test - 1] =
          figures_of_test(test, input.bytes(), answers.bytes(), input_format_of(program)->shape);
      // Scanned, the files are of no more use; the set never takes the disk room of all of it.
      ::unlink(input_path.c_str());
      ::unlink(answer_path.c_str());
      return true;
    });
  }
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (!error.empty()) return false;
    if (!outcomes[i].complete) {
      error = summaries[i].program + " stopped at test " + std::to_string(outcomes[i].failed_test) +
              ": " + outcomes[i].failure;
      return false;
    }
    summaries[i].total = total_of(summaries[i].tests);
  }
  return true;
}
