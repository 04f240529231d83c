// testsets verify: the sets it makes afresh against packages on disk, each
// damage found at its line and column, extra files listed, and nothing
// written into the folder it checks.
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <filesystem>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/plain_sets.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// The fixture adds nothing of its own. Its name groups the tests that start from the ready sets
// plain() gives, while those that generate their own packages use plain TEST. The folders of
// plain() serve several tests, so a test that damages files first copies the set into a
// TempFolder; only a test that merely reads may point verify at the folder itself.
class VerifyCommand : public PlainSets {};

// Each case damages a fresh copy of the tree set, runs verify on it and looks for the full path
// followed by the expected place and words. The place is where the first difference stands, with
// line and column counted from 1.
TEST_F(VerifyCommand, FindsEachDamageAtItsLineAndColumn) {
  struct Damage {
    const char* what;
    // A lambda that captures nothing converts to this plain function pointer, so a case must do
    // all its work through the folder it is given.
    void (*apply)(const fs::path& folder);
    const char* expected;  // in the report; nullptr when all matches
  };
  const Damage damages[] = {
      {"untouched", [](const fs::path&) {}, nullptr},
      {"one byte changed",
       [](const fs::path& f) {
         std::string text = read_file(f / "tree.i05");
         const std::size_t second_line = text.find('\n') + 1;
         // A 7 becomes 8 and any other byte becomes 7, so the byte changes whatever the set holds
         // there, and the file keeps its length.
         text[second_line + 2] = text[second_line + 2] == '7' ? '8' : '7';
         write_file(f / "tree.i05", text);
       },
       "/tree.i05:2:3: differs"},
      {"cut short",
       [](const fs::path& f) {
         const std::string text = read_file(f / "tree.o07");
         write_file(f / "tree.o07", text.substr(0, text.find('\n') + 2));
       },
       "/tree.o07:2:2: ends early"},
      {"missing", [](const fs::path& f) { fs::remove(f / "tree.i09"); }, "/tree.i09: missing"},
      {"line added",
       [](const fs::path& f) { write_file(f / "tree.o10", read_file(f / "tree.o10") + "NO\r\n"); },
       "/tree.o10:51:1: goes on past the end"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    TempFolder copy;
    // Without the recursive option fs::copy takes just the files directly in the folder, which is
    // enough for the flat plain layout. The target keeps the name tree because verify looks for a
    // package by its program's name under --dir.
    fs::copy(plain("tree"), copy / "tree");
    damage.apply(copy / "tree");
    // Taken after the damage and before the run, so that a difference found later can come from
    // verify alone.
    const auto before = files_under(copy.path());
    const ToolRun run = run_tool("verify tree --dir " + copy.path().string());
    EXPECT_TRUE(files_under(copy.path()) == before) << "verify wrote into the folder";
    if (damage.expected == nullptr) {
      EXPECT_EQ(run.status, 0) << run.out;
      EXPECT_EQ(run.out, "verify: 144 files: 144 match, 0 differ, 0 missing; 0 extra\n");
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.out.find((copy / "tree").string() + damage.expected), std::string::npos)
          << run.out;
    }
  }
}

// An extra file is reported and leaves the exit status at 0, unlike a missing or differing one.
// The status is compared before the text, so a run that lists the file but fails is caught too.
TEST_F(VerifyCommand, ListsExtraFilesWithoutFailing) {
  TempFolder copy;
  fs::copy(plain("tea"), copy / "tea");
  write_file(copy / "tea" / "notes.txt", "kept by hand\n");
  const ToolRun run = run_tool("verify tea --dir " + copy.path().string());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find((copy / "tea" / "notes.txt").string() + ": extra"), std::string::npos)
      << run.out;
}

