/*
 * Runs a generator's whole test set: the seed is stored once and the tests follow in order, so
 * each one's draws continue from the state the last one left. Answering starts once the input file
 * is open and before its instances are written, and is finished only after that file is closed.
 */
#include "common/test_set.h"

#include <cassert>
#include <cstdlib>
#include <string>

#include "common/answer_ahead.h"
#include "common/random_source.h"

TextFile test_input_file;

void write_instances(const ProblemProfile& profile, std::uint16_t test) {
  const std::uint16_t count = profile.instance_count(test);
  write_int(test_input_file, count);
  end_line(test_input_file);
  finish_write(test_input_file);
  // k is wider than count: at 65535 a 16-bit k would wrap to 0 and never end the loop.
  for (std::uint32_t k = 1; k <= count; ++k) profile.plan_instance(test);
}

// Pads to two digits: 7 gives ".i07" and 72 gives ".i72".
std::string test_suffix_for(std::uint16_t test) {
  std::string digits = std::to_string(test);
  while (digits.size() < 2) digits.insert(digits.begin(), '0');
  return ".i" + digits;
}

namespace {

void write_test_input(const ProblemProfile& profile, std::uint16_t test,
                      const std::string& suffix) {
  create_for_writing(test_input_file, std::string(profile.name) + suffix);
  io_check();
  start_answering(profile.name, suffix, profile.decide_instance, test_input_file);
  write_instances(profile, test);
  close_file(test_input_file);
  io_check();
}

}  // namespace

void write_test(const ProblemProfile& profile, std::uint16_t test) {
  assert(test >= 1 && test <= kTestCount);
  write_test_input(profile, test, test_suffix_for(test));
  finish_answering();
}

void run_test_set(const ProblemProfile& profile) {
  open_standard_output();
  rand_seed = profile.seed;
  for (std::uint16_t test = 1; test <= kTestCount; ++test) {
    write_char(standard_output, '-');
    finish_write(standard_output);
    write_test(profile, test);
    // The backspace puts the '+' over the '-' on a terminal.
    write_str(standard_output, "\b+");
    finish_write(standard_output);
  }
  write_str(standard_output, "\r\nComplete");
  end_line(standard_output);
  finish_write(standard_output);
  flush_standard_output();
  io_check();
  // _Exit flushes no streams and runs no destructors, so the output must be written out before it.
  std::_Exit(0);
}

