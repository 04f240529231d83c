// A zip archive written front to back as its entries come, each entry's
// header and deflated bytes at once, so that the archive grows (and goes on
// its way to the disk) while the rest is still being made; the listing at
// its end names the entries in the order the caller gives, whatever order
// their bytes came in. Sizes past what the plain fields hold take the
// format's 64-bit records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testsets/host/file.h"

// An entry's time as the two words a zip entry holds.
struct ZipTime {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};

// What an entry's header says of it: its name in the archive, the file's own
// size and CRC-32, and where the listing names it (0, 1, ... in the order a
// reader lists the entries).
struct ZipEntryHead {
  std::string name;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  std::size_t listed_at = 0;
};

class ZipWriter {
 public:
  // Writes into the open file, from its start; every entry a plain file
  // readable by all, of the time given. Its data is started on its way to
  // the disk as it goes where start_syncs is set (File::start_sync).
  ZipWriter(File file, ZipTime time, bool start_syncs);

  // Writes the entry: its header, then its deflated bytes. False with errno
  // set where the write fails.
  bool add(const ZipEntryHead& head, std::string_view deflated);
  // Writes the listing of every entry added, each at its place listed_at
  // (the places 0 to count - 1, each once), and closes the file. False with
  // errno set.
  bool finish();

 private:
  struct Listed {
    ZipEntryHead head;
    std::uint64_t deflated_size;
    std::uint64_t offset;  // of its header
  };

  std::uint64_t offset() const;  // of the next byte
  bool put(std::string_view bytes);
  bool flush();
  bool write_out(std::string_view bytes);
  void put_listing_record(const Listed& entry);
  void put_end_records(std::uint64_t listing_offset, std::uint64_t listing_size);

  File file_;
  ZipTime time_;
  bool start_syncs_;
  std::string pending_;         // headers and small entries, written in large blocks
  std::uint64_t written_ = 0;   // bytes in the file
  std::uint64_t unsynced_ = 0;  // bytes written since the last sync started
  std::vector<Listed> listed_;
};
