// testsets generate: the packages of every layout against the programs' own
// bytes, each test made alone from its checkpoint, chosen tests repaired in
// place, and runs that fail leaving the earlier package as it was.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/plain_sets.h"
#include "tests/support/sha256.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"
#include "testsets/package/layout.h"
#include "testsets/package/notes.h"
#include "testsets/statement/statement_pdf.h"

namespace fs = std::filesystem;

namespace {

std::string crlf_to_lf(const std::string& text) {
  std::string converted;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) converted += text[k];
  }
  return converted;
}

// Packages made from the plain sets, and what each must hold.
class GenerateCommand : public PlainSets {
 protected:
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
    for (int test = 1; test <= kTestCount; ++test) {
      for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
        const std::string bytes =
            read_file(plain(program) / program_file_name(program, test, kind));
        expected[form.layout->test_path(problem, test, kind)] =
            ends == LineEnds::kLf ? crlf_to_lf(bytes) : bytes;
      }
      std::vector<PackageFile> notes;
      std::string error;
      EXPECT_TRUE(make_test_notes(form, problem, test, plain(program).string(), &notes, &error))
          << error;
      for (const PackageFile& note : notes) expected[note.path] = note.content;
    }
    return expected;
  }
};

TEST_F(GenerateCommand, PlainSetIsTheProgramsOwnBytes) {
  const auto hashes = read_hash_list(TEST_DATA_DIR "/output_hashes.txt");
  std::size_t checked = 0;
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    const auto files = files_under(plain(program));
    EXPECT_EQ(files.size(), 144u) << program;
    for (const auto& [name, bytes] : files) {
      ASSERT_TRUE(hashes.count(name)) << name;
      EXPECT_EQ(sha256_hex(bytes), hashes.at(name)) << name;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 576u);
}

TEST_F(GenerateCommand, EveryLayoutAndLineEndHoldsTheMappedFiles) {
  struct Form {
    const char* layout;
    const char* eol;  // nullptr: the layout's default
    LineEnds ends;
  };
  const Form forms[] = {
      {"plain", "lf", LineEnds::kLf},
      {"kattis", nullptr, LineEnds::kLf},
      {"kattis-2025-09", nullptr, LineEnds::kLf},
      {"polygon", nullptr, LineEnds::kLf},
      {"polygon", "crlf", LineEnds::kCrLf},
      {"cms", nullptr, LineEnds::kLf},
      {"cms", "crlf", LineEnds::kCrLf},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(std::string(form.layout) + " " + (form.eol ? form.eol : "default"));
    TempFolder out;
    const std::string eol = form.eol ? std::string(" --eol ") + form.eol : "";
    const ToolRun run = run_tool("generate tree tea --out " + out.path().string() + " --layout " +
                                 form.layout + eol);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(files_under(out.path()).size(),
              files_under(out / "tree").size() + files_under(out / "tea").size());
    for (const char* program : {"tree", "tea"}) {
      EXPECT_TRUE(files_under(out / program) == expected_package(form.layout, form.ends, program))
          << program;
    }
  }
}

// The frame writes LF tests as they are made: every line end of all four
// programs (the graph lines' fast paths too) comes out as one LF.
TEST_F(GenerateCommand, LfSetsOfAllFourAreTheirCrLfSetsWithEachPairOneLf) {
  TempFolder out;
  const ToolRun run = run_tool("generate --eol lf --no-sync --out " + out.path().string());
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    EXPECT_TRUE(files_under(out / program) == expected_package("plain", LineEnds::kLf, program))
        << program;
  }
}

// The files of an archive, by the names it stores them under.
std::map<std::string, std::string> archived_files(const fs::path& path) {
  std::map<std::string, std::string> stored;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr) << path;
  if (archive == nullptr) return stored;
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
    zip_stat_t stat;
    EXPECT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(k), 0, &stat), 0);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(k), 0);
    EXPECT_NE(file, nullptr);
    if (file == nullptr) continue;
    EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size()));
    zip_fclose(file);
    stored[stat.name] = bytes;
  }
  zip_close(archive);
  return stored;
}

