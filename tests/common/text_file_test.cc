/*
 * Checks reading and writing through TextFile against exact values, bytes and error codes. The
 * scripted reading tests put content in a temporary folder, run one-letter operations over it and
 * compare the joined results with an expected string, while a randomised test holds two readers of
 * the same text against each other. The writing tests close a file before reading its bytes back.
 * Tests share the object file and the error state io_result. A pending error turns later
 * operations into no-ops, so each expected error is cleared before the next operation that has to
 * work.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/os_file.h"
#include "common/run_time_error.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_folder.h"

namespace {

// Reused by one test after another, so a test that opens it has to close it again before the next
// one starts from a known state.
TextFile file;

// Runs a script of reading operations over content and records what each
// gives: "i" read_int (its value, or "E<code>" when it sets an error),
// "e" at_eoln and "s" seek_eoln ("T" or "F"), "f" finish_line ("f"), "n"
// read_int_before_eoln (its value, "L" at the line's end, or "E<code>"), "m"
// and "M" read_ints_before_eoln for at most 16 and 100 numbers (the numbers, joined by "+", then
// "+L" if the line ended first, or "E<code>").
std::string run_script(std::string_view content, std::string_view script) {
  TempFolder folder;
  write_file(folder / "input", content);
  open_for_reading(file, (folder / "input").string());
  // An ASSERT macro returns without a value and so cannot stand in a function that returns a
  // string. After a failed open the script still runs, and the error shows up in its results as
  // well.
  EXPECT_EQ(io_result, 0);
  std::string results;
  for (char op : script) {
    if (!results.empty()) results += ' ';
    switch (op) {
      case 'i': {
        const std::uint32_t value = read_int(file);
        results += io_result != 0 ? "E" + std::to_string(io_result) : std::to_string(value);
        // Left set, the error would make the rest of the script inert. Cleared, "0 12x 5 $1F 3"
        // read with "innnn" goes on after the bad token and gives "0 E106 5 31 3".
        io_result = 0;
        break;
      }
      case 'e':
        results += at_eoln(file) ? 'T' : 'F';
        break;
      case 's':
        results += seek_eoln(file) ? 'T' : 'F';
        break;
      case 'f':
        finish_line(file);
        results += 'f';
        break;
      case 'm':
      case 'M': {
        // Has to hold as many numbers as the larger limit below, 100.
        std::uint32_t values[100];
        const int most = op == 'm' ? 16 : 100;
        const int count = read_ints_before_eoln(file, values, most);
        if (io_result != 0) {
          results += "E" + std::to_string(io_result);
        } else {
          for (int k = 0; k < count; ++k) results += (k > 0 ? "+" : "") + std::to_string(values[k]);
          // A full count says nothing about the line's end, so no "L" is added then. With 17
          // numbers left on a line, the first "m" gives 16 of them without "L" and the second
          // gives "17+L".
          if (count < most) results += count == 0 ? "L" : "+L";
        }
        io_result = 0;
        break;
      }
      case 'n': {
        std::uint32_t value = 0;
        const bool number = read_int_before_eoln(file, value);
        // The error is looked at before the returned flag, so a bad token is recorded as its code
        // whatever the flag says, and "L" means an end of line without an error.
        results += io_result != 0 ? "E" + std::to_string(io_result)
                   : number       ? std::to_string(value)
                                  : "L";
        io_result = 0;
        break;
      }
    }
  }
  close_file(file);
  EXPECT_EQ(io_result, 0);
  return results;
}

// The content is a std::string so that a case can pad its text with computed runs of blanks; what
// names the case in a failure message.
struct ScriptCase {
  const char* what;
  std::string content;
  const char* script;
  const char* expected;
};

TEST(ReadingPrimitives, DecideInstanceBoundariesAsSpecified) {
  // In "7 \t \r\n8\r\n" with "iesfi", reading 7 leaves the blanks unread, so at_eoln gives F. The
  // seek_eoln after it passes over them to the CR and gives T, finish_line takes the line break,
  // and the last read gives 8.
  const ScriptCase cases[] = {
      {"two numbers and CR LF", " 3 5\r\n", "sisise", "F 3 F 5 T T"},
      {"blanks before CR LF", "7 \t \r\n8\r\n", "iesfi", "7 F T f 8"},
      {"no final line break", "4 5", "ifsi", "4 f T E106"},
      {"finish_line at the last line", "1 2 3", "ifie", "1 f E106 T"},
      {"Ctrl-Z ends a line for seek_eoln only", "6 \x1a 9\r\n", "iseffs", "6 T F f f T"},
      {"bare LF line ends", "1\n2\n\n3", "ififs", "1 f 2 f T"},
      {"bare CR line ends", "1\r2\r3", "ififi", "1 f 2 f 3"},
      {"CR LF counts as one line end", "1\r\n2\r\n", "ifi", "1 f 2"},
      {"LF CR is two line ends", "1\n\r2\r\n", "iffi", "1 f f 2"},
      {"line breaks before a number are skipped", "\r\n\r\n  \t12\r\n", "i", "12"},
      {"prefixes", "+5 $1F %101 &17 +$ff $FFFFFFFF", "iiiiii", "5 31 5 15 255 4294967295"},
      {"largest value and one above", "4294967295 4294967296", "ii", "4294967295 E106"},
      {"values above 16 bits keep all 32", "65538", "i", "65538"},
      {"minus sign", "-3", "i", "E106"},
      {"other characters", "12a x $G %2 &8 + $", "iiiiiii", "E106 E106 E106 E106 E106 E106 E106"},
      {"Ctrl-Z inside a token", "5\x1a", "i", "E106"},
      {"empty token at end of file", "  \r\n \r\n", "i", "E106"},
      {"empty file", "", "esfi", "T T f E106"},
      {"finish_line skips unread numbers", "1 2 3 4\r\n9\r\n", "ifi", "1 f 9"},
      // Tokens after the first read of the file (which loads the buffer),
      // with bytes enough after them that whole words of them are decided
      // at once.
      {"every token length", "0 5 12 400 1234 12345 123456 1234567 12345678 123456789 0000012 \r\n",
       "iiiiiiiiiii", "0 5 12 400 1234 12345 123456 1234567 12345678 123456789 12"},
      {"token ended by each blank", "0 1\t22\r333\n4444 55555\r\n          ", "iiiiii",
       "0 1 22 333 4444 55555"},
      {"digits then the byte below the digits", "0 12/ 3456789012", "ii", "0 E106"},
      {"digits then the byte above the digits", "0 12: 3456789012", "ii", "0 E106"},
      {"a lone colon", "0 : 3456789012", "ii", "0 E106"},
      {"numbers of a line one by one", "0 5 12 400 1234567 12345678 7\r\n3 4\r\n            ",
       "innnnnnnfnnn", "0 5 12 400 1234567 12345678 7 L f 3 4 L"},
      {"other blanks and wider gaps", "0\t7  8 \t 9 \r\n", "innnnf", "0 7 8 9 L f"},
      {"a non-number inside a line", "0 12x 5 $1F 3\r\n          ", "innnn", "0 E106 5 31 3"},
      {"Ctrl-Z ends the line", "0 6 \x1a 9\r\n          ", "innfn", "0 6 L f L"},
      {"a line of numbers many at a time", "0 12 400 7 1234567 5 6 8\r\n1 2\r\n                  ",
       "imfm", "0 12+400+7+1234567+5+6+8+L f 1+2+L"},
      {"wider gaps and tabs many at a time", "0  3 4\t5 6 \r\n                  ", "imf",
       "0 3+4+5+6+L f"},
      {"a LF alone ends a line read many at a time", "0 5\n6 7\r\n                  ", "imfm",
       "0 5+L f 6+7+L"},
      {"a non-number among many", "0 12 3x 9 9\r\n                  ", "imm", "0 E106 9+9+L"},
      {"a line read many at a time",
       "0 1 22 333 4444 5 66 777 8888 9 10 11 12 13 14 15 16 17\r\n" + std::string(80, ' '), "immf",
       "0 1+22+333+4444+5+66+777+8888+9+10+11+12+13+14+15+16 17+L f"},
      {"many at a time up to the line's end", "0 1 2 3\r\n4 5\r\n" + std::string(80, ' '), "iMfM",
       "0 1+2+3+L f 4+5+L"},
      {"many at a time past what a window takes",
       "0 " + std::string(9, '7') + " 1\t2  3 $10 12345 99999999 4 \x1a" + std::string(80, ' '),
       "iM", "0 777777777+1+2+3+16+12345+99999999+4+L"},
      // Wider gaps push the twelfth number to the window's last byte, where
      // it goes on past the window.
      {"a number cut by the window's end",
       "0  1234  1234  1234  1234 1234 1234 1234 1234 1234 1234 1234 12345 9\r\n" +
           std::string(80, ' '),
       "iM", "0 1234+1234+1234+1234+1234+1234+1234+1234+1234+1234+1234+12345+9+L"},
      {"a line break just past the window",
       "0 1" + std::string(62, ' ') + "\r\n" + std::string(80, ' '), "iM", "0 1+L"},
      {"many at a time stop at a non-number", "0 1 2 3 4 5 6 7 8 9x 10\r\n" + std::string(80, ' '),
       "iMn", "0 E106 10"},
      {"a digit then a high byte", "0 7\xfa 3456789012", "ii", "0 E106"},
      {"a digit then 0xFF", "0 7\xff 3456789012", "ii", "0 E106"},
      {"digits then a letter", "0 1234567a 3456789012", "ii", "0 E106"},
  };
  for (const ScriptCase& c : cases) {
    EXPECT_EQ(run_script(c.content, c.script), c.expected) << c.what;
  }
}

// Lines of numbers as the solvers see them, now and then broken by what the
// many-at-a-time reading must leave to the single reads: long numbers, tabs,
// wider gaps, prefixes, non-numbers, Ctrl-Z and each line break.
std::string mixed_lines(std::size_t size, unsigned seed) {
  // The standard fixes the sequence mt19937 gives for a seed, and taking remainders keeps it so,
  // where the results of the library's distributions may differ between implementations. A failing
  // seed therefore gives the same text again.
  std::mt19937 random(seed);
  const auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  // The picks below use the literal counts 10, 3 and 3, which have to follow the lengths of these
  // three arrays.
  const char* const odd_tokens[] = {"$1F",  "+7",   "-5",    "x",          "12a",
                                    "\x1a", "%101", "00000", "4294967296", "a7"};
  const char* const gaps[] = {"  ", "\t", " \t "};
  const char* const line_ends[] = {"\r\n", "\n", "\r"};
  std::string text;
  while (text.size() < size) {
    // Of 100 rolls, 3 give a line break, 2 an odd token and 95 a run of digits, so a line holds
    // some thirty tokens on average and is often longer than one call can take.
    const unsigned roll = below(100);
    if (roll < 3) {
      text += line_ends[below(3)];
    } else if (roll < 5) {
      text += odd_tokens[below(10)];
    } else {
      // Mostly one to four digits, as in the test files; up to ten.
      const unsigned length = below(10) < 9 ? 1 + below(4) : 5 + below(6);
      // Leading zeros can occur, and a run of ten digits can be above 4294967295, which makes it a
      // token that has to be refused.
      for (unsigned k = 0; k < length; ++k) text += static_cast<char>('0' + below(10));
    }
    // The gap follows line breaks too, so a new line starts with a blank or a tab. The size is
    // tested only before a token is added, so the text can end a few bytes over it.
    text += below(30) == 0 ? gaps[below(3)] : " ";
  }
  return text;
}

// Reads the same text through two files in step, one with read_ints_before_eoln and the other with
// single reads, and after each step requires the same error code, count, numbers and place in the
// buffer. A difference is thus caught at the step where it arises and not somewhere later in the
// text.
TEST(ReadIntsBeforeEoln, AgreesWithReadsOneByOne) {
  static TextFile other;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    TempFolder folder;
    // Over two buffer loads, so windows meet the buffer's end too.
    write_file(folder / "input", mixed_lines(2 * kFileBufferSize + 1000, seed));
    open_for_reading(file, (folder / "input").string());
    open_for_reading(other, (folder / "input").string());
    std::mt19937 random(seed);
    std::uint32_t many[64], one_by_one[64];
    // An end of line alone is no reason to stop; the text is used up only when the end of the file
    // has been seen and no byte is left in the buffer. The step limit ends the loop even if a
    // reader stops moving forward.
    for (int step = 0;
         step < 400000 && !(at_eoln(file) && file.at_end_of_file && file.read_pos == file.read_end);
         ++step) {
      // Between 1 and 64, the size of both arrays, so calls stop in the middle of lines as well as
      // at their ends.
      const int most = 1 + static_cast<int>(random() % 64);
      const int count = read_ints_before_eoln(file, many, most);
      // Both files report through the same io_result. The code is put aside and cleared here,
      // since the single reads below would otherwise do nothing.
      const std::uint16_t code = io_result;
      io_result = 0;
      int expected = 0;
      while (expected < most && read_int_before_eoln(other, one_by_one[expected])) {
        // Counted before the error is looked at, so a read that returns true with an error set
        // still takes a slot, and the call for many has to count that slot in the same way.
        ++expected;
        if (io_result != 0) break;
      }
      ASSERT_EQ(code, io_result) << "step " << step;
      io_result = 0;
      ASSERT_EQ(count, expected) << "step " << step;
      for (int k = 0; k < count; ++k) ASSERT_EQ(many[k], one_by_one[k]) << "step " << step;
      // The buffers lie at different addresses, so offsets are compared. Equal offsets show that
      // the call for many took no byte more or less than the single reads, even after an error.
      ASSERT_EQ(file.read_pos - file.buffer, other.read_pos - other.buffer) << "step " << step;
      // Fewer numbers than asked for, without an error, means the line has ended; neither reader
      // passes the line break by itself, so both are moved on. After a full count the next step
      // goes on in the same line: 70 numbers with a limit of 64 give 64 first.
      if (count < most && code == 0) {
        finish_line(file);
        finish_line(other);
      }
    }
    close_file(file);
    close_file(other);
  }
}

TEST(ReadInt, TakesAtMost255CharactersOfAToken) {
  // 255 zeros form one token; the digits after them are the next one.
  const std::string content = std::string(255, '0') + "42";
  // Without the limit the first read would take all 257 digits as 42 and leave nothing for the
  // second.
  EXPECT_EQ(run_script(content, "ii"), "0 42");
  EXPECT_EQ(run_script(std::string(300, '9'), "i"), "E106");
}

TEST(ReadingPrimitives, WorkAcrossBufferBoundaries) {
  // Numbers and line ends placed so that they straddle the end of the first
  // buffer load.
  for (std::size_t shift = 0; shift < 6; ++shift) {
    // The number starts 3 + shift bytes before the buffer's end. With shift 0 the load ends after
    // "123", with shift 3 right after the 6, and with shift 5 between the CR and the LF.
    std::string content(kFileBufferSize - 3 - shift, ' ');
    content += "123456 \r\n77 ";
    // A whole buffer of filler makes the second finish_line load the buffer again before it finds
    // the line break.
    content += std::string(kFileBufferSize, 'x');
    content += "\r\n88";
    EXPECT_EQ(run_script(content, "isfiefi"), "123456 T f 77 F f 88") << shift;
  }
  // One blank less than the buffer holds puts the CR in its last byte and the LF in the first byte
  // of the next load.
  std::string crlf_split(kFileBufferSize - 1, ' ');
  crlf_split += "\r\n5";
  EXPECT_EQ(run_script(crlf_split, "fi"), "f 5");
}

TEST(ReadingPrimitives, ErrorPendingMakesEveryOperationInert) {
  TempFolder folder;
  write_file(folder / "input", "x 5\r\n");
  open_for_reading(file, (folder / "input").string());
  EXPECT_EQ(read_int(file), 0u);
  EXPECT_EQ(io_result, kInvalidNumericFormat);
  // Gives 0 without taking a token: the 5 is still there to be read once the error is cleared.
  // Both end-of-line tests answer true meanwhile, so a loop that reads up to the line's end stops
  // on an error.
  EXPECT_EQ(read_int(file), 0u);
  EXPECT_TRUE(at_eoln(file));
  EXPECT_TRUE(seek_eoln(file));
  EXPECT_EQ(io_result, kInvalidNumericFormat);
  io_result = 0;
  EXPECT_EQ(read_int(file), 5u);
  close_file(file);
}

TEST(TextFileModes, WrongModeOperationsSetTheirCodes) {
  TempFolder folder;
  static TextFile never_named;
  write_char(never_named, 'x');
  EXPECT_EQ(io_result, kFileNotAssigned);
  io_result = 0;

  create_for_writing(file, (folder / "out").string());
  read_int(file);
  EXPECT_EQ(io_result, kFileNotOpenForInput);
  io_result = 0;
  close_file(file);
  write_int(file, 1);
  EXPECT_EQ(io_result, kFileNotOpen);
  io_result = 0;
  close_file(file);
  EXPECT_EQ(io_result, kFileNotOpen);
  io_result = 0;

  // The file exists, though empty, because it was created above, so opening succeeds and the error
  // comes from writing to a file open for reading.
  open_for_reading(file, (folder / "out").string());
  end_line(file);
  EXPECT_EQ(io_result, kFileNotOpenForOutput);
  io_result = 0;
  close_file(file);

  open_for_reading(file, (folder / "missing").string());
  EXPECT_EQ(io_result, kFileNotFound);
  io_result = 0;
  // A missing folder on the way gives ENOENT just as a missing file does, hence the same code.
  // Below, a plain file stands where a folder is needed; that is ENOTDIR and has a code of its
  // own.
  open_for_reading(file, (folder / "missing" / "deeper").string());
  EXPECT_EQ(io_result, kFileNotFound);
  io_result = 0;
  write_file(folder / "plain", "");
  open_for_reading(file, (folder / "plain" / "deeper").string());
  EXPECT_EQ(io_result, kPathNotFound);
  io_result = 0;
}

TEST(Writing, WritesExactlyTheBytesAsked) {
  TempFolder folder;
  create_for_writing(file, (folder / "out").string());
  write_int(file, 0);
  write_char(file, ' ');
  write_int(file, 400);
  write_char(file, ' ');
  // Written as a difference because 2147483648 does not fit an int, so the lowest value cannot be
  // had by negating a literal.
  write_int(file, -2147483647 - 1);
  write_str(file, "YES");
  end_line(file);
  close_file(file);
  EXPECT_EQ(io_result, 0);
  EXPECT_EQ(read_file(folder / "out"), "0 400 -2147483648YES\r\n");
}

// A file created while LF is chosen ends every line with LF alone, where
// the line end meets the buffer's end too; one created after CR LF is chosen
// again has CR LF, and a file open across the change keeps its own.
TEST(Writing, LineEndChosenAtCreationIsWhatEndLineWrites) {
  TempFolder folder;
  TextFile before;
  create_for_writing(before, (folder / "before").string());
  // With room 0 the text fills the buffer and the line end has no place left in it; with room 1 a
  // lone LF just fits, where CR LF would not.
  for (const std::size_t room : {0, 1, 2, 3}) {
    set_created_line_end(LineEnd::kLf);
    create_for_writing(file, (folder / "lf").string());
    // Switched back before anything is written, so the LF endings expected below can come only
    // from the choice in force when the file was created.
    set_created_line_end(LineEnd::kCrLf);
    const std::string full(kFileBufferSize - room, 'z');
    write_str(file, full);
    end_line(file);
    write_char(file, 'x');
    end_line(file);
    close_file(file);
    EXPECT_EQ(io_result, 0);
    EXPECT_EQ(read_file(folder / "lf"), full + "\nx\n") << room;
  }
  end_line(before);
  close_file(before);
  create_for_writing(file, (folder / "crlf").string());
  end_line(file);
  close_file(file);
  EXPECT_EQ(io_result, 0);
  EXPECT_EQ(read_file(folder / "before"), "\r\n");
  EXPECT_EQ(read_file(folder / "crlf"), "\r\n");
}

TEST(Writing, LongOutputSurvivesManyBufferLoads) {
  TempFolder folder;
  create_for_writing(file, (folder / "out").string());
  std::string expected;
  for (int k = 0; k < 200000; ++k) {
    write_int(file, k);
    write_char(file, ' ');
    expected += std::to_string(k) + ' ';
  }
  // A single string longer than the buffer, so one call has to empty the buffer more than once.
  write_str(file, std::string(3 * kFileBufferSize, 'z'));
  expected += std::string(3 * kFileBufferSize, 'z');
  close_file(file);
  EXPECT_EQ(io_result, 0);
  EXPECT_EQ(read_file(folder / "out"), expected);
}

// Runs of numbers that end at every place in the buffer, large numbers that
// break a run, and runs of none and of one.
TEST(Writing, NumbersWithBlanksAcrossBufferLoads) {
  TempFolder folder;
  create_for_writing(file, (folder / "out").string());
  std::string expected;
  std::vector<std::uint16_t> values;
  for (int k = 0; k < 300000; ++k) {
    // Every 997th value lies between 10000 and 65535, the top of 16 bits; the others stay below
    // 1234 and have one to four digits.
    values.push_back(static_cast<std::uint16_t>(k % 997 == 0 ? 10000 + k % 55536 : k % 1234));
  }
  // The runs add up to 299900 and must not pass the 300000 values made above, since the pointer
  // moves on by each run.
  const std::size_t runs[] = {0, 1, 7, 100000, 3, 199889};
  std::size_t from = 0;
  for (const std::size_t run : runs) {
    write_ints_with_blanks(file, values.data() + from, run);
    // The last number of a run has its blank too, and a run of none writes nothing, so the file
    // begins "|10000 |1 2 3 4 5 6 7 |".
    for (std::size_t k = from; k < from + run; ++k) expected += std::to_string(values[k]) + ' ';
    from += run;
    write_char(file, '|');
    expected += '|';
  }
  close_file(file);
  EXPECT_EQ(io_result, 0);
  EXPECT_EQ(read_file(folder / "out"), expected);
}

TEST(Writing, FullDiskIsAWriteError) {
  create_for_writing(file, "/dev/full");
  // The device opens normally and refuses each write with ENOSPC. Twice the buffer's size cannot
  // be held back until closing, so the error has to show in this call.
  write_str(file, std::string(2 * kFileBufferSize, 'z'));
  EXPECT_EQ(io_result, kDiskWriteError);
  io_result = 0;
  close_file(file);
}

TEST(ErrorCodes, MapHostErrorNumbers) {
  struct Case {
    int error_number;
    // Needed because one error number can stand for two codes: EIO is 100 when reading and 101
    // when writing. Numbers without a mapping, such as EPIPE and EXDEV, come back unchanged.
    bool writing;
    std::uint16_t code;
  };
  const Case cases[] = {{ENOENT, false, 2},   {ENOTDIR, false, 3},  {EMFILE, false, 4},
                        {ENFILE, true, 4},    {EACCES, true, 5},    {EPERM, true, 5},
                        {EROFS, true, 5},     {EISDIR, true, 5},    {ETXTBSY, true, 5},
                        {EBADF, true, 6},     {EIO, false, 100},    {EIO, true, 101},
                        {ENOSPC, true, 101},  {EFBIG, true, 101},   {EDQUOT, true, 101},
                        {ENOMEM, false, 203}, {EPIPE, true, EPIPE}, {EXDEV, true, EXDEV}};
  for (const Case& c : cases) {
    EXPECT_EQ(error_code_for(c.error_number, c.writing), c.code) << c.error_number;
  }
}

}  // namespace
