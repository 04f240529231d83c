// End-to-end tests of testsets: the packages of every layout against the
// programs' own bytes, verify on damaged copies, and runs that fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tests/file_contents.h"
#include "tests/program_output.h"
#include "tests/sha256.h"
#include "tests/temp_folder.h"
#include "testsets/package/layout.h"
#include "testsets/package/test_notes.h"

namespace fs = std::filesystem;

namespace {

// One finished run: status stays -1 when the shell did not exit normally, and out and err hold the
// whole of the two streams.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell command line that holds "TESTSETS" where the tool goes.
ToolRun run_shell(std::string command) {
  // Only the first "TESTSETS" is replaced, so a command line can hold the word once; a loop in the
  // shell can still run the tool many times.
  const std::size_t at = command.find("TESTSETS");
  if (at != std::string::npos) command.replace(at, 8, TESTSETS_PATH);
  // The captured streams get a folder of their own, so they never show up in the folders that the
  // tests compare.
  TempFolder capture;
  // The redirections come last and so belong to the last command of the line. In "cd X && TESTSETS
  // ..." that is the tool; after "done" it is the whole loop.
  const std::string full = command + " >" + (capture / "out").string() + " 2>" +
                           (capture / "err").string() + " </dev/null";
  const int status = std::system(full.c_str());
  // std::system returns a wait status and not an exit code, and WEXITSTATUS has a meaning only
  // when WIFEXITED holds. The files are read into the result before the capture folder goes.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(capture / "out"),
          read_file(capture / "err")};
}

ToolRun run_tool(const std::string& arguments) { return run_shell("TESTSETS " + arguments); }

// Drops a CR only where an LF follows, so a lone CR or one at the very end stays: "a\r\nb\r"
// becomes "a\nb\r".
std::string crlf_to_lf(const std::string& text) {
  std::string converted;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) converted += text[k];
  }
  return converted;
}

// The plain set of all four programs, made once for the suite.
class Testsets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held by pointer so that the folder lives from here to TearDownTestSuite. The tests share it,
    // so one that changes files must work on a copy.
    plain_ = new TempFolder;
    ASSERT_EQ(run_tool("generate --out " + plain_->path().string()).status, 0);
  }
  static void TearDownTestSuite() {
    delete plain_;
    plain_ = nullptr;
  }
  static fs::path plain(std::string_view program) { return plain_->path() / program; }

  // What a package of the form must hold: the plain set's files under the
  // layout's names, converted to LF when asked, the layout's extras and its
  // tests' descriptions.
  static std::map<std::string, std::string> expected_package(const char* layout, LineEnds ends,
                                                             std::string_view program) {
    const PackageForm form{layout_named(layout), ends};
    const ProblemFacts problem{program};
    std::map<std::string, std::string> expected;
    for (const PackageFile& file : form.layout->package_files(problem, form))
      expected[file.path] = file.content;
    for (int test = 1; test <= 72; ++test) {
      for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
        const std::string bytes =
            read_file(plain(program) / program_file_name(program, test, kind));
        // The plain set has CR LF ends already, so only the LF form needs a conversion.
        expected[form.layout->test_path(problem, test, kind)] =
            ends == LineEnds::kLf ? crlf_to_lf(bytes) : bytes;
      }
      std::vector<PackageFile> notes;
      std::string error;
      // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
      // map.
      EXPECT_TRUE(make_test_notes(form, problem, test, plain(program).string(), &notes, &error))
          << error;
      for (const PackageFile& note : notes) expected[note.path] = note.content;
    }
    return expected;
  }

 private:
  static inline TempFolder* plain_ = nullptr;
};

// Compares each file's SHA-256 with the stored list, by file name. A program has 72 tests with an
// input and an answer each, so 144 files, and the four together 576.
TEST_F(Testsets, PlainSetIsTheProgramsOwnBytes) {
  const auto hashes = read_hash_list(TEST_DATA_DIR "/output_hashes.txt");
  std::size_t checked = 0;
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    const auto files = files_under(plain(program));
    EXPECT_EQ(files.size(), 144u) << program;
    for (const auto& [name, bytes] : files) {
      // Stops here on a name the list lacks, since hashes.at would throw on it.
      ASSERT_TRUE(hashes.count(name)) << name;
      EXPECT_EQ(sha256_hex(bytes), hashes.at(name)) << name;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 576u);
}

