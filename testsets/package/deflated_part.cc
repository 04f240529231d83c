/*
 * Writes and reads back a small container: a 20-byte head followed by one raw deflate stream. The
 * writing side deflates a file's bytes into the deflater's room behind a gap left for the head,
 * then fills the gap and writes head and stream with one call. The reading side must be opened
 * first: it checks the head against the part's own length, then hands out the deflated bytes in
 * order while counting down what is left.
 */
#include "testsets/package/deflated_part.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "testsets/package/deflater.h"
#include "testsets/programs/program_files.h"
#include "testsets/sets/set_maker.h"

namespace {

// Exit status of a child whose test was made but could not be deflated.
constexpr int kDeflateFailed = 3;

// A part's head: the file's size, its CRC-32 and the deflated size, each
// little-endian.
constexpr std::size_t kHeadSize = 8 + 4 + 8;

// The lowest byte goes first whatever the machine's own byte order, so 0x0102 in 4 bytes becomes
// 02 01 00 00.
void put_word(char* at, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) at[k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

std::uint64_t word_at(const char* at, int bytes) {
  std::uint64_t value = 0;
  for (int k = bytes - 1; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(at[k]);
  return value;
}

bool deflate_with(Deflater& deflater, const std::string& path, std::string* error) {
  FileBytes file;
  if (!file.take(path)) {
    *error = path_error(path);
    return false;
  }
  const std::string_view bytes = file.bytes();
  const DeflatedBytes out = deflater.deflate(bytes, kHeadSize);
  // Asking for 0 bytes never reallocates, so this only fetches the start of the room deflate has
  // just filled; a larger request here could drop the deflated bytes.
  char* const part = deflater.room(0);
  put_word(part, bytes.size(), 8);
  put_word(part + 8, out.crc, 4);
  put_word(part + 12, out.deflated.size(), 8);
  return write_whole_file(path + std::string(kDeflatedSuffix),
                          {part, kHeadSize + out.deflated.size()}, error);
}

}  // namespace

bool deflate_beside(const std::string& path, std::string* error) {
  Deflater deflater;
  if (!deflater.ready()) {
    *error = path_error(path, ENOMEM);
    return false;
  }
  return deflate_with(deflater, path, error);
}

int make_package_test_as_child(const ChildWork& work) {
  const int status = make_test_as_child(work);
  if (status != 0 || !work.deflated) return status;
  Deflater deflater;  // one for both files
  for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
    const std::string path = program_file_name(work.program, work.test, kind);
    // Set beforehand for a deflater that is not ready, where deflate_with is not called to name an
    // error.
    std::string error = path_error(path, ENOMEM);
    if (!deflater.ready() || !deflate_with(deflater, path, &error)) {
      std::printf("%s\n", error.c_str());
      std::fflush(stdout);
      return kDeflateFailed;
    }
  }
  return 0;
}

bool DeflatedPart::open(const std::string& path, std::string* words) {
  file_ = File::open_to_read(path);
  char head[kHeadSize];
  if (!file_.is_open()) {
    *words = system_message();
    return false;
  }
  const ssize_t got = file_.read(head, kHeadSize);
  if (got < 0) {
    *words = system_message();
    return false;
  }
  if (got != static_cast<ssize_t>(kHeadSize)) {
    *words = "it is not whole";
    return false;
  }
  size_ = word_at(head, 8);
  crc_ = static_cast<std::uint32_t>(word_at(head + 8, 4));
  deflated_size_ = word_at(head + 12, 8);
  left_ = deflated_size_;
  // A part is the tool's own, written by its child; one cut short, or with
  // more after it, is no part.
  const long long whole = file_.plain_size();
  // A negative size is ruled out before the cast, which would turn it into a huge number. A head
  // that gives 100 deflated bytes needs a part of exactly 120.
  if (whole < 0 || static_cast<std::uint64_t>(whole) != kHeadSize + deflated_size_) {
    *words = "it is not whole";
    return false;
  }
  return true;
}

long long DeflatedPart::read(char* buffer, std::size_t count) {
  if (count > left_) count = static_cast<std::size_t>(left_);
  if (count == 0) return 0;
  const ssize_t got = file_.read(buffer, count);
  if (got < 0) return -1;
  // Only what was really read is taken off, so after a short read the next call goes on from
  // there.
  left_ -= static_cast<std::uint64_t>(got);
  return got;
}