TEST(VerifyEmptyFolder, AMissingPackageIsOneLine) {
  TempFolder empty;
  const ToolRun run = run_tool("verify tea --dir " + empty.path().string());
  EXPECT_EQ(run.status, 1);
  // The whole output is compared: a missing package must give one line for all its files, not 144
  // lines, while the summary still counts each of them as missing.
  EXPECT_EQ(run.out, (empty / "tea").string() +
                         ": missing (No such file or directory): all 144 of its files\n"
                         "verify: 144 files: 0 match, 0 differ, 144 missing; 0 extra\n");
}

TEST_F(VerifyCommand, PassesOnTheSetsOfAllFour) {
  // The packages stand side by side in one folder, and --dir names that folder rather than a
  // package.
  const fs::path folder = plain("tree").parent_path();
  const struct {
    const char* programs;
    const char* summary;
  } cases[] = {
      {"", "verify: 576 files: 576 match, 0 differ, 0 missing; 0 extra\n"},
      // A program named twice is checked once.
      {"tea tree tea ", "verify: 288 files: 288 match, 0 differ, 0 missing; 0 extra\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_tool(std::string("verify ") + c.programs + "--dir " + folder.string());
    EXPECT_EQ(run.status, 0) << c.programs << run.out << run.err;
    EXPECT_EQ(run.out, c.summary);
  }
}

// A file shaped as a test no test of the set names is an error of verify: a
// judge would take it for a test.
TEST(VerifyPackage, RefusesATestShapedFileNoTestNames) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tea --layout kattis --out " + out.path().string()).status, 0);
  // The 144 files are an input and an output for each of 72 tests, so 73 is the first number past
  // the set. The name has the shape of a test's input, which sets it apart from an extra like
  // notes.txt and turns the status to 1.
  write_file(out / "tea" / "data" / "secret" / "73.in", "1\n1 1\n");
  const ToolRun run = run_tool("verify tea --layout kattis --dir " + out.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("73.in: a test's file, but no test of the set names it"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nhint: a test of the setter's own goes as an .in file into " +
                         (out / "tea-tests").string() + ", which generate checks"),
            std::string::npos)
      << run.out;
}

// A package that is a git repository gives no line about .git; other extra
// files are the first few and a count (all with --verbose or in JSON); a
// package of another layout is named, and a layout that makes an archive
// checks it where its folder is not there.
TEST(VerifyPackage, IsQuietOnAGitPackageAndNamesTheLayoutItFinds) {
  TempFolder out;
  const std::string dir = " --dir " + out.path().string();
  ASSERT_EQ(
      run_tool("generate tree --layout polygon --tests 1 --out " + out.path().string()).status, 0);
  // Twenty files under .git, well over the number of extras that are listed by name: were they
  // counted, both the list and the total below would show it.
  for (int k = 1; k <= 20; ++k) {
    fs::create_directories(out / "tree" / ".git" / "objects" / std::to_string(k));
    write_file(out / "tree" / ".git" / "objects" / std::to_string(k) / "blob", "history\n");
  }
  // Seven extras against a list of five: note1 to note5 are named, the remaining 2 are given as a
  // count, and the summary still says 7.
  for (int k = 1; k <= 7; ++k) write_file(out / "tree" / ("note" + std::to_string(k)), "\n");
  const std::string verify = "verify tree --tests 1 --layout polygon" + dir;
  const ToolRun brief = run_tool(verify);
  EXPECT_EQ(brief.status, 0) << brief.out;
  EXPECT_EQ(brief.out.find(".git"), std::string::npos) << brief.out;
  EXPECT_NE(brief.out.find("/tree/note5: extra, no test names it\n"), std::string::npos);
  // The colon keeps the search to a line about note6 itself.
  EXPECT_EQ(brief.out.find("/tree/note6:"), std::string::npos) << brief.out;
  EXPECT_NE(brief.out.find("/tree: 2 more extra files (all of them with --verbose)\n"),
            std::string::npos)
      << brief.out;
  EXPECT_NE(brief.out.find("; 7 extra\n"), std::string::npos) << brief.out;
  EXPECT_NE(run_tool(verify + " --verbose").out.find("/tree/note7: extra"), std::string::npos);
  const ToolRun json = run_tool(verify + " --format json");
  EXPECT_NE(json.out.find("/tree/note7\""), std::string::npos);
  EXPECT_EQ(json.out.find(".git"), std::string::npos);
  // No --layout here, so the plain layout is expected where a polygon package stands. This run
  // must come before the folder is removed below.
  const ToolRun other = run_tool("verify tree --tests 1" + dir);
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.out.find("\nhint: " + (out / "tree").string() +
                           " holds a package in the polygon layout (tests/02), not the plain one: "
                           "verify it with --layout polygon\n"),
            std::string::npos)
      << other.out;
  // The folder has to go first: the archive is checked in its place only when no folder is there.
  // No --zip is given, and the note about the archive must open the output (found at position 0).
  fs::remove_all(out / "tree");
  ASSERT_EQ(run_tool("generate tree --layout domjudge --out " + out.path().string()).status, 0);
  const ToolRun archive = run_tool("verify tree --layout domjudge" + dir);
  EXPECT_EQ(archive.status, 0) << archive.out;
  EXPECT_EQ(
      archive.out.find((out / "tree").string() + " is no folder: " + (out / "tree.zip").string() +
                       " checked, the archive the domjudge layout makes\n"),
      0u)
      << archive.out;
}