// The kattis archive holds the problem's folder, as that format's rule asks;
// domjudge's holds problem.yaml at its root; hackerrank's holds files and no
// folder.
TEST_F(GenerateCommand, ZipHoldsThePackageAndNothingElse) {
  struct Archive {
    const char* layout;
    const char* option;
    const char* folder;  // what every name starts with
  };
  const Archive archives[] = {{"kattis", " --zip", "tree/"},
                              {"domjudge", "", ""},
                              {"hackerrank", "", ""},
                              {"cms", " --zip", ""}};
  for (const Archive& shape : archives) {
    SCOPED_TRACE(shape.layout);
    TempFolder out;
    ASSERT_EQ(run_tool("generate tree --layout " + std::string(shape.layout) + shape.option +
                       " --out " + out.path().string())
                  .status,
              0);
    EXPECT_EQ(files_under(out.path()).size(), 1u);  // the archive alone
    std::map<std::string, std::string> expected;
    for (auto& [path, bytes] : expected_package(shape.layout, LineEnds::kLf, "tree"))
      expected[shape.folder + path] = bytes;
    EXPECT_TRUE(archived_files(out / "tree.zip") == expected);
  }
}

TEST_F(GenerateCommand, ChosenTestsReplaceTheirFilesAndKeepTheRest) {
  TempFolder out;
  fs::copy(plain("wheel"), out / "wheel");
  write_file(out / "wheel" / "wheel.i57", "damaged\r\n");
  fs::remove(out / "wheel" / "wheel.o05");
  const ToolRun verify_damaged = run_tool("verify wheel --tests 5,57 --dir " + out.path().string());
  EXPECT_EQ(verify_damaged.status, 1);
  EXPECT_NE(verify_damaged.out.find("wheel.i57:1:1: differs"), std::string::npos)
      << verify_damaged.out;
  EXPECT_NE(verify_damaged.out.find("wheel.o05: missing"), std::string::npos) << verify_damaged.out;
  EXPECT_EQ(run_tool("verify wheel --tests 1-4,6-56,58-72 --dir " + out.path().string()).status, 0);

  const ToolRun repair =
      run_tool("generate wheel --tests 5,57 --jobs 2 --out " + out.path().string());
  ASSERT_EQ(repair.status, 0) << repair.err;
  EXPECT_TRUE(files_under(out / "wheel") == files_under(plain("wheel")));
  EXPECT_EQ(run_tool("verify wheel --tests 5,57 --dir " + out.path().string()).status, 0);
}

// A repair keeps the package's other tests, so it must be in their form:
// another layout or line end is refused in one line, the package unchanged.
TEST_F(GenerateCommand, RefusesARepairInAnotherFormThanThePackages) {
  TempFolder out;
  fs::copy(plain("tree"), out / "tree");
  const auto before = files_under(out / "tree");
  const struct {
    const char* options;
    const char* said;
  } refused[] = {
      {"--tests 7 --layout polygon",
       "a package in the plain layout (tree.i01): --tests would add tests in the polygon layout "
       "to it; give --layout plain, or make it whole without --tests\n"},
      {"--tests 5 --eol lf",
       "a package in the plain layout (tree.i01), its lines ending in CR LF: --tests would add "
       "tests with other line ends to it; give --eol crlf, or make it whole without --tests\n"},
  };
  for (const auto& repair : refused) {
    const ToolRun run =
        run_tool("generate tree " + std::string(repair.options) + " --out " + out.path().string());
    EXPECT_EQ(run.status, 1) << repair.options;
    EXPECT_EQ(run.err, "testsets: " + (out / "tree").string() + ": " + repair.said);
    EXPECT_TRUE(files_under(out / "tree") == before) << repair.options;
  }
}

