// testsets solve: the program's own answers for its own files, whatever the
// line ends, and a stopped read reported where it stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/generated_sets.h"
#include "tests/support/program_output.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

ProgramRun solve(const TempFolder& folder, std::vector<std::string> words) {
  words.insert(words.begin(), {PROGRAM_TESTSETS, "solve"});
  return run_command(words, folder.path());
}

TEST(SolveCommand, AnswersEveryGeneratedFileAsItsAnswerFile) {
  for (const char* program : kProgramNames) {
    const auto& set = generated_set(program);
    std::vector<std::string> words{PROGRAM_TESTSETS, "solve", program};
    std::string expected;
    for (int test = 1; test <= kTestCount; ++test) {
      words.push_back((set / test_file_name(program, "i", test)).string());
      expected += read_file(set / test_file_name(program, "o", test));
    }
    const ProgramRun run = run_command(words, set);
    EXPECT_EQ(run.exit_status, 0) << program << ": " << run.standard_error;
    EXPECT_TRUE(run.standard_output == expected) << program << ": the answers differ";
  }
}

TEST(SolveCommand, AnswersLfFilesAsTheirCrLfForms) {
  TempFolder folder;
  for (const char* program : kProgramNames) {
    std::string text = read_file(generated_set(program) / test_file_name(program, "i", 9));
    std::erase(text, '\r');
    write_file(folder / "lf.in", text);
    const ProgramRun run = solve(folder, {program, "lf.in"});
    EXPECT_EQ(run.exit_status, 0) << program;
    EXPECT_TRUE(run.standard_output ==
                read_file(generated_set(program) / test_file_name(program, "o", 9)))
        << program;
  }
}

struct HandWritten {
  const char* program;
  std::string text;
  std::string answers;
  int exit_status;
  std::string message;  // standard error
};

