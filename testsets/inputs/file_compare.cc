#include "testsets/inputs/file_compare.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "testsets/host/file.h"

namespace {

constexpr std::size_t kPiece = 1 << 16;
// How much of a line is shown, and how much of it before the column when
// the column is further in.
constexpr std::size_t kShownWidth = 64;
constexpr std::size_t kShownBefore = 24;

// What stands where a file should, when it cannot be read as one; errno is
// the system's error of the opening.
FileDifference not_read(PathKind kind) {
  using Kind = FileDifference::Kind;
  FileDifference difference;
  switch (kind) {
    case PathKind::kMissing:
    case PathKind::kUnreadable:
      difference.kind = kind == PathKind::kMissing ? Kind::kMissing : Kind::kUnreadable;
      difference.error = system_message();
      break;
    case PathKind::kFolder:
    case PathKind::kFifo:
    case PathKind::kDevice:
    case PathKind::kPlainFile:
      difference.kind = Kind::kNotAFile;
      difference.error = kind == PathKind::kFolder ? "a folder"
                         : kind == PathKind::kFifo ? "a FIFO (named pipe)"
                                                   : "a device or socket";
      break;
  }
  return difference;
}

class DiskReader : public ByteReader {
 public:
  explicit DiskReader(File file) : file_(std::move(file)) {}
  std::int64_t read(char* buffer, std::size_t size) override {
    const ssize_t count = file_.read(buffer, size);
    if (count < 0) error_ = system_message();
    return count;
  }
  std::string error() const override { return error_; }

 private:
  File file_;
  std::string error_;
};

class DiskFile : public FoundFile {
 public:
  explicit DiskFile(std::string path) : path_(std::move(path)) {}
  // A plain file alone is opened: what else stands there is said instead.
  std::unique_ptr<ByteReader> open(FileDifference* difference) const override {
    PathKind kind = PathKind::kPlainFile;
    File file = File::open_plain_to_read(path_, &kind);
    if (!file.is_open()) {
      *difference = not_read(kind);
      return nullptr;
    }
    return std::make_unique<DiskReader>(std::move(file));
  }

 private:
  std::string path_;
};

// A file read in pieces, from a reader or from memory, with its CR LF pairs
// turned into LF on request.
class ByteSource {
 public:
  ByteSource(std::unique_ptr<ByteReader> reader, bool to_lf)
      : reader_(std::move(reader)), to_lf_(to_lf) {}
  explicit ByteSource(const std::string* text) : text_(text) {}

  // Why the reading failed, or empty.
  const std::string& failure() const { return failure_; }

  // Fills out with up to size bytes; fewer only at the end (or on a read
  // error, which ends the file where it stopped and is kept as failure).
  std::size_t fill(char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      if (position_ == end_ && !refill()) break;
      const std::size_t count = std::min(size - done, end_ - position_);
      std::memcpy(out + done, buffer_.get() + position_, count);
      position_ += count;
      done += count;
    }
    return done;
  }

 private:
  bool refill() {
    if (!buffer_) buffer_ = std::make_unique<char[]>(2 * kPiece + 1);
    position_ = 0;
    end_ = 0;
    if (text_ != nullptr) {
      end_ = std::min(kPiece, text_->size() - text_offset_);
      std::memcpy(buffer_.get(), text_->data() + text_offset_, end_);
      text_offset_ += end_;
      return end_ != 0;
    }
    if (!failure_.empty()) return false;
    char* const raw = to_lf_ ? buffer_.get() + kPiece + 1 : buffer_.get();
    const std::int64_t count = reader_->read(raw, kPiece);
    if (count < 0) failure_ = reader_->error();
    if (count <= 0) {
      end_ = to_lf_ ? converter_.finish(buffer_.get()) : 0;
      return end_ != 0;
    }
    end_ = to_lf_ ? converter_.convert(raw, static_cast<std::size_t>(count), buffer_.get())
                  : static_cast<std::size_t>(count);
    return true;
  }

  std::unique_ptr<ByteReader> reader_;
  const std::string* text_ = nullptr;
  std::size_t text_offset_ = 0;
  bool to_lf_ = false;
  LfConverter converter_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  std::string failure_;
};

// Opens one side of the comparison afresh.
struct ComparedSide {
  const std::string* text = nullptr;  // the side is this text, or
  const FoundFile* file = nullptr;    // this file
  bool to_lf = false;
  // nullptr with difference set when the file cannot be read.
  std::unique_ptr<ByteSource> open(FileDifference* difference) const {
    if (text != nullptr) return std::make_unique<ByteSource>(text);
    std::unique_ptr<ByteReader> reader = file->open(difference);
    if (reader == nullptr) return nullptr;
    return std::make_unique<ByteSource>(std::move(reader), to_lf);
  }
};

// Where two sources first differ: the offset, or the shorter length when
// one is a prefix of the other (kind says which).
struct FirstDifference {
  FileDifference::Kind kind = FileDifference::Kind::kNone;
  std::uint64_t offset = 0;
};