TEST_F(Testsets, EveryLayoutAndLineEndHoldsTheMappedFiles) {
  struct Form {
    const char* layout;
    const char* eol;  // nullptr: the layout's default
    LineEnds ends;
  };
  // ends is what the package must hold and is not passed to the tool. Rows without an eol
  // therefore check the layout's default: LF for kattis, CR LF for polygon and cms.
  const Form forms[] = {
      {"plain", "lf", LineEnds::kLf},      {"kattis", nullptr, LineEnds::kLf},
      {"kattis", "crlf", LineEnds::kCrLf}, {"polygon", nullptr, LineEnds::kCrLf},
      {"polygon", "lf", LineEnds::kLf},    {"cms", nullptr, LineEnds::kCrLf},
      {"cms", "lf", LineEnds::kLf},        {"hackerrank", "crlf", LineEnds::kCrLf},
      {"hackerrank", "lf", LineEnds::kLf},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(std::string(form.layout) + " " + (form.eol ? form.eol : "default"));
    TempFolder out;
    const std::string eol = form.eol ? std::string(" --eol ") + form.eol : "";
    ASSERT_EQ(run_tool("generate tree tea --out " + out.path().string() + " --layout " +
                       form.layout + eol)
                  .status,
              0);
    // The totals agree only if nothing was written beside the two program folders.
    EXPECT_EQ(files_under(out.path()).size(),
              files_under(out / "tree").size() + files_under(out / "tea").size());
    for (const char* program : {"tree", "tea"}) {
      // The maps are compared inside EXPECT_TRUE because EXPECT_EQ would print the contents of all
      // the files on a mismatch.
      EXPECT_TRUE(files_under(out / program) == expected_package(form.layout, form.ends, program))
          << program;
    }
  }
}

TEST_F(Testsets, ZipHoldsThePackageAndNothingElse) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tree --zip --layout kattis --out " + out.path().string()).status, 0);
  EXPECT_EQ(files_under(out.path()).size(), 1u);  // the archive alone
  int error = 0;
  zip_t* archive = zip_open((out / "tree.zip").c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  std::map<std::string, std::string> stored;
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(k), 0, &stat), 0);
    // stat.size is the size after unpacking, so one read into a buffer of that size must return
    // the whole entry.
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(k), 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size()));
    zip_fclose(file);
    stored[stat.name] = bytes;
  }
  zip_close(archive);
  // Equality of the maps covers both directions: an entry that is absent fails as well as one too
  // many.
  EXPECT_TRUE(stored == expected_package("kattis", LineEnds::kLf, "tree"));
}

TEST_F(Testsets, VerifyFindsEachDamageAtItsLineAndColumn) {
  struct Damage {
    const char* what;
    void (*apply)(const fs::path& folder);
    const char* expected;  // in the report; nullptr when all matches
  };
  // Lines and columns in the reports count from 1. The line added to tree.o10 is reported at 51:1,
  // just after the file's 50 lines.
  const Damage damages[] = {
      {"untouched", [](const fs::path&) {}, nullptr},
      {"one byte changed",
       [](const fs::path& f) {
         std::string text = read_file(f / "tree.i05");
         const std::size_t second_line = text.find('\n') + 1;
         // The new digit depends on the old one, so that the byte changes whatever it was.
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
    // Without options fs::copy takes the files directly in a folder but no subfolders, which is
    // enough for the flat plain layout.
    fs::copy(plain("tree"), copy / "tree");
    damage.apply(copy / "tree");
    // Taken after the damage, so that the comparison below shows only what verify itself did.
    const auto before = files_under(copy.path());
    const ToolRun run = run_tool("verify tree --dir " + copy.path().string());
    EXPECT_TRUE(files_under(copy.path()) == before) << "verify wrote into the folder";
    if (damage.expected == nullptr) {
      EXPECT_EQ(run.status, 0) << run.out;
      EXPECT_EQ(run.out, "verify: 144 files: 144 match, 0 differ, 0 missing; 0 extra\n");
    } else {
      // Differences give status 1; a wrong command line gives 2.
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.out.find((copy / "tree").string() + damage.expected), std::string::npos)
          << run.out;
    }
  }
}

TEST_F(Testsets, VerifyListsExtraFilesWithoutFailing) {
  TempFolder copy;
  fs::copy(plain("tea"), copy / "tea");
  write_file(copy / "tea" / "notes.txt", "kept by hand\n");
  const ToolRun run = run_tool("verify tea --dir " + copy.path().string());
  // An extra file is reported but does not count as a failure.
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find((copy / "tea" / "notes.txt").string() + ": extra"), std::string::npos)
      << run.out;
}

