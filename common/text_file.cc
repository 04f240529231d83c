#include "text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "run_time_error.h"

constinit thread_local std::uint16_t io_result = 0;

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
  file.published = nullptr;
  file.followed = nullptr;
  file.bytes_taken = 0;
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

// The number of bytes of a followed file written out past those taken,
// waiting until there are some; any number once the writer has finished.
std::size_t bytes_out_past(const TextFile& file) {
  const std::atomic<std::uint64_t>& state = file.followed->state;
  for (;;) {
    const std::uint64_t now = state.load(std::memory_order_acquire);
    if ((now & 1) != 0) return kFileBufferSize;
    const std::uint64_t out = now >> 1;
    if (out > file.bytes_taken) return static_cast<std::size_t>(out - file.bytes_taken);
    wait_for_change(state, now);
  }
}

void publish(FileExtent* extent, std::uint64_t change) {
  if (extent == nullptr) return;
  extent->state.fetch_add(change, std::memory_order_release);
  extent->state.notify_all();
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
  if (file.followed != nullptr) wanted = std::min(wanted, bytes_out_past(file));
  ssize_t count;
  do {
    count = ::read(file.handle, file.read_end, wanted);
  } while (count < 0 && errno == EINTR);
  if (count > 0) file.bytes_taken += static_cast<std::size_t>(count);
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
  publish(file.published, 1);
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
    // Nothing more will come out: a reader that follows reads what is there.
    publish(file.published, 1);
    file.published = nullptr;
    return;
  }
  publish(file.published, std::uint64_t{size} << 1);
}

void wait_for_change(const std::atomic<std::uint64_t>& value, std::uint64_t old) {
  // About a tenth of a millisecond of spinning, then sleep.
  constexpr int kSpins = 1 << 12;
  for (int spin = 0; spin < kSpins; ++spin) {
    if (value.load(std::memory_order_acquire) != old) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  value.wait(old, std::memory_order_acquire);
}

void publish_extent(TextFile& writer, FileExtent& extent) {
  extent.state.store(0, std::memory_order_relaxed);
  writer.published = &extent;
  // Written out in smaller parts, so that the reader need not wait long for
  // the next one, even in a file smaller than the buffer.
  writer.write_limit = writer.buffer + kPublishedPartSize;
}

void follow_extent(TextFile& reader, const FileExtent& extent) { reader.followed = &extent; }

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

namespace {

#if defined(__SSE2__)

// A window of 64 bytes that starts at the blank after a number: its numbers
// are found from masks of its digits and blanks, so that where one number
// starts never waits on the value of the one before.
constexpr int kWindowBytes = 64;
// Numbers taken from one window: twelve of up to four digits and their blanks
// always fit, so a long line of them takes a whole window at every step.
constexpr int kWindowNumbers = 12;
static_assert(kWindowNumbers % 4 == 0, "values are made four at a time");
// Bytes a window reads: a token's four bytes are loaded even at its end.
constexpr std::ptrdiff_t kWindowReach = kWindowBytes + 8;

// One bit per byte of the window that is a decimal digit: the bytes less
// '0' + 128, wrapping, lie below -128 + 10 exactly for the digits.
std::uint64_t digit_bytes(const __m128i (&bytes)[4]) {
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i shifted = _mm_sub_epi8(bytes[i], _mm_set1_epi8(static_cast<char>('0' + 128)));
    const __m128i digit = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 10)));
    mask |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(digit))} << (16 * i);
  }
  return mask;
}

std::uint64_t blank_bytes(const __m128i (&bytes)[4]) {
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i blank = _mm_cmpeq_epi8(bytes[i], _mm_set1_epi8(' '));
    mask |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(blank))} << (16 * i);
  }
  return mask;
}

// The digits of a token of one to four digits that starts the word, read as
// little-endian, moved to the top of it with zeros before them: byte j then
// holds the digit of 10^(3 - j). Any other length gives digits of no use, and
// no fault.
std::uint32_t short_token_digits(std::uint32_t word, int start, int end) {
  return (word - 0x30303030u) << ((8 * (start - end) + 24) & 31);
}

