// testsets: the problem setter's tool over the four test sets: packages in a
// judge's layout, and archived sets checked against the generators.
#include <csignal>

#include "cli.h"

int main(int argc, char** argv) {
  // A reader of the report that goes away must not end the run before its
  // temporary folders are removed.
  std::signal(SIGPIPE, SIG_IGN);
  return run_command_line(argc, argv);
}
