// generate puts a package on the disk before it says done: every file of the
// package is synced before the package is moved into place, and the folder it
// stands in after; with --no-sync nothing is. The run's calls are recorded by
// a library put in front of the C library (sync_recorder.cc).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct Recorded {
  bool loaded = false;
  std::vector<std::string> lines;  // "fsync PATH", "rename FROM TO", in the order made
};

// Runs testsets with arguments, the recorder in front, out as --out.
Recorded run_recorded(const fs::path& out, const std::vector<std::string>& arguments) {
  const fs::path record = out / "record.txt";
  std::vector<std::string> command{"env", "LD_PRELOAD=" SYNC_RECORDER,
                                   "SYNC_RECORD=" + record.string(), PROGRAM_TESTSETS};
  command.insert(command.end(), arguments.begin(), arguments.end());
  command.insert(command.end(), {"--out", (out / "packages").string()});
  const ProgramRun run = run_command(command, out);
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  Recorded recorded;
  std::ifstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("loaded", 0) == 0)
      recorded.loaded = true;
    else
      recorded.lines.push_back(line);
  }
  fs::remove(record);
  return recorded;
}

std::size_t index_of(const Recorded& recorded, const std::string& line) {
  return static_cast<std::size_t>(std::find(recorded.lines.begin(), recorded.lines.end(), line) -
                                  recorded.lines.begin());
}

// The move of the package into place: "rename SOURCE DESTINATION", the last
// to name destination; its index and SOURCE.
std::size_t find_move(const Recorded& recorded, const std::string& destination,
                      std::string* source) {
  const std::string ending = " " + destination;
  for (std::size_t k = recorded.lines.size(); k-- > 0;) {
    const std::string& line = recorded.lines[k];
    if (line.rfind("rename ", 0) == 0 && line.size() > ending.size() &&
        line.compare(line.size() - ending.size(), ending.size(), ending) == 0) {
      *source = line.substr(7, line.size() - 7 - ending.size());
      return k;
    }
  }
  return recorded.lines.size();
}

// Every file and folder of the package at destination (source before its
// move) synced before the move, the folder it stands in after.
void expect_synced_around_move(const Recorded& recorded, const fs::path& destination) {
  std::string source;
  const std::size_t move = find_move(recorded, destination.string(), &source);
  ASSERT_LT(move, recorded.lines.size()) << "no move into " << destination;
  std::vector<std::string> synced{source};
  if (fs::is_directory(destination)) {
    for (const auto& entry : fs::recursive_directory_iterator(destination)) {
      synced.push_back(source + "/" + fs::relative(entry.path(), destination).string());
    }
    EXPECT_GE(synced.size(), 1u + 2 * kTestCount);  // the set's files, at least
  }
  for (const std::string& path : synced) {
    EXPECT_LT(index_of(recorded, "fsync " + path), move) << path << " not synced before the move";
  }
  const std::string folder = "fsync " + destination.parent_path().string();
  const auto after = std::find(recorded.lines.begin() + static_cast<std::ptrdiff_t>(move) + 1,
                               recorded.lines.end(), folder);
  EXPECT_NE(after, recorded.lines.end()) << "the package's folder not synced after the move";
}

TEST(GenerateSync, SyncsEveryFileBeforeTheMoveAndTheFolderAfter) {
#ifdef TEST_SETS_SANITIZED
  GTEST_SKIP() << "a sanitized build's runtime must come first: no library goes before it";
#endif
  TempFolder folder;
  const fs::path out = fs::canonical(folder.path());
  const fs::path packages = out / "packages";
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    fs::path destination;
  };
  const Case cases[] = {
      {"a new folder package", {"generate", "tree"}, packages / "tree"},
      {"a folder package in the place of one", {"generate", "tree"}, packages / "tree"},
      {"an archive", {"generate", "tree", "--zip", "--layout", "kattis"}, packages / "tree.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Recorded recorded = run_recorded(out, c.arguments);
    if (!recorded.loaded) GTEST_SKIP() << "the recorder could not be put in front (static build)";
    expect_synced_around_move(recorded, c.destination);
  }
  const Recorded scratch = run_recorded(out, {"generate", "tree", "--no-sync"});
  std::string source;
  EXPECT_LT(find_move(scratch, (packages / "tree").string(), &source), scratch.lines.size());
  for (const std::string& line : scratch.lines) {
    EXPECT_NE(line.rfind("fsync", 0), 0u) << "--no-sync, yet: " << line;
  }
}

}  // namespace
