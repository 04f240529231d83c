// Buffered text files: every byte the suite reads or writes goes through here.
// It fixes the number forms and CR LF line ends of the test files, the exact
// end-of-line tests the solvers use to find where an instance ends, and the
// pending I/O code that the check after each statement turns into a run-time
// error.
//
// Statements: a caller makes one or more operations on one file, then ends the
// statement with finish_write (after writes) or io_check (after reads). While
// an error is pending every operation returns at once without effect (reads
// give 0, tests give true), so the first failure of a statement decides the
// code.
#pragma once

#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string_view>

#include "common/file_extent.h"
#include "common/number_text.h"
#include "common/os_file.h"

enum class FileMode : std::uint8_t { kClosed, kInput, kOutput };

// What end_line writes: CR LF, as the programs write every file, or LF alone.
enum class LineEnd : std::uint8_t { kCrLf, kLf };

// Large enough that a random-graph line costs only a few system calls.
constexpr std::size_t kFileBufferSize = 1 << 18;
// The part of the buffer a file uses while it publishes its extent.
constexpr std::size_t kPublishedPartSize = 1 << 16;
// Room kept past the buffer, so that to_chars and the copies of
// put_small_number never need a bounds check of their own.
constexpr std::size_t kBufferSlack = 32;
// Longest token read_int looks at, and the longest file name.
constexpr std::size_t kMaxTokenLength = 255;
constexpr std::size_t kMaxNameLength = 255;

// The fields are the text layer's own: other modules use the operations
// below, and reserve_room and commit_room to put bytes in the buffer.
struct TextFile {
  char name[kMaxNameLength + 1];
  FileMode mode;
  OsHandle handle;
  bool at_end_of_file;  // input: the host has no bytes left after read_end
  // Output: written out at the end of every write statement (a terminal).
  bool write_out_each_statement;
  // Input: unread bytes are [read_pos, read_end). Empty in any other mode.
  char* read_pos;
  char* read_end;
  // Output: pending bytes are [buffer, write_pos), room up to write_limit.
  // Empty in any other mode, so the fast paths below fall to the checks.
  char* write_pos;
  char* write_limit;
  // Output: end_line's bytes, of which it keeps the first line_end_size
  // (both bytes are stored either way, the room for two being checked).
  char line_end[2];
  std::uint8_t line_end_size;
  // The one hook on the bytes written out so far, if the file is shared with
  // another thread (file_extent.h). Output: where each write-out is added,
  // and the end announced. Input: what the reader may take, the file's
  // writer still writing it; bytes_taken counts the bytes taken from the
  // host.
  FileExtent* extent;
  std::uint64_t bytes_taken;
  char buffer[kFileBufferSize + kBufferSlack];
};

// The pending error code, 0 when none. Each thread has its own, as each
// reads and writes files of its own.
extern constinit thread_local std::uint16_t io_result;

// The process's standard output, opened at start-up.
extern TextFile standard_output;
void open_standard_output();
// Writes standard output out; a failure becomes a run-time error unless one
// is already being reported.
void flush_standard_output();

// The line end of the files created for writing from now on (CR LF until
// set; standard output's stays CR LF). The programs never set it: it is for a
// tool that wants a test in LF, which then comes out in LF as it is written,
// the same bytes as the CR LF file with each pair made one LF, since every
// line break the plans and the solvers write is an end_line. Set before any
// file is created on another thread.
void set_created_line_end(LineEnd line_end);

// Opening and closing. Names longer than kMaxNameLength are cut there.
void create_for_writing(TextFile& file, std::string_view name);
void open_for_reading(TextFile& file, std::string_view name);
void close_file(TextFile& file);

// Whether an open file is a plain file of the host, not a device or a pipe.
bool is_plain_file(const TextFile& file);

// A file being written on one thread and read on another: the writer
// publishes each part it writes out to extent (and that it has finished, when
// the file is closed or a write fails), and a reader that follows extent
// waits for the bytes that are not out yet instead of taking the end of what
// is there for the end of the file. Set right after opening.
void publish_extent(TextFile& writer, FileExtent& extent);
void follow_extent(TextFile& reader, FileExtent& extent);

// Slow paths of the inline operations; they check mode and pending errors.
bool make_room(TextFile& file, std::size_t bytes);
void flush_buffer(TextFile& file);

// --- Room for whole statements ----------------------------------------------
//
// The one way for a writer outside this module to put bytes straight into a
// file's buffer: reserve_room gives where `bytes` bytes may be written, and
// commit_room keeps those up to end. The bytes written must be those of
// complete write statements, each as the ordinary operations and
// finish_write would write it. There is room only where that is the same as
// writing them one statement at a time: an output file with no code pending,
// not written out after each statement, with the bytes free in its buffer.
// Otherwise reserve_room gives nullptr, changes nothing, and the statements
// must be made the ordinary way.
inline char* reserve_room(TextFile& file, std::size_t bytes) {
  assert(bytes != 0);
  const bool room = static_cast<std::size_t>(file.write_limit - file.write_pos) >= bytes &&
                    !file.write_out_each_statement && io_result == 0;
  return room ? file.write_pos : nullptr;
}

inline void commit_room(TextFile& file, char* end) {
  assert(end >= file.write_pos && end <= file.write_limit);
  file.write_pos = end;
}

// --- Writing ---------------------------------------------------------------

inline void write_char(TextFile& file, char c) {
  if (file.write_limit - file.write_pos < 1 && !make_room(file, 1)) return;
  *file.write_pos++ = c;
}

void write_str(TextFile& file, std::string_view text);