// A repair keeps the package's symbolic links as links, inside and out, and
// follows a package folder that is a link, as verify does.
TEST_F(GenerateCommand, RepairKeepsLinksAndFollowsALinkedPackage) {
  TempFolder out;
  fs::create_directory(out / "setters");
  write_file(out / "setters" / "cfg.yaml", "kept\n");
  fs::copy(plain("tree"), out / "real");
  fs::create_directory_symlink("real", out / "tree");
  fs::create_symlink("../setters/cfg.yaml", out / "real" / "cfg.yaml");
  fs::create_symlink("tree.i01", out / "real" / "first");
  const ToolRun run = run_tool("generate tree --tests 3 --out " + out.path().string());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(out / "tree"));
  EXPECT_EQ(fs::read_symlink(out / "real" / "cfg.yaml"), "../setters/cfg.yaml");
  EXPECT_EQ(fs::read_symlink(out / "real" / "first"), "tree.i01");
  EXPECT_EQ(read_file(out / "setters" / "cfg.yaml"), "kept\n");
  EXPECT_EQ(run_tool("verify tree --dir " + out.path().string()).status, 0);
}

// The package folder is the user's, with the mode any folder of theirs
// gets, not a temporary's.
TEST(GeneratePackage, FolderModeIsTheUmasks) {
  for (const auto& [umask, mode] : {std::pair{"022", fs::perms(0755)}, {"002", fs::perms(0775)}}) {
    TempFolder out;
    ASSERT_EQ(run_shell("umask " + std::string(umask) + "; TESTSETS generate tree --out " +
                        out.path().string())
                  .status,
              0);
    EXPECT_EQ(fs::status(out / "tree").permissions() & fs::perms::all, mode) << umask;
  }
}

// A package folder is the setter's too: a second generate keeps their own
// files and their version of a default byte for byte, and rewrites the
// defaults only when forced.
TEST(GeneratePackage, KeepsTheSettersOwnFiles) {
  TempFolder out;
  const std::string to = " --out " + out.path().string();
  ASSERT_EQ(run_tool("generate tea --layout kattis" + to).status, 0);
  const fs::path tea = out / "tea";
  const std::string default_yaml = read_file(tea / "problem.yaml");
  write_file(tea / "problem.yaml", "name: Sums\nlicense: cc0\n");
  fs::create_directories(tea / "notes" / ".git");
  write_file(tea / "notes" / "todo.txt", "ask about n = 1\r\n");
  write_file(tea / "data" / "secret" / "01.ans", "damaged\n");
  const ToolRun again = run_tool("generate tea --layout kattis" + to);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_file(tea / "problem.yaml"), "name: Sums\nlicense: cc0\n");
  EXPECT_EQ(read_file(tea / "notes" / "todo.txt"), "ask about n = 1\r\n");
  EXPECT_TRUE(fs::is_directory(tea / "notes" / ".git"));
  EXPECT_NE(read_file(tea / "data" / "secret" / "01.ans"), "damaged\n");  // the tool's file
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out.path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"tea"});  // no temporary left beside it
  const ToolRun verified = run_tool("verify tea --layout kattis --dir " + out.path().string());
  EXPECT_EQ(verified.status, 0) << verified.out;
  EXPECT_NE(verified.out.find("todo.txt: extra"), std::string::npos) << verified.out;
  ASSERT_EQ(run_tool("generate tea --layout kattis --force-defaults" + to).status, 0);
  EXPECT_EQ(read_file(tea / "problem.yaml"), default_yaml);
  EXPECT_EQ(read_file(tea / "notes" / "todo.txt"), "ask about n = 1\r\n");
}

