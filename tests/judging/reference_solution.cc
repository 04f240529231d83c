// A fast right solution for the judging tests and the benchmark: the
// program's own solver, reading the test from standard input and writing
// one answer a line to standard output, through the solvers' frame.
#include "common/answers.h"
#include "common/test_set.h"
#include "common/text_file.h"
#include PROFILE_HEADER

namespace {
TextFile input;
}

int main() {
  open_standard_output();
  open_test_input(input, "/dev/stdin");
  answer_instances(input, standard_output, PROFILE.decide_instance);
  close_test_input(input);
  flush_standard_output();
  io_check();
  return 0;
}
