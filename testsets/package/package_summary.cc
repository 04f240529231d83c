/*
 * Rebuilds set summaries from packages on disk: both files of each test are read at the layout's
 * paths and turned into figures, which are totalled once the program's last test is in.
 */
#include "testsets/package/package_summary.h"

#include "testsets/host/whole_file.h"
#include "testsets/package/set_files.h"
#include "testsets/programs/registry.h"

bool summarize_packages(const std::string& folder, const Layout& layout,
                        const std::vector<const ProblemProfile*>& programs,
                        std::vector<SetSummary>& summaries, std::string* error) {
  // The two buffers serve all tests in turn, so a test's figures must be taken before the next
  // read.
  WholeFile input, answers;
  for (const ProblemProfile* program : programs) {
    const ProblemFacts problem = facts_of(*program);
    const InputFormat* format = input_format_of(program->name);
    SetSummary summary{std::string(program->name), {}, {}, {}};
    const std::string package = folder + "/" + summary.program + "/";
    for (int test = 1; test <= kTestCount; ++test) {
      // The || stops at the first failed read, so error speaks of that file; summaries keeps the
      // programs finished before it.
      if (!input.read(package + layout.test_path(problem, test, FileKind::kInput), error) ||
          !answers.read(package + layout.test_path(problem, test, FileKind::kAnswer), error)) {
        return false;
      }
      summary.tests.push_back(figures_of_test(test, input.bytes(), answers.bytes(), format->shape));
    }
    summary.total = total_of(summary.tests);
    summaries.push_back(std::move(summary));
  }
  return true;
}