// What stands in a file's place that is no file says so in words of its
// own, and is never read: a FIFO would otherwise hold the run for ever. A
// symbolic link to a right copy matches, and is not listed as extra.
TEST_F(VerifyCommand, NamesWhatStandsInAFilesPlace) {
  TempFolder copy;
  const fs::path tree = copy / "tree";
  fs::copy(plain("tree"), tree);
  fs::permissions(copy.path(), fs::perms::all, fs::perm_options::add);
  // Without a perm_options argument this replaces the mode, giving 0755: the other user of the
  // second run can then enter the package and list it.
  fs::permissions(tree, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::remove(tree / "tree.i05");
  ASSERT_EQ(::mkfifo((tree / "tree.i05").c_str(), 0644), 0);
  fs::remove(tree / "tree.o06");
  fs::create_directory(tree / "tree.o06");
  // A file inside the folder that stands in for tree.o06 must not be listed by itself; the summary
  // expects 0 extra.
  write_file(tree / "tree.o06" / "inside", "");
  // The real file moves out of the package, beside it, so that just the link stands there and the
  // target cannot count as an extra file.
  fs::rename(tree / "tree.i08", copy / "i08");
  fs::create_symlink(copy / "i08", tree / "tree.i08");
  fs::permissions(tree / "tree.i07", fs::perms::none);
  const ToolRun run = run_tool("verify tree --dir " + copy.path().string());
  EXPECT_EQ(run.status, 1);
  // 142 is 144 less the FIFO and the folder. The linked tree.i08 matches, and so does tree.i07,
  // whose mode of none does not stop root from reading it; the count therefore relies on this run
  // being root's.
  EXPECT_EQ(run.out, tree.string() + "/tree.i05: a FIFO (named pipe) stands in the file's place\n" +
                         tree.string() + "/tree.o06: a folder stands in the file's place\n" +
                         "verify: 144 files: 142 match, 2 differ, 0 missing; 0 extra\n");
  // Root reads any file: the unreadable one is for another user to meet.
  RunOptions unprivileged;
  unprivileged.prefix = unprivileged_prefix();
  const ProgramRun other =
      run_command({PROGRAM_TESTSETS, "verify", "tree", "--dir", copy.path().string()}, copy.path(),
                  unprivileged);
  EXPECT_NE(
      other.standard_output.find(tree.string() + "/tree.i07: cannot be read (Permission denied)\n"),
      std::string::npos)
      << other.standard_output << other.standard_error;
}

TEST(VerifyLineEnds, HintsWhenEveryFileDiffersByItsLineEndsAlone) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tree --eol lf --out " + out.path().string()).status, 0);
  const ToolRun run = run_tool("verify tree --dir " + out.path().string());
  EXPECT_EQ(run.status, 1);
  const std::string hint =
      "hint: every file that differs matches with --eol lf: its lines end in LF, not CR LF\n";
  // Must stop the test when the output is shorter than the hint: the unsigned subtraction below
  // would wrap around and substr would throw.
  ASSERT_GE(run.out.size(), hint.size());
  EXPECT_EQ(run.out.substr(run.out.size() - hint.size()), hint);
  // One file really damaged among them: no hint.
  write_file(out / "tree" / "tree.i03", "1\n1\n");
  EXPECT_EQ(run_tool("verify tree --dir " + out.path().string()).out.find("hint:"),
            std::string::npos);
}