// The values of four tokens' digits (short_token_digits) side by side.
__m128i four_token_values(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  const __m128i words = _mm_set_epi32(static_cast<int>(d), static_cast<int>(c),
                                      static_cast<int>(b), static_cast<int>(a));
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights = _mm_set_epi16(1, 10, 100, 1000, 1, 10, 100, 1000);
  // Each word's two halves, weighted and summed: 1000 d0 + 100 d1, 10 d2 + d3.
  const __m128i first_two = _mm_madd_epi16(_mm_unpacklo_epi8(words, zero), weights);
  const __m128i last_two = _mm_madd_epi16(_mm_unpackhi_epi8(words, zero), weights);
  const __m128 low = _mm_castsi128_ps(first_two), high = _mm_castsi128_ps(last_two);
  return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))),
                       _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Takes the plain numbers at the start of the window at read_pos, at most
// kWindowNumbers, into values, and returns how many. A number is plain when
// it has one to four digits, blanks before it and a blank, CR or LF after it,
// all inside the window: exactly the numbers that read_int_before_eoln would
// give there. It stops before anything else (a tab, a prefix, a longer
// number, a number the window cuts), which the single reads then take.
int read_window(TextFile& file, std::uint32_t* values) {
  const char* const p = file.read_pos;
  if (file.read_end - p < kWindowReach || io_result != 0 || *p != ' ') return 0;
  __m128i bytes[4];
  for (int i = 0; i < 4; ++i) {
    bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
  }
  const std::uint64_t digit = digit_bytes(bytes);
  const std::uint64_t blank = blank_bytes(bytes);
  // Bit 63 stays set in both lists as they are used up, so a list is never
  // empty.
  constexpr std::uint64_t kLastByte = std::uint64_t{1} << 63;
  const std::uint64_t starts = (digit & ~(digit << 1)) | kLastByte;
  const std::uint64_t ends = (digit & ~(digit >> 1)) | kLastByte;
  // The plain numbers are those that end below stop. Up to the first byte
  // that is neither a digit nor a blank (the byte past the window if there
  // is none) every number is followed by a blank; the one just before that
  // byte is plain only if the byte is CR or LF. One of five digits or more
  // is no short number, and bit 63, which stands in for the lists' end, is
  // never taken for one.
  const int odd = std::countr_zero(~(digit | blank));
  const bool odd_is_line_break = p[odd] == '\r' || p[odd] == '\n';
  const std::uint64_t long_runs = digit & (digit >> 1) & (digit >> 2) & (digit >> 3) & (digit >> 4);
  const int stop = std::min({odd_is_line_break ? odd : odd - 1, kWindowBytes - 1,
                             std::countr_zero(long_runs)});
  // Every slot is filled, the ones past the plain numbers with values of no
  // use: the loop has no branch on the data.
  std::uint64_t next_start = starts, next_end = ends;
  std::uint32_t digits[kWindowNumbers];
  int last_end = 0;
#pragma GCC unroll 12
  for (int k = 0; k < kWindowNumbers; ++k) {
    const int start = __builtin_ctzll(next_start);
    last_end = __builtin_ctzll(next_end);
    next_start = (next_start & (next_start - 1)) | kLastByte;
    next_end = (next_end & (next_end - 1)) | kLastByte;
    std::uint32_t word;
    std::memcpy(&word, p + start, sizeof word);
    digits[k] = short_token_digits(word, start, last_end);
  }
  for (int k = 0; k < kWindowNumbers; k += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(values + k),
                     four_token_values(digits[k], digits[k + 1], digits[k + 2], digits[k + 3]));
  }
  if (last_end < stop) {
    file.read_pos = const_cast<char*>(p + last_end + 1);
    return kWindowNumbers;
  }
  // Fewer: the plain ones are the ends below stop.
  const std::uint64_t plain_ends = ends & ((std::uint64_t{1} << stop) - 1);
  if (plain_ends == 0) return 0;
  int taken = 0;
  for (std::uint64_t rest = plain_ends; rest != 0; rest &= rest - 1) ++taken;
  file.read_pos = const_cast<char*>(p + (63 - __builtin_clzll(plain_ends)) + 1);
  return taken;
}

#else

constexpr int kWindowNumbers = 1;
int read_window(TextFile&, std::uint32_t*) { return 0; }

#endif

}  // namespace

int read_ints_before_eoln(TextFile& file, std::uint32_t* values, int most) {
  int count = 0;
  while (count < most) {
    if (most - count >= kWindowNumbers) {
      const int taken = read_window(file, values + count);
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
