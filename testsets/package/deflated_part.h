// A test's files deflated by the child that made them, as soon as they are
// made, for the archive of its package: each file's part stands beside it
// (FILE.deflated), holding its size, its CRC-32 and its deflated
// bytes, so that the archive, written as the tests come in, only copies the
// parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "testsets/host/child_process.h"
#include "testsets/host/file.h"

// What a file's part is named: the file's name and this.
constexpr std::string_view kDeflatedSuffix = ".deflated";

// Deflates the file at path whole into path + kDeflatedSuffix. False with
// error naming the path that failed and the system's words.
bool deflate_beside(const std::string& path, std::string* error);

// The task of every child that makes a test for a package: the test made
// (make_test_as_child), then, where the work asks for it, each of its two
// files deflated beside it. The tool's main serves a child started as a new
// process of the tool with it.
int make_package_test_as_child(const ChildWork& work);

// A part opened to be copied into an archive: the file's own size and CRC,
// and its deflated bytes, read from the part in order.
class DeflatedPart {
 public:
  // Opens the part at path and reads its head; false with words the
  // system's, or what is wrong with the part.
  bool open(const std::string& path, std::string* words);
  std::uint64_t size() const { return size_; }
  std::uint32_t crc() const { return crc_; }
  std::uint64_t deflated_size() const { return deflated_size_; }
  // Up to count of the deflated bytes not read yet; -1 when the read fails.
  long long read(char* buffer, std::size_t count);

 private:
  File file_;
  std::uint64_t size_ = 0;
  std::uint32_t crc_ = 0;
  std::uint64_t deflated_size_ = 0;
  std::uint64_t left_ = 0;
};
