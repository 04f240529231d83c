// A file read whole into memory in large blocks, for the tool's scans of
// test files: one pass over contiguous bytes, followed by NUL bytes that let
// a scan stop, and read a word at a time, without a bounds check. The buffer
// is kept and reused from file to file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class WholeFile {
 public:
  // The NUL bytes past the end of the bytes read.
  static constexpr std::size_t kPadding = 16;

  // Reads the file at path; on failure returns false, with errno the
  // system's and error "PATH: cannot be read: No such file or directory".
  bool read(const std::string& path, std::string* error);
  // The bytes read last, followed by kPadding NUL bytes.
  std::string_view bytes() const { return {buffer_.data(), size_}; }

 private:
  std::string buffer_;
  std::size_t size_ = 0;
};

// Whether path can be opened and read as a file; if not, error says so
// as WholeFile::read does.
bool can_read(const std::string& path, std::string* error);
