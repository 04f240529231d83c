// How much of a file being written on one thread is out, for a reader on
// another thread that follows the file while it grows (answer_ahead.*): the
// writer adds each part it writes out and finally says it has finished; the
// reader waits for bytes that are not out yet instead of taking the end of
// what is there for the end of the file.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The bytes written out so far, times two, plus one once the writer has
// finished with the file.
struct FileExtent {
  std::atomic<std::uint64_t> state{0};
};

// Waits until value is no longer old: it spins a while first, as the other
// thread is usually about to change it and waking a sleeping thread takes
// longer than that.
void wait_for_change(const std::atomic<std::uint64_t>& value, std::uint64_t old);

// The writer's side: bytes more are out; the writer has finished (no more
// bytes will come, whether the file was closed or a write failed).
void add_written_out(FileExtent& extent, std::size_t bytes);
void finish_written_out(FileExtent& extent);

// The reader's side, which has taken `taken` bytes: how many more it may
// take, waiting until there are some; `most` once the writer has finished.
std::size_t bytes_out_past(const FileExtent& extent, std::uint64_t taken, std::size_t most);
