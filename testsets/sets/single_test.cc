/*
 * Replays one test from its stored random state and keeps the files only if the random source ends
 * where the table says.
 */
#include "testsets/sets/single_test.h"

#include <cassert>
#include <cstdio>

#include "testsets/programs/program_files.h"

bool make_test_from_checkpoint(const ProblemProfile& program, const ProgramCheckpoints& checkpoints,
                               int test, std::string* error) {
  assert(test >= 1 && test <= kTestCount);
  assert(checkpoints.program == program.name);
  // states holds the boundaries between tests: test 5 starts from states[4] and must end on
  // states[5], with its draw count in draws[4].
  set_random_state(checkpoints.states[test - 1]);
  const std::uint64_t draws_before = random_draw_count();
  write_test(program, static_cast<std::uint16_t>(test));
  const std::uint64_t draws = random_draw_count() - draws_before;
  if (random_state() == checkpoints.states[test] && draws == checkpoints.draws[test - 1])
    return true;
  // The check can come only after write_test has run, so a mismatch has to take its files away
  // again.
  for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
    std::remove(program_file_name(program.name, test, kind).c_str());
  }
  *error = "test " + std::to_string(test) + " of " + std::string(program.name) +
           " did not end on its checkpoint (" + std::to_string(draws) + " draws, the table says " +
           std::to_string(checkpoints.draws[test - 1]) +
           "): the checkpoint table does not match the plans; remake it with testsets checkpoints";
  return false;
}
