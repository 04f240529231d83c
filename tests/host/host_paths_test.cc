// The host's calls on names in the file system, where a caller relies on
// what they leave alone: a file that is there, a folder passed over.
#include "testsets/host/paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/support/temp_folder.h"

namespace {

void write_text(const std::filesystem::path& path, const char* text) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // a call under test finds the whole text. Binary mode keeps the bytes as given.
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string here, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HostPaths, WhatStandsAtAPathAndWhyNothingDoes) {
  const TempFolder folder;
  write_text(folder / "file", "x");
  // The last case asks for a name beneath a plain file: it counts as missing, just as an absent
  // name does, and both set the error code.
  const struct {
    std::string path;
    PathKind kind;
    bool failure;
  } kCases[] = {
      {(folder / "file").string(), PathKind::kPlainFile, false},
      {folder.path().string(), PathKind::kFolder, false},
      {(folder / "none").string(), PathKind::kMissing, true},
      {(folder / "file" / "under").string(), PathKind::kMissing, true},
  };
  for (const auto& c : kCases) {
    std::error_code failure;
    EXPECT_EQ(path_kind(c.path, &failure), c.kind) << c.path;
    EXPECT_EQ(static_cast<bool>(failure), c.failure) << c.path;
  }
}

TEST(HostPaths, AFolderThereIsMadeAlreadyAFileInItsPlaceIsNot) {
  const TempFolder folder;
  // The calls that change something return a value that is true on failure, so EXPECT_FALSE here
  // means success.
  EXPECT_FALSE(make_folder(folder.path().string()));
  write_text(folder / "file", "x");
  EXPECT_TRUE(make_folder((folder / "file").string()));
  // Neither a nor a/b is there yet, so both levels have to be made by the one call.
  EXPECT_FALSE(make_folders((folder / "a" / "b").string()));
  EXPECT_TRUE(is_folder((folder / "a" / "b").string()));
}

TEST(HostPaths, ACopyReplacesAFileOnlyWhenAskedAndKeepsItsSourcesMode) {
  const TempFolder folder;
  write_text(folder / "new", "new");
  write_text(folder / "old", "old");
  // Refused without leave to replace: the call reports failure, and the old text must still be
  // there.
  EXPECT_TRUE(copy_file((folder / "new").string(), (folder / "old").string(), false));
  EXPECT_EQ(read_text(folder / "old"), "old");
  EXPECT_FALSE(copy_file((folder / "new").string(), (folder / "old").string(), true));
  EXPECT_EQ(read_text(folder / "old"), "new");
  // A setter's script kept in a package stays runnable.
  namespace fs = std::filesystem;
  // Set before the copy is made; a copy given some default mode instead of its source's would not
  // come out as 0750.
  fs::permissions(folder / "new", static_cast<fs::perms>(0750));
  EXPECT_FALSE(link_or_copy((folder / "new").string(), (folder / "linked").string()));
  EXPECT_FALSE(copy_file((folder / "new").string(), (folder / "copied").string(), false));
  EXPECT_EQ(fs::status(folder / "copied").permissions(), static_cast<fs::perms>(0750));
  EXPECT_EQ(read_text(folder / "copied"), "new");
}

TEST(HostPaths, AWalkGoesPastAFolderAskedAndStopsWhenAsked) {
  const TempFolder folder;
  std::filesystem::create_directories(folder / "kept" / "deep");
  std::filesystem::create_directories(folder / "skipped");
  write_text(folder / "kept" / "deep" / "a", "a");
  write_text(folder / "skipped" / "b", "b");
  std::filesystem::create_directory_symlink(folder / "kept", folder / "link");
  // A set, because the order in which a folder's entries are visited is not fixed.
  std::set<std::string> seen;
  EXPECT_FALSE(walk_tree(folder.path().string(), [&](const TreeEntry& entry) {
    // The link is tested first, since an entry that is both a link and a folder would otherwise be
    // recorded as "link/".
    seen.insert(entry.relative + (entry.is_link ? "@" : entry.is_folder ? "/" : ""));
    // The skipped folder itself is still visited, but skipped/b must not turn up in the set.
    return entry.name == "skipped" ? WalkStep::kPast : WalkStep::kOn;
  }));
  // A link to a folder is seen as a link and a folder, and never walked into.
  EXPECT_EQ(seen,
            (std::set<std::string>{"kept/", "kept/deep/", "kept/deep/a", "link@", "skipped/"}));
  int visits = 0;
  // Three entries stand at the top, so a single visit shows that the stop took effect; stopping
  // early is no failure.
  EXPECT_FALSE(walk_tree(folder.path().string(), [&](const TreeEntry&) {
    ++visits;
    return WalkStep::kStop;
  }));
  EXPECT_EQ(visits, 1);
  EXPECT_TRUE(
      walk_tree((folder / "none").string(), [](const TreeEntry&) { return WalkStep::kOn; }));
}

}  // namespace
