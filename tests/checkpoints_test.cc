// The checkpoint table of the random source against a sequential run of the
// plans, and the runs that start from it.
#include <gtest/gtest.h>

#include "checkpoints.h"
#include "programs.h"

namespace {

TEST(CheckpointTable, MatchesASequentialRunOfEveryProgramsPlans) {
  // The loop below looks up only existing programs, so the sizes are compared first to catch an
  // entry left over for a program that is gone.
  ASSERT_EQ(checkpoint_table().size(), all_programs().size());
  for (const ProblemProfile* program : all_programs()) {
    const ProgramCheckpoints* compiled = checkpoints_of(program->name);
    ASSERT_NE(compiled, nullptr) << program->name;
    // A table that drifted from the plans: run `testsets checkpoints`.
    EXPECT_EQ(first_difference(compute_checkpoints(*program), *compiled), "");
  }
}

TEST(CheckpointTable, FirstDifferenceNamesTheEntryThatChanged) {
  const ProgramCheckpoints& table = *checkpoints_of("kestrin");
  struct Case {
    const char* what;
    void (*change)(ProgramCheckpoints&);
    const char* named;
  };
  const Case cases[] = {
      {"a start state", [](ProgramCheckpoints& t) { t.states[40].second ^= 1; },
       "kestrin: the random source at the start of test 41 is {"},
      {"the state after the last test", [](ProgramCheckpoints& t) { t.states[72].reseed_pending = true; },
       "kestrin: the random source at the end of test 72 is {"},
      {"a draw count", [](ProgramCheckpoints& t) { ++t.draws[6]; }, "kestrin: test 7 makes "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramCheckpoints changed = table;
    c.change(changed);
    EXPECT_EQ(first_difference(table, changed).rfind(c.named, 0), 0u) << first_difference(table, changed);
  }
}

}  // namespace