TEST(SolveCommand, AnswersHandWrittenFiles) {
  // A bad number far into a long line, where the solvers read many numbers
  // at a time, and one too long to quote whole.
  std::string long_line = "400";
  for (int k = 1; k <= 60; ++k) long_line += " " + std::to_string(k);
  const std::string bad_column = std::to_string(long_line.size() + 2);
  long_line += " 12x4 7 7 7";
  const std::string long_token(300, '9');
  // Stops far into the file, one across the reading's 64 KiB blocks.
  const std::string blanks(65536 - 7, ' ');
  const std::string far_column = std::to_string(5 + blanks.size());
  const HandWritten cases[] = {
      {"tree", "1\n3 1 " + blanks + "2x 2 3\n", "", 1,
       "in.txt:2:" + far_column + ": invalid number '2x'\n"},
      {"kestrin", "1\n" + blanks + blanks, "", 1,
       "in.txt:2:" + std::to_string(2 * blanks.size() + 1) +
           ": a number is missing at the end of the file\n"},
      {"kestrin", "1\r\n" + long_line + "\r\n", "", 1,
       "in.txt:2:" + bad_column + ": invalid number '12x4'\n"},
      {"wheel", "1\r\n" + long_line + "\r\n", "", 1,
       "in.txt:2:" + bad_column + ": invalid number '12x4'\n"},
      {"tree", "1\n3 1 " + long_token + "\n", "", 1,
       "in.txt:2:5: invalid number '99999999999999999999...'\n"},
      {"tree", "2\r\n3 1 2 2 3\r\n3 1 2\r\n", "YES\r\nNO\r\n", 0,
       "in.txt:3:6: warning: 2 endpoints where n = 3 calls for 2(n - 1) = 4 (not valid for tree; "
       "answered as the program reads it)\n"},
      {"tree", "2\n3 1 2 2 3\n3 1 2 2 1\n", "YES\r\nNO\r\n", 0, ""},
      // No line end after the last line; trailing blanks.
      {"tea", "2\n1 1\n1 2 1", "YES\r\nYES\r\n", 0,
       "in.txt:3:6: warning: no line end at the end of the file (not valid for tea; answered as "
       "the program reads it)\n"},
      {"wheel", "1\r\n4 1 2 1 3 1 4 2 3 3 4 4 2 \t\r\n", "YES\r\n", 0,
       "in.txt:2:27: warning: expected a number after the space, found a tab (not valid for wheel; "
       "answered as the program reads it)\n"},
      // Malformed instances are answers, not errors.
      {"kestrin", "3\n3 1 1\n3 1 2 2\n2 1 2\n", "NO\r\nNO\r\nYES\r\n", 0,
       "in.txt:3:8: warning: odd count of endpoints (3): the last edge has one end (not valid for "
       "kestrin; answered as the program reads it)\n"},
      // A stopped read: at its line and column; the answers before it stand.
      {"tree", "2\n3 1 2 2 3\n3 1 x 2 3\n", "YES\r\n", 1, "in.txt:3:5: invalid number 'x'\n"},
      {"wheel", "1\r\n5 1 -2\r\n", "", 1, "in.txt:2:5: invalid number '-2'\n"},
      {"tea", "x\n", "", 1, "in.txt:1:1: invalid number 'x'\n"},
      // A byte that is no character is shown as its number, not printed.
      {"tea",
       std::string("1\r\n3 1\0"
                   "2 3\r\n",
                   12),
       "", 1, "in.txt:2:3: invalid number '1\\x002'\n"},
      {"tree", "1\n3 1 2\x1b[2J\n", "", 1, "in.txt:2:5: invalid number '2\\x1B[2J'\n"},
      {"kestrin", "2\r\n3 1 2\r\n", "YES\r\n", 1,
       "in.txt:3:1: a number is missing at the end of the file\n"},
      // A number missing just after the last one, at the very end of the file.
      {"tree", "1", "", 1, "in.txt:1:2: a number is missing at the end of the file\n"},
      {"tree", "2\r\n2 1 2", "YES\r\n", 1,
       "in.txt:2:6: a number is missing at the end of the file\n"},
      // A token last in the file that the reader passed over as the rest of
      // a line is not where it stopped; one it took is.
      {"tree", "1 x", "", 1, "in.txt:1:4: a number is missing at the end of the file\n"},
      {"wheel", "2\n4 1 2 2 3 3 1 1 4 2 4 3 4 x", "NO\r\n", 1,
       "in.txt:2:28: a number is missing at the end of the file\n"},
      {"tree", "1\n2 1 x", "", 1, "in.txt:2:5: invalid number 'x'\n"},
      // The reader takes a run of more than 255 bytes as tokens of 255.
      {"tea", "1\r\n" + std::string(255, '0') + "x\r\n", "", 1,
       "in.txt:2:256: invalid number 'x'\n"},
      {"tea", "1\r\n" + std::string(254, '0') + "x\r\n", "", 1,
       "in.txt:2:1: invalid number '00000000000000000000...'\n"},
      // A lone CR ends a line, as the reader takes it.
      {"tree", "2\r3 1 2 2 3\r3 1 x 2 3\r", "YES\r\n", 1, "in.txt:3:5: invalid number 'x'\n"},
      {"tree", "2\r3 1 2 2 3\r3 1 2 2 3\r", "YES\r\nYES\r\n", 0,
       "in.txt:1:2: warning: CR without LF (not valid for tree; answered as the program reads "
       "it)\n"},
  };
  TempFolder folder;
  for (const HandWritten& hand : cases) {
    write_file(folder / "in.txt", hand.text);
    const ProgramRun run = solve(folder, {hand.program, "in.txt"});
    const std::string shown = hand.program + (" " + testing::PrintToString(hand.text));
    EXPECT_EQ(run.exit_status, hand.exit_status) << shown;
    EXPECT_EQ(run.standard_output, hand.answers) << shown;
    EXPECT_EQ(run.standard_error, hand.message.empty() ? "" : "testsets: " + hand.message) << shown;
  }
}

TEST(SolveCommand, AnswersNothingWhenAFileCannotBeRead) {
  TempFolder folder;
  write_file(folder / "good.in", "1\r\n1\r\n");
  const ProgramRun run = solve(folder, {"tree", "good.in", "missing.in", "."});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error,
            "testsets: missing.in: cannot be read: No such file or directory\n"
            "testsets: .: cannot be read: Is a directory\n");
}

