// testsets: the problem setter's tool over the four test sets: packages in a
// judge's layout, and archived sets checked against the generators.
#include <csignal>

#include "testsets/commands/cli.h"
#include "testsets/host/interruption.h"

int main(int argc, char** argv) {
  // A reader of the report that goes away must not end the run before its
  // temporary folders are removed.
  std::signal(SIGPIPE, SIG_IGN);
  catch_interruptions();
  const int status = run_command_line(argc, argv);
  // The command has stopped and removed its temporaries; the run ends as
  // the signal asked.
  if (const int signal = interruption()) end_by_interruption(signal);
  return status;
}
