/*
 * Answers each input file through run_solve into a scratch file, reads input and answers back
 * whole and turns the pair into one row of figures; the total is taken once all rows are there.
 * The first failure ends the work and can leave summary partly filled, so it is of use only after
 * true.
 */
#include "testsets/commands/summary_files.h"

#include "testsets/commands/report.h"
#include "testsets/commands/solve.h"
#include "testsets/host/file.h"
#include "testsets/host/whole_file.h"
#include "testsets/programs/registry.h"

namespace {

bool read_whole(const std::string& path, WholeFile& file) {
  std::string error;
  if (file.read(path, &error)) return true;
  report_error(error);
  return false;
}

}  // namespace

bool summarize_files(const ProblemProfile& program, const std::vector<std::string>& files,
                     SetSummary& summary) {
  const InputFormat* format = input_format_of(program.name);
  PrivateFolder answers;
  std::string error;
  if (!answers.create_temporary("testsets-summary.", &error)) {
    report_error(error);
    return false;
  }
  summary = SetSummary{std::string(program.name), {}, {}, {}};
  WholeFile input, answer;
  for (std::size_t k = 0; k < files.size(); ++k) {
    SolveOptions solve;
    solve.program = &program;
    solve.files = {files[k]};
    // One name serves all files: the answers are in memory before the next round uses it again.
    solve.out_file = answers.path() + "/answers";
    // Solve reports a file it cannot read or answer in its own words.
    if (run_solve(solve) != 0) return false;
    if (!read_whole(files[k], input) || !read_whole(solve.out_file, answer)) return false;
    // tests and files grow together, since the printers take files[k] as the name of row k.
    summary.tests.push_back(
        figures_of_test(static_cast<int>(k) + 1, input.bytes(), answer.bytes(), format->shape));
    summary.files.push_back(files[k]);
  }
  summary.total = total_of(summary.tests);
  return true;
}