// An archive made over an edited folder package is the folder as it
// stands: the setter's statement and notes in it, the tool's tests made
// afresh, the folder's .git left out; a folder of another layout gives it
// nothing, and says so.
TEST_F(GenerateCommand, ZipOfAnEditedFolderHoldsTheSettersFiles) {
  TempFolder out;
  const std::string to = " --out " + out.path().string();
  ASSERT_EQ(run_tool("generate tree --layout kattis" + to).status, 0);
  const fs::path tree = out / "tree";
  write_file(tree / "problem_statement" / "problem.en.tex", "\\problemname{Trees}\n");
  fs::create_directories(tree / "notes");
  write_file(tree / "notes" / "todo.txt", "ask about n = 1\n");
  fs::create_directories(tree / ".git" / "objects");
  write_file(tree / ".git" / "objects" / "ab", "history\n");
  write_file(tree / "data" / "secret" / "01.ans", "damaged\n");
  for (const char* layout : {"kattis --zip", "domjudge"}) {
    SCOPED_TRACE(layout);
    const ToolRun zipped = run_tool("generate tree --layout " + std::string(layout) + to);
    ASSERT_EQ(zipped.status, 0) << zipped.err;
    EXPECT_EQ(zipped.err, "");
    const std::string root = std::string(layout) == "domjudge" ? "" : "tree/";
    std::map<std::string, std::string> expected;
    for (auto& [path, bytes] : expected_package("kattis", LineEnds::kLf, "tree"))
      expected[root + path] = bytes;
    if (root.empty()) expected.erase("problem.yaml");  // domjudge's own, below
    std::map<std::string, std::string> archived = archived_files(out / "tree.zip");
    if (root.empty()) {
      EXPECT_EQ(archived.count("domjudge-problem.ini"), 1u);
      archived.erase("domjudge-problem.ini");
      archived.erase("problem_statement/problem.pdf");
      archived.erase("problem.yaml");
    }
    expected[root + "problem_statement/problem.en.tex"] = "\\problemname{Trees}\n";
    expected[root + "notes/todo.txt"] = "ask about n = 1\n";
    EXPECT_TRUE(archived == expected);
    EXPECT_EQ(read_file(tree / "data" / "secret" / "01.ans"), "damaged\n");  // the folder as it was
  }
  ASSERT_EQ(run_tool("generate tree --layout polygon --out " + out.path().string() + "/p").status,
            0);
  fs::rename(out / "p" / "tree", tree.string() + "-polygon");
  fs::remove_all(tree);
  fs::rename(tree.string() + "-polygon", tree);
  const ToolRun other = run_tool("generate tree --layout kattis --zip" + to);
  EXPECT_EQ(other.status, 0);
  EXPECT_NE(other.err.find("tree is a package in the polygon layout (tests/02), not the kattis "
                           "one: "),
            std::string::npos)
      << other.err;
  EXPECT_EQ(archived_files(out / "tree.zip").count("tree/tests/01"), 0u);
}

// Options on the command line set just their fields in the setter's own
// metadata, every other line kept; the test count CMS's task.yaml states
// follows the tests the package holds.
TEST(GeneratePackage, CommandLineFieldsAreSetInTheSettersOwnMetadata) {
  struct FieldCase {
    const char* layout;
    const char* file;
    const char* setters;
    const char* options;
    const char* after;
  };
  const FieldCase cases[] = {
      {"kattis-2025-09", "problem.yaml",
       "# ours\nproblem_format_version: 2025-09\nname: \"Trees\"  # shown\nlimits:\n"
       "    time_limit: 9\n    memory: 1024\nkeywords: [graphs]\n",
       " --time-limit 5",
       "# ours\nproblem_format_version: 2025-09\nname: \"Trees\"  # shown\nlimits:\n"
       "    time_limit: 5\n    memory: 1024\nkeywords: [graphs]\n"},
      {"kattis", "problem.yaml", "name: \"Trees\"\nauthor:\nlimits:\n  memory: 1024\n",
       " --author Ann --memory-limit 512 --source NWERC",
       "name: \"Trees\"\nauthor: \"Ann\"\nlimits:\n  memory: 512\nsource: \"NWERC\"\n"},
      {"cms", "task.yaml", "name: tree\ntime_limit: 1.0   # tight\nn_input: 73\n",
       " --time-limit 4 --small-tests", "name: tree\ntime_limit: 4.0   # tight\nn_input: 76\n"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.layout);
    TempFolder out;
    const std::string generate = "generate tree --tests 1 --layout " + std::string(c.layout) +
                                 " --out " + out.path().string();
    ASSERT_EQ(run_tool(generate).status, 0);
    write_file(out / "tree" / c.file, c.setters);
    const ToolRun run = run_tool(generate + c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(out / "tree" / c.file), c.after);
  }
}

