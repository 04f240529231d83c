#include "text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "run_time_error.h"

std::uint16_t io_result = 0;

namespace {

constexpr auto make_small_number_texts() {
  std::array<SmallNumberText, kSmallNumberLimit> texts{};
  for (std::int32_t v = 0; v < kSmallNumberLimit; ++v) {
    char reversed[4];
    std::uint8_t length = 0;
    for (std::int32_t rest = v; length == 0 || rest != 0; rest /= 10) {
      reversed[length++] = static_cast<char>('0' + rest % 10);
    }
    for (std::uint8_t k = 0; k < length; ++k) texts[v].digits[k] = reversed[length - 1 - k];
    texts[v].length = length;
  }
  return texts;
}

}  // namespace

constexpr std::array<SmallNumberText, kSmallNumberLimit> kSmallNumberTexts =
    make_small_number_texts();
TextFile standard_output;

namespace {

constexpr char kCtrlZ = 0x1A;

void set_error(std::uint16_t code) {
  if (io_result == 0) io_result = code;
}

void set_name(TextFile& file, std::string_view name) {
  const std::size_t length = std::min(name.size(), kMaxNameLength);
  std::memcpy(file.name, name.data(), length);
  file.name[length] = '\0';
}

void clear_windows(TextFile& file) {
  file.read_pos = file.read_end = file.buffer;
  file.write_pos = file.write_limit = file.buffer;
}

void open_output_windows(TextFile& file) {
  file.mode = FileMode::kOutput;
  file.read_pos = file.read_end = file.buffer;
  file.write_pos = file.buffer;
  file.write_limit = file.buffer + kFileBufferSize;
}

// The code for an operation the file's mode does not allow.
std::uint16_t closed_file_code(const TextFile& file) {
  return file.name[0] == '\0' ? kFileNotAssigned : kFileNotOpen;
}

// True when a read may go ahead; otherwise records why not.
bool readable(TextFile& file) {
  if (io_result != 0) return false;
  if (file.mode == FileMode::kInput) return true;
  set_error(file.mode == FileMode::kOutput ? kFileNotOpenForInput
                                           : closed_file_code(file));
  return false;
}

// Reads more bytes after the unread ones, keeping them; false when none came.
bool read_more(TextFile& file) {
  if (file.at_end_of_file) return false;
  const std::size_t kept = static_cast<std::size_t>(file.read_end - file.read_pos);
  if (kept == kFileBufferSize) return true;  // full already
  if (kept != 0 && file.read_pos != file.buffer) {
    std::memmove(file.buffer, file.read_pos, kept);
  }
  file.read_pos = file.buffer;
  file.read_end = file.buffer + kept;
  ssize_t count;
  do {
    count = ::read(file.handle, file.read_end, kFileBufferSize - kept);
  } while (count < 0 && errno == EINTR);
  if (count <= 0) {
    if (count < 0) set_error(error_code_for(errno, false));
    file.at_end_of_file = true;
    return false;
  }
  file.read_end += count;
  return true;
}

// Makes at least `bytes` unread bytes contiguous in the buffer, or all that
// are left before the end of the file.
void look_ahead(TextFile& file, std::size_t bytes) {
  while (static_cast<std::size_t>(file.read_end - file.read_pos) < bytes &&
         read_more(file)) {
  }
}

// The next byte without consuming it, or -1 when none is left.
int peek_byte(TextFile& file) {
  if (file.read_pos == file.read_end && !read_more(file)) return -1;
  return static_cast<unsigned char>(*file.read_pos);
}

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Converts a whole token: "+", a base prefix, then digits of that base.
std::uint32_t convert_token(const char* begin, const char* end) {
  const char* p = begin;
  if (p < end && *p == '+') ++p;
  int base = 10;
  if (p < end) {
    if (*p == '$') base = 16;
    if (*p == '%') base = 2;
    if (*p == '&') base = 8;
    if (base != 10) ++p;
  }
  if (p == end) {
    set_error(kInvalidNumericFormat);
    return 0;
  }
  std::uint64_t value = 0;
  for (; p < end; ++p) {
    const int digit = digit_value(*p);
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (digit >= base || value > 0xFFFFFFFFu) {
      set_error(kInvalidNumericFormat);
      return 0;
    }
  }
  return static_cast<std::uint32_t>(value);
}

// The host's write, retried after interruptions and short writes.
bool write_fully(int handle, const char* data, std::size_t size) {
  while (size != 0) {
    const ssize_t count = ::write(handle, data, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = ENOSPC;
      return false;
    }
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

void open_standard_output() {
  // A reader that went away shows up as a failed write, reported like any
  // other, instead of a signal that would end the run without a word.
  std::signal(SIGPIPE, SIG_IGN);
  set_name(standard_output, "");
  standard_output.handle = STDOUT_FILENO;
  standard_output.flush_hook = ::isatty(STDOUT_FILENO) == 1;
  open_output_windows(standard_output);
}

void flush_standard_output() { flush_buffer(standard_output); }

void create_for_writing(TextFile& file, std::string_view name) {
  if (io_result != 0) return;
  if (file.mode != FileMode::kClosed) ::close(file.handle);
  set_name(file, name);
  file.mode = FileMode::kClosed;
  clear_windows(file);
  const int handle =
      ::open(file.name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (handle < 0) {
    set_error(error_code_for(errno, true));
    return;
  }
  file.handle = handle;
  file.at_end_of_file = false;
  file.flush_hook = ::isatty(handle) == 1;
  open_output_windows(file);
}

void open_for_reading(TextFile& file, std::string_view name) {
  if (io_result != 0) return;
  if (file.mode != FileMode::kClosed) ::close(file.handle);
  set_name(file, name);
  file.mode = FileMode::kClosed;
  clear_windows(file);
  const int handle = ::open(file.name, O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    set_error(error_code_for(errno, false));
    return;
  }
  file.handle = handle;
  file.mode = FileMode::kInput;
  file.at_end_of_file = false;
  file.flush_hook = false;
}

void close_file(TextFile& file) {
  if (io_result != 0) return;
  if (file.mode == FileMode::kClosed) {
    set_error(closed_file_code(file));
    return;
  }
  const bool writing = file.mode == FileMode::kOutput;
  if (writing) flush_buffer(file);
  if (::close(file.handle) != 0) set_error(error_code_for(errno, writing));
  file.mode = FileMode::kClosed;
  clear_windows(file);
}

bool make_room(TextFile& file, std::size_t bytes) {
  if (io_result != 0) return false;
  if (file.mode != FileMode::kOutput) {
    set_error(file.mode == FileMode::kInput ? kFileNotOpenForOutput
                                            : closed_file_code(file));
    return false;
  }
  flush_buffer(file);
  return io_result == 0 &&
         static_cast<std::size_t>(file.write_limit - file.write_pos) >= bytes;
}

void flush_buffer(TextFile& file) {
  if (file.mode != FileMode::kOutput || file.write_pos == file.buffer) return;
  const std::size_t size = static_cast<std::size_t>(file.write_pos - file.buffer);
  // What could not be written is dropped either way: the run stops at the
  // statement's check.
  file.write_pos = file.buffer;
  if (!write_fully(file.handle, file.buffer, size)) {
    set_error(error_code_for(errno, true));
  }
}

void write_str(TextFile& file, std::string_view text) {
  while (!text.empty()) {
    if (file.write_pos == file.write_limit && !make_room(file, 1)) return;
    const std::size_t room =
        static_cast<std::size_t>(file.write_limit - file.write_pos);
    const std::size_t part = std::min(room, text.size());
    std::memcpy(file.write_pos, text.data(), part);
    file.write_pos += part;
    text.remove_prefix(part);
  }
}

void write_ints_with_blanks(TextFile& file, const std::uint16_t* values, std::size_t count,
                            std::source_location where) {
  // A small number and its blank take at most five bytes; its four text
  // bytes are copied whole.
  constexpr std::size_t kMostBytes = 5;
  std::size_t k = 0;
  while (k < count) {
    const bool plain = file.mode == FileMode::kOutput && !file.flush_hook && io_result == 0;
    const std::size_t room =
        plain ? static_cast<std::size_t>(file.write_limit - file.write_pos) / kMostBytes : 0;
    if (room != 0) {
      const std::size_t stop = std::min(count, k + room);
      char* p = file.write_pos;
      for (; k < stop && values[k] < kSmallNumberLimit; ++k) {
        p = put_small_number(p, values[k]);
        *p++ = ' ';
      }
      file.write_pos = p;
      if (k == stop) continue;
    }
    // No room, a large number, or a file that is not plain: one statement
    // the ordinary way, which makes room or sets the error.
    write_int(file, values[k]);
    write_char(file, ' ');
    finish_write(file, where);
    ++k;
  }
}

void io_check_failed(std::source_location where) {
  const std::uint16_t code = io_result;
  io_result = 0;
  RunTimeError(code, where);
}

std::uint32_t read_int_general(TextFile& file) {
  if (!readable(file)) return 0;
  for (;;) {
    char* p = file.read_pos;
    while (p < file.read_end && is_blank_or_line_break(*p)) ++p;
    file.read_pos = p;
    if (p < file.read_end) break;
    if (!read_more(file)) {
      set_error(kInvalidNumericFormat);  // nothing left: the number is missing
      return 0;
    }
  }
  look_ahead(file, kMaxTokenLength);
  if (io_result != 0) return 0;
  const char* start = file.read_pos;
  const char* limit =
      start + std::min<std::size_t>(kMaxTokenLength,
                                    static_cast<std::size_t>(file.read_end - start));
  // Plain decimal digits are converted while the token is scanned; anything
  // else goes through the general conversion.
  const char* p = start;
  std::uint64_t value = 0;
  while (p < limit && *p >= '0' && *p <= '9' && value <= 0xFFFFFFFFu) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
    ++p;
  }
  if (value <= 0xFFFFFFFFu && (p == limit || is_blank_or_line_break(*p))) {
    file.read_pos = const_cast<char*>(p);
    return static_cast<std::uint32_t>(value);
  }
  while (p < limit && !is_blank_or_line_break(*p)) ++p;
  file.read_pos = const_cast<char*>(p);
  return convert_token(start, p);
}

bool at_eoln(TextFile& file) {
  if (!readable(file)) return true;
  const int next = peek_byte(file);
  return next < 0 || next == '\r' || next == '\n';
}

bool seek_eoln_general(TextFile& file) {
  if (!readable(file)) return true;
  for (;;) {
    char* p = file.read_pos;
    while (p < file.read_end && (*p == ' ' || *p == '\t')) ++p;
    file.read_pos = p;
    if (p < file.read_end) return *p == '\r' || *p == '\n' || *p == kCtrlZ;
    if (!read_more(file)) return true;
  }
}

void finish_line(TextFile& file) {
  if (!readable(file)) return;
  for (;;) {
    char* p = file.read_pos;
    const std::size_t size = static_cast<std::size_t>(file.read_end - p);
    char* line_feed = static_cast<char*>(std::memchr(p, '\n', size));
    const std::size_t before = line_feed ? static_cast<std::size_t>(line_feed - p) : size;
    char* carriage_return = static_cast<char*>(std::memchr(p, '\r', before));
    if (carriage_return != nullptr) {
      file.read_pos = carriage_return + 1;
      if (peek_byte(file) == '\n') ++file.read_pos;
      return;
    }
    if (line_feed != nullptr) {
      file.read_pos = line_feed + 1;
      return;
    }
    file.read_pos = file.read_end;
    if (!read_more(file)) return;
  }
}
