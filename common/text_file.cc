#include "common/text_file.h"

#include <algorithm>
#include <cstring>

#include "common/number_window.h"
#include "common/run_time_error.h"

constinit thread_local std::uint16_t io_result = 0;

TextFile standard_output;

namespace {

LineEnd created_line_end = LineEnd::kCrLf;

constexpr char kCtrlZ = 0x1A;

// Records code unless one is pending already; 0 records nothing.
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
  file.extent = nullptr;
  file.bytes_taken = 0;
}

void open_output_windows(TextFile& file, LineEnd line_end) {
  file.mode = FileMode::kOutput;
  const bool lf = line_end == LineEnd::kLf;
  file.line_end[0] = lf ? '\n' : '\r';
  file.line_end[1] = '\n';
  file.line_end_size = lf ? 1 : 2;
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
  std::size_t wanted = kFileBufferSize - kept;
  if (file.extent != nullptr) wanted = bytes_out_past(*file.extent, file.bytes_taken, wanted);
  std::size_t count = 0;
  const std::uint16_t code = os_read(file.handle, file.read_end, wanted, count);
  if (code != 0 || count == 0) {
    set_error(code);
    file.at_end_of_file = true;
    return false;
  }
  file.bytes_taken += count;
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

// Assigns name to the file, closing it first if it is open (with no check:
// the file is given up), and leaves it closed.
void assign(TextFile& file, std::string_view name) {
  if (file.mode != FileMode::kClosed) os_close(file.handle, false);
  set_name(file, name);
  file.mode = FileMode::kClosed;
  clear_windows(file);
}

}  // namespace


void open_standard_output() {
  set_name(standard_output, "");
  standard_output.handle = os_standard_output();
  standard_output.write_out_each_statement = os_is_terminal(standard_output.handle);
  open_output_windows(standard_output, LineEnd::kCrLf);
}

void flush_standard_output() { flush_buffer(standard_output); }

namespace {

// Opens name for mode (kInput or kOutput), the file given up first if it is
// open.
void open_file(TextFile& file, std::string_view name, FileMode mode) {
  if (io_result != 0) return;
  assign(file, name);
  const bool writing = mode == FileMode::kOutput;
  OsHandle handle = 0;
  const std::uint16_t code = writing ? os_create_for_writing(file.name, handle)
                                     : os_open_for_reading(file.name, handle);
  if (code != 0) {
    set_error(code);
    return;
  }
  file.handle = handle;
  file.at_end_of_file = false;
  file.write_out_each_statement = writing && os_is_terminal(handle);
  if (writing) {
    open_output_windows(file, created_line_end);
  } else {
    file.mode = FileMode::kInput;
  }
}

}  // namespace

void set_created_line_end(LineEnd line_end) { created_line_end = line_end; }

void create_for_writing(TextFile& file, std::string_view name) {
  open_file(file, name, FileMode::kOutput);
}

void open_for_reading(TextFile& file, std::string_view name) {
  open_file(file, name, FileMode::kInput);
}

bool is_plain_file(const TextFile& file) {
  return file.mode != FileMode::kClosed && os_is_plain_file(file.handle);
}

void close_file(TextFile& file) {
  if (io_result != 0) return;
  if (file.mode == FileMode::kClosed) {
    set_error(closed_file_code(file));
    return;
  }
  const bool writing = file.mode == FileMode::kOutput;
  if (writing) flush_buffer(file);
  set_error(os_close(file.handle, writing));
  if (writing && file.extent != nullptr) finish_written_out(*file.extent);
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
  if (const std::uint16_t code = os_write(file.handle, file.buffer, size); code != 0) {
    set_error(code);
    // Nothing more will come out: a reader that follows reads what is there.
    if (file.extent != nullptr) finish_written_out(*file.extent);
    file.extent = nullptr;
    return;
  }
  if (file.extent != nullptr) add_written_out(*file.extent, size);
}

void publish_extent(TextFile& writer, FileExtent& extent) {
  extent.state.store(0, std::memory_order_relaxed);
  assert(writer.mode == FileMode::kOutput && writer.write_pos == writer.buffer);
  writer.extent = &extent;
  // Written out in smaller parts, so that the reader need not wait long for
  // the next one, even in a file smaller than the buffer.
  writer.write_limit = writer.buffer + kPublishedPartSize;
}

void follow_extent(TextFile& reader, FileExtent& extent) {
  assert(reader.mode == FileMode::kInput && reader.bytes_taken == 0);
  reader.extent = &extent;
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
  // A small number and its blank take at most five bytes (its four text
  // bytes are copied whole); the room is asked for a run at a time.
  constexpr std::size_t kMostBytes = kSmallNumberCopy + 1;
  constexpr std::size_t kRun = 64;
  std::size_t k = 0;
  while (k < count) {
    const std::size_t stop = std::min(count, k + kRun);
    if (char* const room = reserve_room(file, kMostBytes * (stop - k))) {
      char* p = room;
      for (; k < stop && values[k] < kSmallNumberLimit; ++k) {
        p = put_small_number(p, values[k]);
        *p++ = ' ';
      }
      commit_room(file, p);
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
  std::uint32_t converted = 0;
  if (!convert_token(start, p, converted)) set_error(kInvalidNumericFormat);
  return converted;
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

std::uint64_t read_offset(const TextFile& file) {
  return file.bytes_taken - static_cast<std::uint64_t>(file.read_end - file.read_pos);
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

int read_ints_before_eoln(TextFile& file, std::uint32_t* values, int most) {
  int count = 0;
  while (count < most) {
    const char* const p = file.read_pos;
    if (most - count >= kWindowNumbers && file.read_end - p >= kWindowReach && io_result == 0 &&
        *p == ' ') {
      std::size_t used = 0;
      const int taken = read_window(p, values + count, used);
      file.read_pos += used;
      count += taken;
      if (taken == kWindowNumbers) continue;
    }
    if (count == most) break;
    if (!read_int_before_eoln(file, values[count])) break;
    ++count;
    if (io_result != 0) break;
  }
  return count;
}
