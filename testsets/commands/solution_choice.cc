/*
 * Declares the two arguments for the command line, and later readies the solution they name inside
 * a fresh private folder that the caller owns.
 */
#include "testsets/commands/solution_choice.h"

#include "testsets/commands/report.h"
#include "testsets/commands/shared_options.h"
#include "testsets/host/interruption.h"

void add_solution_arguments(CLI::App& command, std::string& program, std::string& solution,
                            bool solution_required) {
  command.add_option("PROGRAM", program, program_names_help())->required();
  command.add_option("SOLUTION", solution, std::string("the solution: ") + kSolutionKinds)
      ->required(solution_required);
}

bool ready_solution(const std::string& path, const char* prefix, PrivateFolder* work,
                    Solution* solution) {
  // Deferred before the folder exists, so a signal during its creation or the preparation already
  // only stops the work.
  defer_interruptions();
  std::string error;
  // The folder comes first because the solution is prepared inside it; a failure there skips the
  // preparation, so error holds the message of the step that failed.
  if (!work->create_temporary(prefix, &error) ||
      !prepare_solution(path, work->path(), solution, &error)) {
    report_error(error);
    return false;
  }
  return true;
}