// The statement's PDF has the same bytes on every machine, so verify
// compares it as it compares the tests where the package holds the LaTeX it
// is set from.
TEST(VerifyStatementPdf, FindsAByteChangedInThePdf) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tea --layout polygon --tests 1 --out " + out.path().string()).status,
            0);
  const std::string verify = "verify tea --layout polygon --tests 1 --dir " + out.path().string();
  const ToolRun clean = run_tool(verify);
  EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
  const fs::path pdf = out / "tea" / "statements" / ".pdf" / "english" / "problem.pdf";
  std::string bytes = read_file(pdf);
  // The title is searched for as a PDF string in parentheses, which works as long as it stands
  // uncompressed in the file. The byte after the parenthesis is the T; replacing it by F keeps the
  // length, so nothing else in the file shifts.
  const std::size_t title = bytes.find("(Tree Degree Sums)");
  ASSERT_NE(title, std::string::npos);
  bytes[title + 1] = 'F';
  write_file(pdf, bytes);
  const ToolRun damaged = run_tool(verify);
  EXPECT_EQ(damaged.status, 1);
  // Path and verdict are looked for separately, leaving the line and column between them open, as
  // they depend on how the PDF is laid out.
  EXPECT_NE(damaged.out.find(pdf.string() + ":"), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.out.find(": differs\n"), std::string::npos) << damaged.out;
}