// The statement PDF follows the setter's LaTeX where the tool's writer reads
// it, and is the setter's own where it does not (or where the format holds
// no LaTeX, as CMS's); verify holds each to that.
TEST(GeneratePackage, StatementPdfIsTheSettersOwnOrSetFromTheirLatex) {
  TempFolder out;
  const std::string to = " --tests 1 --out " + out.path().string();
  const std::string verify = "verify tree --tests 1 --dir " + out.path().string() + " --layout ";
  ASSERT_EQ(run_tool("generate tree --layout polygon" + to).status, 0);
  const fs::path tex = out / "tree" / "statements" / "english" / "problem.tex";
  const fs::path pdf = out / "tree" / "statements" / ".pdf" / "english" / "problem.pdf";
  std::string latex = read_file(tex);
  latex.replace(latex.find("{Tree}"), 6, "{Forest Check}");
  write_file(tex, latex);
  ASSERT_EQ(run_tool("generate tree --layout polygon" + to).status, 0);
  EXPECT_EQ(read_file(pdf), statement_pdf("tree", latex));
  EXPECT_EQ(run_tool(verify + "polygon").status, 0);
  write_file(pdf, "%PDF- damaged\n");
  EXPECT_EQ(run_tool(verify + "polygon").status, 1);  // the tool's PDF, compared
  write_file(tex, latex + "\\emph{Note} the bounds.\n");
  write_file(pdf, "%PDF- the setter's own\n");
  const ToolRun beyond = run_tool("generate tree --layout polygon" + to);
  EXPECT_EQ(beyond.status, 0);
  EXPECT_NE(beyond.err.find("problem.tex uses \\emph, which the tool's PDF writer does not read"),
            std::string::npos)
      << beyond.err;
  EXPECT_EQ(read_file(pdf), "%PDF- the setter's own\n");
  EXPECT_EQ(run_tool(verify + "polygon").status, 0);
  fs::remove_all(out / "tree");
  ASSERT_EQ(run_tool("generate tree --layout cms" + to).status, 0);
  const fs::path cms_pdf = out / "tree" / "statement" / "statement.pdf";
  write_file(cms_pdf, "%PDF- the setter's own\n");
  ASSERT_EQ(run_tool("generate tree --layout cms" + to).status, 0);
  EXPECT_EQ(read_file(cms_pdf), "%PDF- the setter's own\n");
  const ToolRun kept = run_tool(verify + "cms");
  EXPECT_EQ(kept.status, 0) << kept.out;
}

// Tests made before and no longer asked for stay, as the setter's files do,
// and each is named, since a judge would take it for a test.
TEST(GeneratePackage, NamesTestsThePackageNoLongerHolds) {
  TempFolder out;
  const std::string generate =
      "generate tea --layout kattis --tests 1 --out " + out.path().string();
  ASSERT_EQ(run_tool(generate + " --small-tests").status, 0);
  const ToolRun again = run_tool(generate);
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.err.find("note: " + (out / "tea").string() +
                           "/data/secret/75.in is shaped as a test but is none of the package's"),
            std::string::npos)
      << again.err;
  EXPECT_TRUE(fs::exists(out / "tea" / "data" / "secret" / "75.in"));
  EXPECT_EQ(run_tool("verify tea --layout kattis --tests 1 --dir " + out.path().string()).status,
            1);
}

