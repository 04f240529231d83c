#include "testsets/package/deflated_part.h"

#include <libdeflate.h>

#include <cassert>
#include <cstdio>
#include <cstring>
#include <memory>

#include "testsets/package/archive.h"
#include "testsets/programs/program_files.h"
#include "testsets/sets/set_maker.h"

namespace {

// Exit status of a child whose test was made but could not be deflated.
constexpr int kDeflateFailed = 3;

// A part's head: the file's size, its CRC-32 and the deflated size, each
// little-endian.
constexpr std::size_t kHeadSize = 8 + 4 + 8;

void put_word(char* at, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) at[k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

std::uint64_t word_at(const char* at, int bytes) {
  std::uint64_t value = 0;
  for (int k = bytes - 1; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(at[k]);
  return value;
}

using Compressor = std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>;

}  // namespace

bool deflate_beside(const std::string& path, std::string* error) {
  // Read and deflated into buffers of their own, never cleared first: a
  // page the bytes do not reach is never touched.
  File in = File::open_to_read(path);
  const long long size = in.is_open() ? in.plain_size() : -1;
  if (size < 0) {
    *error = path_error(path, in.is_open() ? EINVAL : errno);
    return false;
  }
  const auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size) + 1);
  const ssize_t got = in.read(bytes.get(), static_cast<std::size_t>(size) + 1);
  if (got != size) {
    // Short, or grown since: not the file as it was made.
    *error = path_error(path, got < 0 ? errno : EIO);
    return false;
  }
  const std::string part_path = path + std::string(kDeflatedSuffix);
  const Compressor compressor(libdeflate_alloc_compressor(kArchiveLevel),
                              &libdeflate_free_compressor);
  if (compressor == nullptr) {
    *error = path_error(part_path, ENOMEM);
    return false;
  }
  const auto length = static_cast<std::size_t>(size);
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), length);
  const auto part = std::make_unique_for_overwrite<char[]>(kHeadSize + bound);
  const std::size_t used = libdeflate_deflate_compress(compressor.get(), bytes.get(), length,
                                                       part.get() + kHeadSize, bound);
  assert(used != 0);  // the bound leaves room for the worst case
  put_word(part.get(), length, 8);
  put_word(part.get() + 8, libdeflate_crc32(0, bytes.get(), length), 4);
  put_word(part.get() + 12, used, 8);
  return write_whole_file(part_path, {part.get(), kHeadSize + used}, error);
}

int make_package_test_as_child(const ChildWork& work) {
  const int status = make_test_as_child(work);
  if (status != 0 || !work.deflated) return status;
  for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
    std::string error;
    if (!deflate_beside(program_file_name(work.program, work.test, kind), &error)) {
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
  left_ -= static_cast<std::uint64_t>(got);
  return got;
}
