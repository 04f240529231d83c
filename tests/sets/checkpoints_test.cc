// The checkpoint table of the random source against a sequential run of the
// plans and against its writer, the registry's entries, a test made from a
// right and a wrong checkpoint, and the lists of tests the command line takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/sha256.h"
#include "tests/support/temp_folder.h"
#include "testsets/commands/checkpoints.h"
#include "testsets/programs/registry.h"
#include "testsets/sets/chosen_tests.h"
#include "testsets/sets/single_test.h"

namespace {

TEST(CheckpointTable, MatchesASequentialRunOfEveryProgramsPlans) {
  ASSERT_EQ(checkpoint_table().size(), all_programs().size());
  for (const ProblemProfile* program : all_programs()) {
    const ProgramCheckpoints* compiled = checkpoints_of(program->name);
    ASSERT_NE(compiled, nullptr) << program->name;
    std::string error;
    const std::optional<ProgramCheckpoints> computed = compute_checkpoints(*program, &error);
    ASSERT_TRUE(computed) << error;
    // A table that drifted from the plans: run `testsets checkpoints`.
    EXPECT_EQ(first_difference(*computed, *compiled), "");
  }
}

// The table's source is what the writer makes of the table compiled from it:
// a hand edit, or a writer changed without its table, shows here.
TEST(CheckpointTable, SourceIsTheWritersOwnText) {
  EXPECT_EQ(checkpoint_table_source(checkpoint_table()),
            read_file(TEST_DATA_DIR "/../../testsets/programs/checkpoint_table.h"));
}

// The registry is checked complete as it compiles; the one fact the compiler
// cannot see is each profile's own name, which it is found by.
TEST(Registry, EveryEntryIsFoundByItsProfilesName) {
  ASSERT_EQ(program_entries().size(), all_programs().size());
  for (const ProgramEntry& entry : program_entries()) {
    EXPECT_EQ(entry.profile.name, entry.name);
    EXPECT_EQ(program_named(entry.name), &entry.profile);
    EXPECT_EQ(checkpoints_of(entry.name)->program, entry.name);
  }
  EXPECT_EQ(program_named("wheels"), nullptr);
  EXPECT_EQ(input_format_of("wheels"), nullptr);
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
      {"the state after the last test",
       [](ProgramCheckpoints& t) { t.states[kTestCount].reseed_pending = true; },
       "kestrin: the random source at the end of test 72 is {"},
      {"a draw count", [](ProgramCheckpoints& t) { ++t.draws[6]; }, "kestrin: test 7 makes "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramCheckpoints changed = table;
    c.change(changed);
    EXPECT_EQ(first_difference(table, changed).rfind(c.named, 0), 0u)
        << first_difference(table, changed);
  }
}

}  // namespace

namespace {

TEST(TestFromCheckpoint, AWrongCheckpointStopsWithTheErrorAndLeavesNoFile) {
  const ProblemProfile& tree = *program_named("tree");
  const auto hashes = read_hash_list(TEST_DATA_DIR "/output_hashes.txt");
  struct Case {
    const char* what;
    void (*change)(ProgramCheckpoints&);
    bool made;
  };
  const Case cases[] = {
      {"the right table", [](ProgramCheckpoints&) {}, true},
      {"a wrong start", [](ProgramCheckpoints& t) { t.states[2].third ^= 1; }, false},
      {"a wrong end", [](ProgramCheckpoints& t) { t.states[3].first ^= 1; }, false},
      {"a wrong draw count", [](ProgramCheckpoints& t) { --t.draws[2]; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramCheckpoints table = *checkpoints_of("tree");
    c.change(table);
    TempFolder folder;
    WorkingFolder inside(folder.path());
    std::string error;
    EXPECT_EQ(make_test_from_checkpoint(tree, table, 3, &error), c.made);
    if (c.made) {
      EXPECT_EQ(sha256_hex(read_file(folder / "tree.i03")), hashes.at("tree.i03"));
      EXPECT_EQ(sha256_hex(read_file(folder / "tree.o03")), hashes.at("tree.o03"));
    } else {
      EXPECT_NE(error.find("test 3 of tree did not end on its checkpoint"), std::string::npos)
          << error;
      EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
  }
}

TEST(TestList, TakesNumbersAndRangesAndNamesWhatIsWrong) {
  struct Case {
    const char* list;
    std::vector<int> tests;  // empty: refused
    const char* named;
  };
  const Case cases[] = {
      {"57", {57}, ""},
      {"5,17-20", {5, 17, 18, 19, 20}, ""},
      {"20-17,5", {}, "'20-17' is not a range"},
      {"72,1,1-2", {1, 2, 72}, ""},
      {"0", {}, "test 0 is outside 1-72"},
      {"73", {}, "test 73 is outside 1-72"},
      {"99999999999", {}, "outside 1-72"},
      {"5,", {}, "'' is not a test number"},
      {"-3", {}, "'-3' is not a range of tests"},
      {"1-2-3", {}, "'1-2-3' is not a range of tests"},
      {"+4", {}, "'+4' is not a test number"},
      {"x", {}, "'x' is not a test number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    std::string error;
    std::vector<int> tests;
    const bool parsed = parse_test_list(c.list, &tests, &error);
    if (c.tests.empty()) {
      EXPECT_FALSE(parsed);
      EXPECT_NE(error.find(c.named), std::string::npos) << error;
    } else {
      EXPECT_TRUE(parsed) << error;
      EXPECT_EQ(tests, c.tests);
    }
  }
}

// Written back, runs of three or more become ranges, and the text reads
// back as the same tests.
TEST(TestList, WritesRunsAsRangesThatReadBack) {
  const struct {
    std::vector<int> tests;
    const char* text;
  } cases[] = {
      {{7}, "7"},
      {{41, 57, 58, 59, 60}, "41, 57-60"},
      {all_tests(), "1-72"},
      {{3, 4, 9, 10, 11, 72}, "3, 4, 9-11, 72"},
      {{1, 3, 5}, "1, 3, 5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test_list_text(c.tests), c.text);
    std::string error;
    std::vector<int> read;
    std::string list = c.text;
    list.erase(std::remove(list.begin(), list.end(), ' '), list.end());
    EXPECT_TRUE(parse_test_list(list, &read, &error)) << error;
    EXPECT_EQ(read, c.tests) << c.text;
  }
}

}  // namespace
