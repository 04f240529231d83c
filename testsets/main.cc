// testsets: the problem setter's tool over the four test sets: packages in a
// judge's layout, and archived sets checked against the generators.
#include <optional>

#include "testsets/commands/cli.h"
#include "testsets/host/arguments.h"
#include "testsets/host/child_process.h"
#include "testsets/host/interruption.h"
#include "testsets/host/standard_streams.h"
#include "testsets/package/deflated_part.h"

int main(int argc, char** argv) {
  prepare_standard_streams();
  Arguments arguments(argc, argv);
  // A host that cannot fork starts the tool itself for each test it makes;
  // a POSIX host forks here, while the tool has one thread, the process
  // that forks each test's child.
  if (const std::optional<int> status =
          serve_as_child(arguments.count(), arguments.words(), make_package_test_as_child)) {
    return *status;
  }
  catch_interruptions();
  const int status = run_command_line(arguments.count(), arguments.words());
  // The command has stopped and removed its temporaries; the run ends as
  // the signal asked.
  if (const int signal = interruption()) end_by_interruption(signal);
  return status;
}
