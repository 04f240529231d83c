#include "testsets/package/package_summary.h"

#include "testsets/host/whole_file.h"
#include "testsets/inputs/problem_formats.h"
#include "testsets/package/set_files.h"

namespace {

bool read_test_file(const std::string& path, WholeFile& file, std::string* error) {
  std::string why;
  if (file.read(path, &why)) return true;
  *error = path + ": " + why;
  return false;
}

}  // namespace

bool summarize_packages(const std::string& folder, const Layout& layout,
                        const std::vector<const ProblemProfile*>& programs,
                        std::vector<SetSummary>& summaries, std::string* error) {
  WholeFile input, answers;
  for (const ProblemProfile* program : programs) {
    const ProblemFacts problem = facts_of(*program);
    const InputFormat* format = input_format_of(program->name);
    SetSummary summary{std::string(program->name), {}, {}, {}};
    const std::string package = folder + "/" + summary.program + "/";
    for (int test = 1; test <= kTestCount; ++test) {
      if (!read_test_file(package + layout.test_path(problem, test, FileKind::kInput), input,
                          error) ||
          !read_test_file(package + layout.test_path(problem, test, FileKind::kAnswer), answers,
                          error)) {
        return false;
      }
      summary.tests.push_back(figures_of_test(test, input.bytes(), answers.bytes(), format->shape));
    }
    summary.total = total_of(summary.tests);
    summaries.push_back(std::move(summary));
  }
  return true;
}