TEST(GeneratePackage, KattisDescriptionsTellWhatEachTestHolds) {
  TempFolder out;
  ASSERT_EQ(run_tool("generate tree --layout kattis --out " + out.path().string()).status, 0);
  const fs::path secret = out / "tree" / "data" / "secret";
  // The five trees of test 1 have 188, 122, 90, 102 and 361 vertices.
  EXPECT_EQ(read_file(secret / "01.desc"),
            "tree test 1: 5 instances, n 90 ... 361, 5 YES (100%) and 0 NO\n");
  EXPECT_EQ(read_file(secret / "72.desc").rfind("tree test 72: 100 instances, n ", 0), 0u);
  write_file(secret / "09.desc", "tree test 9: something else\n");
  const ToolRun damaged = run_tool("verify tree --layout kattis --dir " + out.path().string());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find("09.desc:1:14: differs"), std::string::npos) << damaged.out;
}

// A failed run: one line naming the path, a non-zero exit, the earlier
// package intact and nothing of the new one left.
TEST(GenerateFaults, FailedRunsLeaveTheEarlierContent) {
  struct Fault {
    const char* what;
    void (*prepare)(const fs::path& out);
    std::string (*command)(const fs::path& out);
    const char* message;
  };
  const Fault faults[] = {
      {"destination not writable",
       [](const fs::path& out) {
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
         return "unshare -m sh -c 'mount -t tmpfs -o size=1m tmpfs " + out.string() + " && mkdir " +
                out.string() + "/tree && echo old > " + out.string() +
                "/tree/old.txt && TESTSETS generate tree --out " + out.string() +
                "; status=$?; ls -A " + out.string() + " " + out.string() + "/tree >&2; cat " +
                out.string() + "/tree/old.txt >&2; exit $status'";
       },
       "No space left on device"},
      {"a file in the place of the folder",
       [](const fs::path& out) {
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
    const auto before = files_under(out.path());
    const ToolRun run = run_shell(fault.command(out.path()));
    EXPECT_NE(run.status, 0);
    const std::string first_line = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first_line.find(out.path().string()), std::string::npos) << run.err;
    EXPECT_NE(first_line.find(fault.message), std::string::npos) << run.err;
    EXPECT_TRUE(files_under(out.path()) == before);
    if (std::string(fault.what) == "full file system") {
      // Listed from inside the run: the old package alone, and its file.
      EXPECT_NE(run.err.find(":\ntree\n"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("\nold.txt\nold\n"), std::string::npos) << run.err;
    }
    fs::permissions(out.path(), fs::perms::owner_all);
  }
}

// Each test in a run of its own, from its checkpoint: all 288 against the
// hashes of the programs' whole runs.
TEST(GenerateTests, EveryTestMadeAloneIsTheWholeRunsFile) {
  const auto hashes = read_hash_list(TEST_DATA_DIR "/output_hashes.txt");
  TempFolder out;
  const ToolRun run = run_shell("for p in wheel kestrin tree tea; do for t in $(seq 1 " +
                                std::to_string(kTestCount) +
                                "); do "
                                "TESTSETS generate $p --tests $t --jobs 1 --out " +
                                out.path().string() + "/$t || exit 1; done; done");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    for (int test = 1; test <= kTestCount; ++test) {
      const auto files = files_under(out / std::to_string(test) / program);
      EXPECT_EQ(files.size(), 2u) << program << " " << test;
      for (const auto& [name, bytes] : files) EXPECT_EQ(sha256_hex(bytes), hashes.at(name)) << name;
    }
  }
}

// A file limit that every test input of tree past a size exceeds: the same
// first failing test on one core and on eight, and no package in place.
TEST(GenerateTests, AFailureIsReportedAsOnOneCore) {
  std::string reports[2];
  for (const int jobs : {1, 8}) {
    TempFolder out;
    const ToolRun run = run_shell(
        "sh -c \"trap '' XFSZ; exec prlimit --fsize=200000 TESTSETS generate tree --jobs " +
        std::to_string(jobs) + " --out " + out.path().string() + "\"");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::is_empty(out.path()));
    reports[jobs == 1 ? 0 : 1] = run.err.substr(run.err.find(": tree stopped at"));
  }
  EXPECT_NE(reports[0].find("test 26: File too large\n"), std::string::npos) << reports[0];
  EXPECT_EQ(reports[0], reports[1]);
}

}  // namespace