// v in shortest decimal form, with a leading "-" when negative.
inline void write_int(TextFile& file, std::int32_t v) {
  constexpr std::ptrdiff_t kLongestInt = 11;  // "-2147483648"
  if (file.write_limit - file.write_pos < kLongestInt &&
      !make_room(file, kLongestInt)) {
    return;
  }
  if (static_cast<std::uint32_t>(v) < kSmallNumberLimit) {
    file.write_pos = put_small_number(file.write_pos, static_cast<std::uint32_t>(v));
    return;
  }
  file.write_pos = std::to_chars(file.write_pos, file.write_pos + kLongestInt, v).ptr;
}

// Writes each of values[0] ... values[count - 1] followed by a blank, each
// number and its blank one write statement (as finish_write ends it, with
// where as its place). While the buffer has room, runs of small numbers are
// copied from their texts without a check each.
void write_ints_with_blanks(TextFile& file, const std::uint16_t* values, std::size_t count,
                            std::source_location where = std::source_location::current());

inline void end_line(TextFile& file) {
  if (file.write_limit - file.write_pos < 2 && !make_room(file, 2)) return;
  file.write_pos[0] = file.line_end[0];
  file.write_pos[1] = file.line_end[1];
  file.write_pos += file.line_end_size;
}

// The I/O check: turns a pending code into a run-time error.
void io_check_failed(std::source_location where);
inline void io_check(
    std::source_location where = std::source_location::current()) {
  if (io_result != 0) io_check_failed(where);
}

// Ends a write statement: the write-end step (a terminal is written out at
// once), then the I/O check.
inline void finish_write(
    TextFile& file,
    std::source_location where = std::source_location::current()) {
  if (file.write_out_each_statement) flush_buffer(file);
  io_check(where);
}

// --- Reading ---------------------------------------------------------------

// One unsigned number: blanks and line breaks are skipped, then a token of up
// to 255 characters is taken; it may start with "+" and a base prefix ("$" 16,
// "%" 2, "&" 8) and must fit in 32 bits. Anything else, including "-" and a
// missing number at the end of the file, sets code 106 and gives 0.
inline std::uint32_t read_int(TextFile& file);

// True when the next byte is CR or LF or no bytes are left; consumes nothing.
bool at_eoln(TextFile& file);

// Consumes spaces and tabs, then is true at CR, LF, Ctrl-Z or the end.
inline bool seek_eoln(TextFile& file);

// Consumes the rest of the line and its line break (CR, LF or CR LF).
void finish_line(TextFile& file);

// Input: how many bytes of the file come before the next unread one, for a
// report of where reading stopped.
std::uint64_t read_offset(const TextFile& file);

// seek_eoln, and where that is false read_int: false at the end of the line
// (with nothing read), else true with the number in value.
inline bool read_int_before_eoln(TextFile& file, std::uint32_t& value);

// Up to most calls of read_int_before_eoln, into values[0] ...: how many gave
// a number before the line ended. Stops after a call that sets a code. Long
// lines of short numbers are read many numbers at a time.
int read_ints_before_eoln(TextFile& file, std::uint32_t* values, int most);

// --- Fast paths ------------------------------------------------------------
//
// The solvers read hundreds of megabytes of short decimal numbers. While the
// buffer holds a whole token's worth of bytes, the common cases are decided
// here without a call; everything else (prefixes, long tokens, errors, the
// buffer's end) goes to the general routines, which start over from the same
// position.

std::uint32_t read_int_general(TextFile& file);
bool seek_eoln_general(TextFile& file);

inline std::uint32_t read_int(TextFile& file) {
  const char* p = file.read_pos;
  const char* const end = file.read_end;
  while (p < end && is_blank_or_line_break(*p)) ++p;
  // Up to seven digits and the byte that must end the token. A lone digit,
  // as most of the sequences are made of, is taken before the word.
  if (end - p > 8 && io_result == 0) {
    const auto first = static_cast<unsigned>(*p - '0');
    if (first < 10 && is_blank_or_line_break(p[1])) {
      file.read_pos = const_cast<char*>(p + 1);
      return first;
    }
    const LeadingDigits digits = leading_digits(p);  // end - p > 8: eight bytes readable
    if (is_blank_or_line_break(digits.next)) {
      file.read_pos = const_cast<char*>(p + digits.count);
      return digits.value;
    }
  }
  return read_int_general(file);
}

inline bool seek_eoln(TextFile& file) {
  char* p = file.read_pos;
  while (p < file.read_end && (*p == ' ' || *p == '\t')) ++p;
  if (p < file.read_end && io_result == 0) {
    file.read_pos = p;
    return *p == '\r' || *p == '\n' || *p == 0x1A;
  }
  return seek_eoln_general(file);
}

// Inside a line of numbers the next one is usually one blank away: one word
// loaded after the blank decides both calls, so that finding where a number
// ends does not wait on loading the bytes after it again.
inline bool read_int_before_eoln(TextFile& file, std::uint32_t& value) {
  const char* const p = file.read_pos;
  if (file.read_end - p > 8 && io_result == 0 && *p == ' ') {
    const auto lone = static_cast<unsigned>(p[1] - '0');
    if (lone < 10 && is_blank_or_line_break(p[2])) {
      file.read_pos = const_cast<char*>(p + 2);
      value = lone;
      return true;
    }
    const LeadingDigits digits = leading_digits(p + 1);
    if (is_blank_or_line_break(digits.next)) {
      file.read_pos = const_cast<char*>(p + 1 + digits.count);
      value = digits.value;
      return true;
    }
  }
  if (seek_eoln(file)) return false;
  value = read_int(file);
  return true;
}