TEST(TestsetsVerify, AMissingPackageIsOneLine) {
  TempFolder empty;
  const ToolRun run = run_tool("verify tea --dir " + empty.path().string());
  EXPECT_EQ(run.status, 1);
  // The whole output is compared, so a separate line for each of the 144 files would fail the
  // test.
  EXPECT_EQ(run.out, (empty / "tea").string() +
                         ": missing (No such file or directory): all 144 of its files\n"
                         "verify: 144 files: 0 match, 0 differ, 144 missing; 0 extra\n");
}

TEST_F(Testsets, VerifyOfAllFourPassesOnTheirSets) {
  // The plain packages lie side by side, so the parent of one is the folder to verify for all
  // four.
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
    // programs is empty or ends with a space, so that "--dir" stays a word of its own. With no
    // program named all four are checked, 4 x 144 = 576 files; tea and tree make 288.
    const ToolRun run = run_tool(std::string("verify ") + c.programs + "--dir " + folder.string());
    EXPECT_EQ(run.status, 0) << c.programs << run.out << run.err;
    EXPECT_EQ(run.out, c.summary);
  }
}

TEST(TestsetsGenerate, ReplacesAnEarlierPackageWhole) {
  TempFolder out;
  // The old file lies in data, a folder the kattis layout uses too, so merging the new package
  // into the old one would leave it behind.
  fs::create_directories(out / "tea" / "data");
  write_file(out / "tea" / "data" / "old.txt", "old\n");
  const ToolRun run = run_tool("generate tea --layout kattis --out " + out.path().string());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(out / "tea" / "data" / "old.txt"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out.path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"tea"});  // no temporary left beside it
  EXPECT_EQ(run_tool("verify tea --layout kattis --dir " + out.path().string()).status, 0);
}

TEST(TestsetsGenerate, KattisDescriptionsTellWhatEachTestHolds) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tree --layout kattis --out " + out.path().string()).status, 0);
  const fs::path secret = out / "tree" / "data" / "secret";
  // The five trees of test 1 have 188, 122, 90, 102 and 361 vertices.
  EXPECT_EQ(read_file(secret / "01.desc"),
            "tree test 1: 5 instances, n 90 ... 361, 5 YES (100%) and 0 NO\n");
  // rfind from position 0 finds the text only at the very start, so this is a test for a prefix.
  EXPECT_EQ(read_file(secret / "72.desc").rfind("tree test 72: 100 instances, n ", 0), 0u);
  // "tree test 9: " is 13 characters long and agrees with the true description, so the first
  // difference is at column 14.
  write_file(secret / "09.desc", "tree test 9: something else\n");
  const ToolRun damaged = run_tool("verify tree --layout kattis --dir " + out.path().string());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find("09.desc:1:14: differs"), std::string::npos) << damaged.out;
}