TEST_F(VerifyCommand, GivesEveryFilesResultAsOneJsonDocument) {
  TempFolder copy;
  fs::copy(plain("tree"), copy / "tree");
  std::string text = read_file(copy / "tree" / "tree.i05");
  text[text.find('\n') + 3] ^= 1;
  write_file(copy / "tree" / "tree.i05", text);
  fs::remove(copy / "tree" / "tree.o09");
  const ToolRun run = run_tool("verify tree --format json --dir " + copy.path().string());
  EXPECT_EQ(run.status, 1);
  const std::string tree = (copy / "tree").string();
  EXPECT_EQ(run.out.rfind("{\"programs\": [\n {\"package\": \"" + tree + "\"", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("{\"path\": \"" + tree +
                         "/tree.i05\", \"result\": \"differs\", \"line\": 2, \"column\": 3, "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("{\"path\": \"" + tree +
                         "/tree.o09\", \"result\": \"missing\", "
                         "\"error\": \"No such file or directory\"}"),
            std::string::npos);
  std::size_t results = 0;
  // The increment moves past the start of the last hit, so each result is counted once. The total
  // is 144 = 142 + 1 + 1: the document lists matching files as well, not just the faults.
  for (std::size_t at = 0; (at = run.out.find("\"result\": ", at)) != std::string::npos; ++at)
    ++results;
  EXPECT_EQ(results, 144u);
  EXPECT_NE(run.out.find("\"match\": 142, \"differ\": 1, \"missing\": 1}\n]}\n"),
            std::string::npos);
}

// Rewrites the entry name of the archive at path with one byte of its
// second line changed, and adds an entry no test names.
void damage_archive(const fs::path& path, const std::string& name) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  ASSERT_NE(archive, nullptr);
  zip_stat_t stat;
  ASSERT_EQ(zip_stat(archive, name.c_str(), 0, &stat), 0) << name;
  static std::string text;  // libzip reads the buffers at the close
  // The stat gives the uncompressed size, which is what zip_fread delivers; the read below must
  // fill the buffer completely.
  text.assign(stat.size, '\0');
  zip_file_t* entry = zip_fopen(archive, name.c_str(), 0);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(zip_fread(entry, text.data(), text.size()), static_cast<zip_int64_t>(text.size()));
  zip_fclose(entry);
  text[text.find('\n') + 3] ^= 1;
  // The last argument 0 leaves the buffer with the caller: libzip does not free it, so it must
  // stay valid and unchanged until zip_close.
  zip_source_t* changed = zip_source_buffer(archive, text.data(), text.size(), 0);
  ASSERT_EQ(zip_file_replace(archive, zip_name_locate(archive, name.c_str(), 0), changed, 0), 0);
  static const char kNotes[] = "kept by hand\n";
  // One less than sizeof leaves out the terminating NUL.
  zip_source_t* notes = zip_source_buffer(archive, kNotes, sizeof kNotes - 1, 0);
  ASSERT_GE(zip_file_add(archive, "notes.txt", notes, 0), 0);
  // Replacing and adding only note the changes; the archive on disk is rewritten here, so a failed
  // close would leave it undamaged.
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// An archive is read entry by entry where it stands, in a layout with its
// files at the root and in one with them in the package's folder.
TEST(VerifyArchive, FindsAByteChangedInsideAnEntry) {
  const struct {
    const char* program;
    const char* layout;
    const char* entry;  // the test 5 input's
    // The exact output of the clean run, or nullptr where the exit status alone is checked.
    const char* summary;
  } cases[] = {
      {"tree", "plain", "tree.i05", "verify: 144 files: 144 match, 0 differ, 0 missing; 0 extra\n"},
      {"tea", "kattis", "tea/data/secret/05.in", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    TempFolder out;
    const std::string set =
        std::string(c.program) + " --layout " + c.layout + " --dir " + out.path().string();
    ASSERT_EQ(run_tool("generate " + std::string(c.program) + " --layout " + c.layout +
                       " --zip --out " + out.path().string())
                  .status,
              0);
    const ToolRun clean = run_tool("verify --zip " + set);
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    if (c.summary != nullptr) {
      EXPECT_EQ(clean.out, c.summary);
    }
    const fs::path archive = out / (std::string(c.program) + ".zip");
    damage_archive(archive, c.entry);
    const auto before = files_under(out.path());
    // The range 4-6 takes in the damaged test 5, and the added notes.txt must still be reported
    // though just some tests are checked.
    const ToolRun damaged = run_tool("verify --zip --tests 4-6 " + set);
    EXPECT_EQ(damaged.status, 1);
    // An entry is shown as if the archive were a folder: the archive's path, a slash, the entry's
    // name.
    const std::string shown = archive.string() + "/" + c.entry;
    EXPECT_NE(damaged.out.find(shown + ":2:3: differs\n"), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find(archive.string() + "/notes.txt: extra, no test names it\n"),
              std::string::npos)
        << damaged.out;
    EXPECT_TRUE(files_under(out.path()) == before) << "verify wrote beside the archive";
  }
}

TEST(VerifyArchive, AMissingArchiveIsOneLine) {
  TempFolder empty;
  const ToolRun run = run_tool("verify tea --zip --dir " + empty.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, (empty / "tea.zip").string() +
                         ": missing (No such file or directory): all 144 of its files\n"
                         "verify: 144 files: 0 match, 0 differ, 144 missing; 0 extra\n");
  // The same path now holds a file that is no archive. The report must begin with the reason it
  // cannot be read, not call it missing.
  write_file(empty / "tea.zip", "not an archive\n");
  EXPECT_EQ(
      run_tool("verify tea --zip --dir " + empty.path().string())
          .out.rfind((empty / "tea.zip").string() + ": cannot be read (Not a zip archive)", 0),
      0u);
}

}  // namespace