TEST(SolveCommand, WritesOutFileOnlyOnceEveryFileIsAnswered) {
  TempFolder folder;
  write_file(folder / "good.in", "2\r\n1\r\n2 1 2\r\n");
  write_file(folder / "bad.in", "1\r\n2 1 ?\r\n");
  write_file(folder / "answers.txt", "kept\n");
  const ProgramRun failed = solve(folder, {"tree", "good.in", "bad.in", "--out", "answers.txt"});
  EXPECT_EQ(failed.exit_status, 1);
  EXPECT_EQ(read_file(folder / "answers.txt"), "kept\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3)
      << "no partial file left";

  const ProgramRun run = solve(folder, {"tree", "good.in", "good.in", "--out", "answers.txt"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(read_file(folder / "answers.txt"), "YES\r\nYES\r\nYES\r\nYES\r\n");

  const ProgramRun unwritable = solve(folder, {"tree", "good.in", "--out", "no/such/folder/a.txt"});
  EXPECT_EQ(unwritable.exit_status, 1);
  EXPECT_EQ(unwritable.standard_error,
            "testsets: no/such/folder/a.txt: cannot be written: No such file or directory\n");
}

// A vertex from 65536 on is read modulo 65536, as the programs read their
// own files: the answer stands, and the setter is told the file is not valid.
TEST(SolveCommand, WarnsOfAFileNotValidForTheProblemAndStrictRefusesIt) {
  TempFolder folder;
  write_file(folder / "hand.in", "1\n3 65537 2 2 3\n");
  const std::string fault = "testsets: hand.in:2:3: ";
  const ProgramRun warned = solve(folder, {"tree", "hand.in"});
  EXPECT_EQ(warned.exit_status, 0);
  EXPECT_EQ(warned.standard_output, "YES\r\n");
  EXPECT_EQ(warned.standard_error, fault +
                                       "warning: vertex 65537 outside 1 ... 3 (not valid for tree; "
                                       "answered as the program reads it)\n");
  const ProgramRun strict = solve(folder, {"tree", "hand.in", "--strict"});
  EXPECT_EQ(strict.exit_status, 1);
  EXPECT_EQ(strict.standard_output, "");
  EXPECT_EQ(strict.standard_error,
            fault + "vertex 65537 outside 1 ... 3 (not valid for tree: not answered)\n");
}

TEST(SolveCommand, AnswersWithLfOneFilePerInputAndFromStandardInput) {
  TempFolder folder;
  const std::string tree_input = read_file(generated_set("tree") / "tree.i05");
  const std::string tree_answers = read_file(generated_set("tree") / "tree.o05");
  write_file(folder / "tree.i05", tree_input);
  write_file(folder / "02.in", "2\r\n3 1 2 2 3\r\n3 1 2 2 1\r\n");
  std::filesystem::create_directory(folder / "answers");
  const ProgramRun lf = solve(folder, {"tree", "02.in", "--eol", "lf"});
  EXPECT_EQ(lf.standard_output, "YES\nNO\n");
  const ProgramRun each =
      solve(folder, {"tree", "tree.i05", "02.in", "--out-dir", "answers", "--eol", "lf"});
  EXPECT_EQ(each.exit_status, 0) << each.standard_error;
  EXPECT_EQ(read_file(folder / "answers" / "02.ans"), "YES\nNO\n");
  std::string lf_answers = tree_answers;
  std::erase(lf_answers, '\r');
  EXPECT_TRUE(read_file(folder / "answers" / "tree.o05") == lf_answers);
  // Standard input, for solve and for validate.
  RunOptions from_file;
  from_file.prefix = {"sh", "-c", "exec \"$0\" \"$@\" < tree.i05"};
  const ProgramRun piped =
      run_command({PROGRAM_TESTSETS, "solve", "tree", "-"}, folder.path(), from_file);
  EXPECT_EQ(piped.exit_status, 0) << piped.standard_error;
  EXPECT_TRUE(piped.standard_output == tree_answers);
  write_file(folder / "tree.i05", "1\n3 1 x 2 3\n");
  const ProgramRun stopped =
      run_command({PROGRAM_TESTSETS, "solve", "tree", "-"}, folder.path(), from_file);
  EXPECT_EQ(stopped.standard_error, "testsets: standard input:2:5: invalid number 'x'\n");
  const ProgramRun validated =
      run_command({PROGRAM_TESTSETS, "validate", "tree", "-"}, folder.path(), from_file);
  EXPECT_EQ(validated.exit_status, 1);
  EXPECT_EQ(validated.standard_output.rfind("standard input:2:5: ", 0), 0u)
      << validated.standard_output;
}

}  // namespace