// A failed run: one line naming the path, a non-zero exit, the earlier
// package intact and nothing of the new one left.
TEST(TestsetsFaults, FailedRunsLeaveTheEarlierContent) {
  struct Fault {
    const char* what;
    void (*prepare)(const fs::path& out);
    std::string (*command)(const fs::path& out);
    const char* message;
  };
  const Fault faults[] = {
      {"destination not writable",
       [](const fs::path& out) {
         // The owner keeps full access and others may look in but not write. The command then runs
         // as user 65534, because root would not be refused by permission bits; changing user this
         // way itself needs root.
         fs::permissions(out,
                         fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
       },
       [](const fs::path& out) {
         return "setpriv --reuid=65534 --regid=65534 --clear-groups -- TESTSETS generate tree "
                "--out " +
                out.string();
       },
       "Permission denied"},
      {"full file system", [](const fs::path&) {},
       [](const fs::path& out) {
         // The small tmpfs is mounted in a mount namespace of its own and is gone when the command
         // ends. The folder must therefore be listed from inside, on standard error. The tool's
         // status is saved first, since ls and cat would replace it.
         return "unshare -m sh -c 'mount -t tmpfs -o size=1m tmpfs " + out.string() + " && mkdir " +
                out.string() + "/tree && echo old > " + out.string() +
                "/tree/old.txt && TESTSETS generate tree --out " + out.string() +
                "; status=$?; ls -A " + out.string() + " " + out.string() + "/tree >&2; cat " +
                out.string() + "/tree/old.txt >&2; exit $status'";
       },
       "No space left on device"},
      {"a file in the place of the folder",
       [](const fs::path& out) {
         // A plain file takes the folder's name; it is part of the comparison below, so the failed
         // run must leave it alone.
         fs::remove_all(out / "tree");
         write_file(out / "tree", "old\n");
       },
       [](const fs::path& out) { return "TESTSETS generate tree --out " + out.string(); },
       "Not a directory"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    TempFolder out;
    fs::create_directory(out / "tree");
    write_file(out / "tree" / "old.txt", "old\n");
    fault.prepare(out.path());
    // Taken after prepare, so the state to be kept includes what the fault itself changed.
    const auto before = files_under(out.path());
    const ToolRun run = run_shell(fault.command(out.path()));
    EXPECT_NE(run.status, 0);
    // Only the first line is the tool's message to check: the full file system case adds its
    // listing after it.
    const std::string first_line = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first_line.find(out.path().string()), std::string::npos) << run.err;
    EXPECT_NE(first_line.find(fault.message), std::string::npos) << run.err;
    EXPECT_TRUE(files_under(out.path()) == before);
    if (std::string(fault.what) == "full file system") {
      // Listed from inside the run: the old package alone, and its file.
      EXPECT_NE(run.err.find(":\ntree\n"), std::string::npos) << run.err;
      // The listing ends with old.txt and cat prints the file's content straight after, so the two
      // are found as one text.
      EXPECT_NE(run.err.find("\nold.txt\nold\n"), std::string::npos) << run.err;
    }
    fs::permissions(out.path(), fs::perms::owner_all);
  }
}

TEST(TestsetsCommandLine, BadUsageNamesTheWordAndExitsTwo) {
  struct Case {
    const char* arguments;
    const char* named;
  };
  // A '' in the arguments reaches the tool as an empty word through the shell, while the row with
  // an empty string gives it no word at all.
  const Case cases[] = {
      {"generate nosuch", "nosuch"},
      {"frobnicate", "frobnicate"},
      {"generate --colour", "--colour"},
      {"verify --layout zigzag", "zigzag"},
      {"generate --eol cr", "cr"},
      {"", "subcommand"},
      {"generate --tests 0", "test 0 is outside 1-72"},
      {"verify --tests 5,x", "'x' is not a test number"},
      {"generate --tests 1-73", "test 73 is outside"},
      {"generate --jobs 0", "--jobs"},
      {"generate --tests 5 --zip", "--zip"},
      {"generate --tests ''", "'' is not a test number"},
      {"verify --tests 1-", "'1-' is not a range of tests"},
      {"generate --out ''", "--out: an empty path"},
      {"summary --svg ''", "--svg: an empty path"},
      {"solve tea /dev/null --out ''", "--out: an empty path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempFolder folder;
    // Started in an empty folder, so the check below also catches a file written where the tool
    // was started.
    const ToolRun run = run_shell("cd " + folder.path().string() + " && TESTSETS " + c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: testsets"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
  for (const char* help : {"--help", "generate --help", "verify --help"}) {
    const ToolRun run = run_tool(help);
    // Help that was asked for goes to standard output with status 0, unlike the usage text after
    // an error.
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_NE(run.out.find("Usage:"), std::string::npos) << help;
  }
  EXPECT_NE(run_tool("generate --help").out.find("lf for kattis"), std::string::npos);
}

// Each test in a run of its own, from its checkpoint: all 288 against the
// hashes of the programs' whole runs.
TEST(TestsetsTests, EveryTestMadeAloneIsTheWholeRunsFile) {
  const auto hashes = read_hash_list(TEST_DATA_DIR "/output_hashes.txt");
  TempFolder out;
  // Every run writes below a folder named after its test, so no run meets another test's files.
  // The loop ends at the first failure.
  const ToolRun run = run_shell(
      "for p in wheel kestrin tree tea; do for t in $(seq 1 72); do "
      "TESTSETS generate $p --tests $t --jobs 1 --out " +
      out.path().string() + "/$t || exit 1; done; done");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    for (int test = 1; test <= 72; ++test) {
      const auto files = files_under(out / std::to_string(test) / program);
      // Just the input and the answer of the one test may be there. The count also keeps the loop
      // below from passing on an empty folder.
      EXPECT_EQ(files.size(), 2u) << program << " " << test;
      for (const auto& [name, bytes] : files) EXPECT_EQ(sha256_hex(bytes), hashes.at(name)) << name;
    }
  }
}

TEST_F(Testsets, ChosenTestsReplaceTheirFilesAndKeepTheRest) {
  TempFolder out;
  fs::copy(plain("wheel"), out / "wheel");
  // One file of each chosen test is spoiled: the input of 57 is overwritten and the answer of 5
  // removed.
  write_file(out / "wheel" / "wheel.i57", "damaged\r\n");
  fs::remove(out / "wheel" / "wheel.o05");
  const ToolRun verify_damaged = run_tool("verify wheel --tests 5,57 --dir " + out.path().string());
  EXPECT_EQ(verify_damaged.status, 1);
  EXPECT_NE(verify_damaged.out.find("wheel.i57:1:1: differs"), std::string::npos)
      << verify_damaged.out;
  EXPECT_NE(verify_damaged.out.find("wheel.o05: missing"), std::string::npos) << verify_damaged.out;
  // These are the 70 tests other than 5 and 57, so verify must not report damage outside the tests
  // it was given.
  EXPECT_EQ(run_tool("verify wheel --tests 1-4,6-56,58-72 --dir " + out.path().string()).status, 0);

  const ToolRun repair =
      run_tool("generate wheel --tests 5,57 --jobs 2 --out " + out.path().string());
  ASSERT_EQ(repair.status, 0) << repair.err;
  // The whole folder is compared, which shows the two files repaired and the files of the other 70
  // tests unchanged.
  EXPECT_TRUE(files_under(out / "wheel") == files_under(plain("wheel")));
  EXPECT_EQ(run_tool("verify wheel --tests 5,57 --dir " + out.path().string()).status, 0);
}

// A file limit that every test input of tree past a size exceeds: the same
// first failing test on one core and on eight, and no package in place.
TEST(TestsetsTests, AFailureIsReportedAsOnOneCore) {
  std::string reports[2];
  for (const int jobs : {1, 8}) {
    TempFolder out;
    // Writing past the limit normally ends a process with SIGXFSZ. An ignored signal stays ignored
    // through exec, so the write fails with "File too large" instead and the tool can report it.
    const ToolRun run = run_shell(
        "sh -c \"trap '' XFSZ; exec prlimit --fsize=200000 TESTSETS generate tree --jobs " +
        std::to_string(jobs) + " --out " + out.path().string() + "\"");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::is_empty(out.path()));
    // Each run has an output folder of its own, so the text before this point is cut off before
    // the two reports are compared. Without that phrase substr throws.
    reports[jobs == 1 ? 0 : 1] = run.err.substr(run.err.find(": tree stopped at"));
  }
  EXPECT_NE(reports[0].find("test 26: File too large\n"), std::string::npos) << reports[0];
  // With eight jobs a later test may fail sooner than test 26, yet the report must still name the
  // same one.
  EXPECT_EQ(reports[0], reports[1]);
}

// Starts the tool as a process group of its own (its workers join it), with
// TMPDIR at tmp, standard output thrown away and standard error to err_path,
// and the three signals as a terminal's user would find them.
pid_t start_tool(const std::vector<std::string>& arguments, const fs::path& tmp,
                 const fs::path& err_path) {
  std::vector<std::string> words{TESTSETS_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // argv points into the strings of words, so words must be complete before the pointers are taken
  // and must outlive the exec. execv needs the null pointer at the end.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The group's number becomes the child's pid, which lets a caller signal the whole group as
    // -pid. Only the child sets it, so the caller must wait for a sign that the tool is running.
    setpgid(0, 0);
    // An ignored signal would stay ignored through exec, and the tool could then not be stopped by
    // it.
    for (const int caught : {SIGINT, SIGTERM, SIGHUP}) ::signal(caught, SIG_DFL);
    setenv("TMPDIR", tmp.c_str(), 1);
    const int nothing = open("/dev/null", O_RDWR);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test program.
    _exit(127);
  }
  return pid;
}

// The names directly in folder.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A signal in the middle of a run: the workers gone, every temporary
// removed, the folder as it was, one line, and the run ended by the signal.
TEST_F(Testsets, ASignalMidRunLeavesEverythingAsItWas) {
  // Naming the 72 inputs ten times gives 720 files to answer, so that the run is still going when
  // the signal comes.
  std::vector<std::string> answer_all_of_tea{"solve", "tea"};
  for (int round = 0; round < 10; ++round) {
    for (int test = 1; test <= 72; ++test)
      answer_all_of_tea.push_back(plain("tea") / test_file_name("tea", "i", test));
  }
  answer_all_of_tea.insert(answer_all_of_tea.end(), {"--out", "OUT/answers"});
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // "OUT" stands for the folder
    int signal;
    bool to_group;  // as a terminal's Ctrl-C: the tool and its workers alike
  };
  const Case cases[] = {
      {"generate of all four", {"generate", "--out", "OUT"}, SIGINT, true},
      {"generate of all four, to the tool alone", {"generate", "--out", "OUT"}, SIGINT, false},
      {"archives", {"generate", "--zip", "--layout", "kattis", "--out", "OUT"}, SIGTERM, false},
      {"verify", {"verify", "--dir", "OUT"}, SIGHUP, true},
      {"summary with a chart", {"summary", "--svg", "OUT/chart.svg"}, SIGINT, true},
      {"solve into a file", answer_all_of_tea, SIGTERM, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Standard error has a third folder, so its file neither looks like the tool's first temporary
    // nor spoils the check that tmp is empty.
    TempFolder out, tmp, err;
    // Old content stands at destinations the cases write to: a package folder, an archive, an
    // answer file and a chart. A run that had already replaced one would show up in the
    // comparison.
    fs::create_directory(out / "wheel");
    write_file(out / "wheel" / "old.txt", "old\n");
    write_file(out / "tree.zip", "old\n");
    write_file(out / "answers", "old\n");
    write_file(out / "chart.svg", "old\n");
    const auto before = files_under(out.path());
    const auto names_before = names_in(out.path());
    std::vector<std::string> arguments = c.arguments;
    for (std::string& word : arguments) {
      // Only a leading "OUT" is replaced, so "OUT/answers" becomes the answers file in this case's
      // folder.
      if (word.rfind("OUT", 0) == 0) word.replace(0, 3, out.path().string());
    }
    const pid_t pid = start_tool(arguments, tmp.path(), err / "err");
    ASSERT_GT(pid, 0);
    // Underway: its first temporary is there, beside the destination or in TMPDIR.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls each millisecond until a new name appears or 20 seconds have passed.
    while (names_in(out.path()) == names_before && fs::is_empty(tmp.path()) &&
           std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Lets the run get past its first temporary, so that the signal falls into the work itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A negative number signals every process of the group. With pid alone only the tool gets the
    // signal and has to see to its workers itself.
    ASSERT_EQ(kill(c.to_group ? -pid : pid, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The tool must die of the signal itself; an ordinary exit, even with a failure status, is not
    // enough.
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the run ended before the signal, or with status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
    // The whole text is compared, so workers that got the signal too must add no lines of their
    // own.
    EXPECT_EQ(read_file(err / "err"),
              "testsets: stopped by SIG" + std::string(sigabbrev_np(c.signal)) + "\n");
    EXPECT_TRUE(files_under(out.path()) == before);
    EXPECT_TRUE(fs::is_empty(tmp.path()));
    // No worker of the run is left in its group.
    bool group_left = true;
    for (int wait = 0; wait < 1000 && group_left; ++wait) {
      // Signal 0 sends nothing and only asks whether the group has a process; ESRCH means none is
      // left. Workers may take a moment to vanish after the tool, so this is tried for about two
      // seconds, 1000 times 2 ms.
      group_left = kill(-pid, 0) == 0 || errno != ESRCH;
      if (group_left) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(group_left);
  }
}

}  // namespace