FirstDifference first_difference(ByteSource& expected, ByteSource& found) {
  std::vector<char> pieces(2 * kPiece);
  char* const a = pieces.data();
  char* const b = pieces.data() + kPiece;
  std::uint64_t offset = 0;
  for (;;) {
    const std::size_t size_a = expected.fill(a, kPiece);
    const std::size_t size_b = found.fill(b, kPiece);
    const std::size_t common = std::min(size_a, size_b);
    if (std::memcmp(a, b, common) != 0) {
      const std::size_t at = static_cast<std::size_t>(std::mismatch(a, a + common, b).first - a);
      return {FileDifference::Kind::kDiffers, offset + at};
    }
    if (size_a != size_b) {
      return {size_a > size_b ? FileDifference::Kind::kShorter : FileDifference::Kind::kLonger,
              offset + common};
    }
    if (size_a < kPiece) return {};
    offset += size_a;
  }
}

// The line (from 1) of the byte at offset and the offset its line starts at.
void locate(ByteSource& source, std::uint64_t offset, std::uint64_t* line,
            std::uint64_t* line_start) {
  auto piece = std::make_unique<char[]>(kPiece);
  *line = 1;
  *line_start = 0;
  std::uint64_t position = 0;
  while (position < offset) {
    const std::size_t size = source.fill(piece.get(), kPiece);
    if (size == 0) break;
    const std::size_t scanned =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, offset - position));
    for (std::size_t k = 0; k < scanned; ++k) {
      if (piece[k] == '\n') {
        ++*line;
        *line_start = position + k + 1;
      }
    }
    position += size;
  }
}

// The stretch of a line shown around a column: up to kShownWidth bytes,
// starting kShownBefore bytes before the column where it is further in, and
// whether the line goes on past either end.
struct LineWindow {
  std::string bytes;  // without the line's LF
  bool cut_before = false;
  bool cut_after = false;
};

std::uint64_t window_start(std::uint64_t column) {
  return column > kShownWidth - kShownBefore ? column - 1 - kShownBefore : 0;
}

// The window of the line starting at line_start around column. The bytes
// before the column are those of both files (the first difference is at the
// column), so on either side they hold no LF: the window is read from where
// it starts, whatever the line's length before it.
LineWindow window_at(ByteSource& source, std::uint64_t line_start, std::uint64_t column) {
  const std::uint64_t start = window_start(column);
  auto piece = std::make_unique<char[]>(kPiece);
  for (std::uint64_t left = line_start + start; left > 0;) {
    const std::size_t size =
        source.fill(piece.get(), static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece)));
    if (size == 0) break;
    left -= size;
  }
  LineWindow window;
  window.cut_before = start > 0;
  // One byte more than is shown tells whether the line goes on.
  const std::size_t size = source.fill(piece.get(), kShownWidth + 1);
  const char* const end = std::find(piece.get(), piece.get() + size, '\n');
  window.bytes.assign(piece.get(), static_cast<std::size_t>(end - piece.get()));
  window.cut_after = window.bytes.size() > kShownWidth;
  if (window.cut_after) window.bytes.resize(kShownWidth);
  // A CR before the LF stays: it is shown, as line ends may be what differs.
  return window;
}

// The shown form of a window, non-printing bytes escaped.
std::string shown(const LineWindow& window) {
  std::string text = window.cut_before ? "..." : "";
  for (const char byte : window.bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c < 0x20 || c >= 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 15];
    } else {
      text += static_cast<char>(c);
    }
  }
  if (window.cut_after) text += "...";
  return text;
}

// The found side read again from its start, for the window shown: a file
// that cannot be opened again by now shows nothing.
std::string shown_again(const ComparedSide& side, std::uint64_t line_start, std::uint64_t column) {
  FileDifference unused;
  const std::unique_ptr<ByteSource> source = side.open(&unused);
  return source == nullptr ? std::string() : shown(window_at(*source, line_start, column));
}

FileDifference compare(const ComparedSide& expected_side, const FoundFile& found) {
  FileDifference difference;
  const ComparedSide found_side{nullptr, &found, false};
  const auto found_source = found_side.open(&difference);
  if (found_source == nullptr) return difference;
  const auto expected_source = expected_side.open(&difference);
  assert(expected_source != nullptr);  // the set just made
  const FirstDifference first = first_difference(*expected_source, *found_source);
  if (!found_source->failure().empty()) {
    difference.kind = FileDifference::Kind::kUnreadable;
    difference.error = found_source->failure();
    return difference;
  }
  if (first.kind == FileDifference::Kind::kNone) return difference;
  difference.kind = first.kind;
  std::uint64_t line_start = 0;
  locate(*expected_side.open(&difference), first.offset, &difference.line, &line_start);
  difference.column = first.offset - line_start + 1;
  difference.expected_text = shown_again(expected_side, line_start, difference.column);
  difference.found_text = shown_again(found_side, line_start, difference.column);
  return difference;
}

}  // namespace

std::unique_ptr<FoundFile> file_on_disk(const std::string& path) {
  return std::make_unique<DiskFile>(path);
}

FileDifference compare_files(const std::string& expected, LineEnds line_ends,
                             const FoundFile& found) {
  const DiskFile made(expected);
  return compare({nullptr, &made, line_ends == LineEnds::kLf}, found);
}

FileDifference compare_files(const std::string& expected, LineEnds line_ends,
                             const std::string& found) {
  return compare_files(expected, line_ends, DiskFile(found));
}

FileDifference compare_with_text(const std::string& expected, const FoundFile& found) {
  return compare({&expected, nullptr, false}, found);
}

FileDifference compare_with_text(const std::string& expected, const std::string& found) {
  return compare_with_text(expected, DiskFile(found));
}
