// The tool's own Windows file calls: the system's errors as the errno values
// the tool names and tests, paths named as std::filesystem names them, what
// stands at a path, and a folder put in the place of another by renames.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "testsets/host/file.h"
#include "testsets/host/file_exchange.h"
#include "testsets/host/windows_calls.h"

namespace fs = std::filesystem;

namespace {

TEST(WindowsErrors, AreTheErrnoValuesCallersTest) {
  struct Case {
    DWORD error;
    int error_number;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_DIRECTORY, ENOTDIR},
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_SHARING_VIOLATION, EACCES},
      {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {1295 /* quota exceeded */, ENOSPC},
      {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
      {ERROR_BROKEN_PIPE, EPIPE},
      {ERROR_WRITE_PROTECT, EROFS},
      {ERROR_NOT_SAME_DEVICE, EXDEV},
      {ERROR_CRC, EIO},
      {ERROR_INVALID_NAME, EINVAL},
      {0xFFFF, EIO},  // one the table lacks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errno_for_windows_error(c.error), c.error_number) << c.error;
  }
  EXPECT_TRUE(disk_full_error(errno_for_windows_error(ERROR_DISK_FULL)));
  EXPECT_EQ(path_error("a", ENOSPC), "a: No space left on device");
}

// A path outside ASCII, in the tool's UTF-8, names the same file through the
// wide calls as through std::filesystem, by which the rest of the tool
// reaches it, and comes back as it was; text that is no UTF-8 names none.
TEST(WindowsPaths, NameTheFileStdFilesystemNames) {
  std::wstring wide;
  const std::string name = "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC3\xA9 \xC3\xBC \xE4\xB8\xAD";
  ASSERT_TRUE(wide_text(name, &wide));
  EXPECT_EQ(wide, L"\x0141\x00F3\x0064\x017A \x00E9 \x00FC \x4E2D");
  EXPECT_EQ(host_path(name).wstring(), wide);
  EXPECT_EQ(host_path(name).string(), name);
  EXPECT_EQ(narrow_text(wide), name);
  errno = 0;
  EXPECT_FALSE(wide_text("a\xFF", &wide));
  EXPECT_EQ(errno, EILSEQ);
}

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(folder_.create_temporary("testsets-host-", &error)) << error;
  }
  std::string at(const std::string& name) const { return folder_.path() + "\\" + name; }

  PrivateFolder folder_;
};

TEST_F(WindowsFiles, KindsOfWhatStandsAtAPath) {
  std::string error;
  ASSERT_TRUE(write_whole_file(at("plain"), "12345", &error)) << error;
  fs::create_directory(at("folder"));
  PathKind kind;
  File plain = File::open_plain_to_read(at("plain"), &kind);
  EXPECT_EQ(kind, PathKind::kPlainFile);
  ASSERT_TRUE(plain.is_open());
  EXPECT_EQ(plain.plain_size(), 5);
  char buffer[16];
  EXPECT_EQ(plain.read(buffer, sizeof buffer), 5);
  EXPECT_FALSE(File::open_plain_to_read(at("folder"), &kind).is_open());
  EXPECT_EQ(kind, PathKind::kFolder);
  EXPECT_FALSE(File::open_plain_to_read(at("none"), &kind).is_open());
  EXPECT_EQ(kind, PathKind::kMissing);
  EXPECT_FALSE(File::open_plain_to_read(at("none\\deeper"), &kind).is_open());
  EXPECT_EQ(kind, PathKind::kMissing);
  EXPECT_FALSE(File::open_to_read(at("folder")).is_open());
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(File::open_plain_to_read("NUL", &kind).is_open());
  EXPECT_EQ(kind, PathKind::kDevice);
}

TEST_F(WindowsFiles, RenameReplacesAFileAndRemoveTakesAMissingOne) {
  std::string error;
  ASSERT_TRUE(write_whole_file(at("new"), "new", &error));
  ASSERT_TRUE(write_whole_file(at("old"), "old content", &error));
  ASSERT_TRUE(rename_path(at("new"), at("old")));
  EXPECT_EQ(fs::file_size(at("old")), 3u);
  EXPECT_FALSE(fs::exists(at("new")));
  EXPECT_FALSE(rename_path(at("new"), at("old")));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(remove_file(at("old")));
  EXPECT_TRUE(remove_file(at("old")));  // gone already
  EXPECT_TRUE(sync_path(folder_.path()));
}

TEST_F(WindowsFiles, AFolderTakesTheOldOnesPlaceAndTheOldOneIsLeftAtStaging) {
  std::string error;
  fs::create_directory(at("staging"));
  ASSERT_TRUE(write_whole_file(at("staging\\a"), "new", &error));
  ASSERT_TRUE(put_in_place(at("staging"), at("target"), &error)) << error;  // nothing there
  EXPECT_TRUE(fs::exists(at("target\\a")));
  EXPECT_FALSE(fs::exists(at("staging")));

  fs::create_directory(at("staging"));
  ASSERT_TRUE(write_whole_file(at("staging\\b"), "newer", &error));
  ASSERT_TRUE(put_in_place(at("staging"), at("target"), &error)) << error;
  EXPECT_TRUE(fs::exists(at("target\\b")));
  EXPECT_TRUE(fs::exists(at("staging\\a")));  // the old one, for the caller to remove
  EXPECT_FALSE(fs::exists(at("staging.old")));
}

TEST_F(WindowsFiles, APrivateFolderIsFreshAndGoesWithWhatItHolds) {
  PrivateFolder inner, other;
  std::string error;
  ASSERT_TRUE(inner.create(folder_.path(), "x.", &error)) << error;
  ASSERT_TRUE(other.create(folder_.path(), "x.", &error)) << error;
  EXPECT_NE(inner.path(), other.path());
  ASSERT_TRUE(write_whole_file(inner.path() + "\\f", "f", &error));
  const std::string path = inner.path();
  inner.remove();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(other.create(at("none"), "x.", &error));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
