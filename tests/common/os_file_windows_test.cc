// The Windows file calls: the host's error numbers as the report's codes, and
// the refusals a Windows host (or Wine) makes, met through the text layer as
// the programs meet them.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/os_file.h"
#include "common/run_time_error.h"
#include "common/text_file.h"

namespace fs = std::filesystem;

namespace {

TEST(WindowsErrorCodes, AreTheHostsNumbersWithTheReportsFolds) {
  struct Case {
    DWORD error;
    std::uint16_t code;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},  {ERROR_PATH_NOT_FOUND, 3},     {ERROR_TOO_MANY_OPEN_FILES, 4},
      {ERROR_ACCESS_DENIED, 5},   {ERROR_INVALID_HANDLE, 6},     {ERROR_SHARING_VIOLATION, 5},
      {ERROR_WRITE_PROTECT, 150}, {ERROR_NOT_READY, 152},        {ERROR_GEN_FAILURE, 162},
      {ERROR_LOCK_VIOLATION, 33}, {ERROR_HANDLE_DISK_FULL, 101}, {ERROR_DISK_FULL, 101},
      {ERROR_NO_DATA, 232},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_code_for(static_cast<int>(c.error), true), c.code) << c.error;
  }
  for (int error = 19; error <= 31; ++error) {
    EXPECT_EQ(error_code_for(error, false), error + 131) << error;
  }
}

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("test_sets." + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // The code a statement on file would stop the run with.
  static std::uint16_t taken_code() {
    const std::uint16_t code = io_result;
    io_result = 0;
    return code;
  }

  TextFile file_{};

 private:
  fs::path folder_, previous_;
};

TEST_F(WindowsFiles, RefusalsCarryTheHostsCodes) {
  open_for_reading(file_, "absent.i01");
  EXPECT_EQ(taken_code(), 2);
  create_for_writing(file_, "missing\\tea.i01");
  EXPECT_EQ(taken_code(), 3);
  fs::create_directory("tea.o01");
  create_for_writing(file_, "tea.o01");
  EXPECT_EQ(taken_code(), 5);
  open_for_reading(file_, "tea.o01");
  EXPECT_EQ(taken_code(), 5);
}

// A file another program holds without sharing it: a sharing violation,
// reported as access denied.
TEST_F(WindowsFiles, AFileHeldWithoutSharingIsAccessDenied) {
  const HANDLE held = ::CreateFileA("tea.i01", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  create_for_writing(file_, "tea.i01");
  EXPECT_EQ(taken_code(), 5);
  open_for_reading(file_, "tea.i01");
  EXPECT_EQ(taken_code(), 5);
  ::CloseHandle(held);
}

// Bytes go out and come back as they are, CR LF and Ctrl-Z included, while a
// second handle reads the file being written, as answering ahead does.
TEST_F(WindowsFiles, BytesAreWrittenAndReadUntranslated) {
  const std::string bytes = "12 \r\n\n\r\x1A 3\r\n";
  create_for_writing(file_, "tea.i01");
  write_str(file_, bytes);
  flush_buffer(file_);
  ASSERT_EQ(taken_code(), 0);
  auto reader = std::make_unique<TextFile>();
  open_for_reading(*reader, "tea.i01");
  ASSERT_EQ(taken_code(), 0);
  EXPECT_TRUE(os_same_file("tea.i01", ".\\tea.i01"));
  EXPECT_FALSE(os_same_file("tea.i01", "tea.o01"));
  close_file(file_);
  close_file(*reader);
  ASSERT_EQ(taken_code(), 0);
  EXPECT_EQ(os_file_size("tea.i01"), bytes.size());
  OsHandle handle = 0;
  ASSERT_EQ(os_open_for_reading("tea.i01", handle), 0);
  EXPECT_TRUE(os_is_plain_file(handle));
  std::string back(64, '\0');
  std::size_t count = 0;
  ASSERT_EQ(os_read(handle, back.data(), back.size(), count), 0);
  back.resize(count);
  EXPECT_EQ(back, bytes);
  ASSERT_EQ(os_read(handle, back.data(), back.size(), count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(os_close(handle, false), 0);
}

}  // namespace
