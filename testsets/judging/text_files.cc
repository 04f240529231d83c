/*
 * Writes a string to a file in binary mode, so line ends stay as given on Windows too.
 */
#include "testsets/judging/text_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool write_text_file(const std::string& path, const std::string& text, std::string* error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose can change errno, so the write's error is kept first.
  const int saved = errno;
  if (std::fclose(file) != 0 || !written) {
    *error = path + ": cannot be written: " + std::strerror(written ? errno : saved);
    return false;
  }
  return true;
}
