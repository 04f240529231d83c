// A package's archive opened for reading with libzip: its entries' names,
// and each entry read in place as a found file, inflated piece by piece and
// never unpacked to disk. Only a plain file is opened as an archive, so a
// FIFO in its place never holds the reading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testsets/inputs/file_compare.h"

struct zip;

class ArchiveReader {
 public:
  ArchiveReader() = default;
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Opens the archive at path; false with error in words ("No such file or
  // directory", "Not a zip archive").
  bool open(const std::string& path, std::string* error);
  // The names of its file entries, in the archive's order (folders' own
  // entries, "data/", left out).
  std::vector<std::string> file_names() const;
  // The entry of that name; one the archive lacks reads as missing. The
  // reader must outlive it, and it is read on one thread at a time.
  std::unique_ptr<FoundFile> entry(const std::string& name) const;

 private:
  zip* archive_ = nullptr;
};
