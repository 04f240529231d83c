// Comparing a file as it should be with one on disk, in pieces of a fixed
// size so that files of any size take little memory; a difference is found
// at its first differing byte and shown by line and column with the text of
// that line on both sides.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "testsets/inputs/line_ends.h"

struct FileDifference {
  // kUnreadable: there, but it cannot be opened; kNotAFile: a folder, a
  // FIFO or a device stands in the file's place (never read, so never
  // waited on).
  enum class Kind { kNone, kMissing, kUnreadable, kNotAFile, kDiffers, kShorter, kLonger };
  Kind kind = Kind::kNone;
  std::uint64_t line = 0;    // from 1
  std::uint64_t column = 0;  // from 1, in bytes
  // The two versions of that line without its LF, cut to a screen's
  // width around the column, bytes that do not print shown escaped.
  std::string expected_text;
  std::string found_text;
  // kMissing, kUnreadable: the system's error; kNotAFile: what stands there.
  std::string error;
};

// One reading of a found file, from its start.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Reads up to size bytes into buffer, fewer only at the end; -1 when the
  // reading fails, error() saying why.
  virtual std::int64_t read(char* buffer, std::size_t size) = 0;
  virtual std::string error() const = 0;
};

// A file found in a package, wherever it stands (on disk, inside an
// archive), read afresh from its start for each pass over it.
class FoundFile {
 public:
  virtual ~FoundFile() = default;
  // A reading from the start; nullptr when there is nothing to read, with
  // the kind and error of difference saying what stands in the file's place.
  virtual std::unique_ptr<ByteReader> open(FileDifference* difference) const = 0;
};

// The file at path on disk: only a plain file is read.
std::unique_ptr<FoundFile> file_on_disk(const std::string& path);

// Compares the file at expected (read with its CR LF pairs turned into LF
// when line_ends asks for it) with the found file.
FileDifference compare_files(const std::string& expected, LineEnds line_ends,
                             const FoundFile& found);
FileDifference compare_files(const std::string& expected, LineEnds line_ends,
                             const std::string& found);

// Compares the text expected with the found file.
FileDifference compare_with_text(const std::string& expected, const FoundFile& found);
FileDifference compare_with_text(const std::string& expected, const std::string& found);
