#include "testsets/package/zip_writer.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kListingRecord = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kEnd64Record = 0x06064b50;
constexpr std::uint32_t kEnd64Locator = 0x07064b50;
constexpr std::uint16_t kZip64Field = 0x0001;
constexpr std::uint16_t kDeflated = 8;
// What reading an entry takes: deflate (2.0), or the 64-bit fields (4.5).
constexpr std::uint16_t kPlainVersion = 20;
constexpr std::uint16_t kZip64Version = 45;
// Made on a Unix system (its high byte), to version 6.3 of the format.
constexpr std::uint16_t kMadeBy = (3 << 8) | 63;
// The name's bytes are UTF-8 (general-purpose bit 11).
constexpr std::uint16_t kUtf8Name = 1 << 11;
// Every entry a plain file readable by all (its Unix mode, high half).
constexpr std::uint32_t kEntryAttributes = 0100644u << 16;
// A field that does not hold its value says so with its largest value, and
// the value goes in the 64-bit field instead.
constexpr std::uint32_t kFull32 = 0xFFFFFFFF;
constexpr std::uint16_t kFull16 = 0xFFFF;
// A write past this goes straight to the file, not through pending_.
constexpr std::size_t kLargeWrite = 64 * 1024;
constexpr std::size_t kBlock = 1024 * 1024;
// The archive's data is started on its way to the disk every this much.
constexpr std::uint64_t kSyncStep = 8 * 1024 * 1024;

void put_le(std::string& out, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}
void put16(std::string& out, std::uint64_t value) {
  assert(value <= 0xFFFF);  // must fit in two bytes
  put_le(out, value, 2);
}
void put32(std::string& out, std::uint64_t value) {
  assert(value <= 0xFFFFFFFF);  // must fit in four bytes
  put_le(out, value, 4);
}
void put64(std::string& out, std::uint64_t value) { put_le(out, value, 8); }

bool fits32(std::uint64_t value) { return value < kFull32; }

std::uint16_t name_flags(std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? 0 : kUtf8Name;
}

}  // namespace

ZipWriter::ZipWriter(File file, ZipTime time, bool start_syncs)
    : file_(std::move(file)), time_(time), start_syncs_(start_syncs) {}

std::uint64_t ZipWriter::offset() const { return written_ + pending_.size(); }

bool ZipWriter::add(const ZipEntryHead& head, std::string_view deflated) {
  assert(head.name.size() <= 0xFFFF);
  listed_.push_back({head, deflated.size(), offset()});
  // Both sizes are known before the header: a reader finds them there, and
  // the 64-bit field holds both where either is too large for its own.
  const bool large = !fits32(head.size) || !fits32(deflated.size());
  std::string& out = pending_;
  put32(out, kLocalHeader);
  put16(out, large ? kZip64Version : kPlainVersion);
  put16(out, name_flags(head.name));
  put16(out, kDeflated);
  put16(out, time_.time);
  put16(out, time_.date);
  put32(out, head.crc);
  put32(out, large ? kFull32 : deflated.size());
  put32(out, large ? kFull32 : head.size);
  put16(out, head.name.size());
  put16(out, large ? 4 + 16 : 0);
  out += head.name;
  if (large) {
    put16(out, kZip64Field);
    put16(out, 16);
    put64(out, head.size);
    put64(out, deflated.size());
  }
  return put(deflated);
}

bool ZipWriter::put(std::string_view bytes) {
  if (bytes.size() < kLargeWrite) {
    pending_ += bytes;
    return pending_.size() < kBlock || flush();
  }
  return flush() && write_out(bytes);
}

bool ZipWriter::flush() {
  if (!write_out(pending_)) return false;
  pending_.clear();
  return true;
}

bool ZipWriter::write_out(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (!file_.write(bytes)) return false;
  written_ += bytes.size();
  unsynced_ += bytes.size();
  if (start_syncs_ && unsynced_ >= kSyncStep) {
    file_.start_sync();
    unsynced_ = 0;
  }
  return true;
}

void ZipWriter::put_listing_record(const Listed& entry) {
  const ZipEntryHead& head = entry.head;
  // Only the fields too large for their own go in the 64-bit field, in
  // this order.
  std::string wide;
  if (!fits32(head.size)) put64(wide, head.size);
  if (!fits32(entry.deflated_size)) put64(wide, entry.deflated_size);
  if (!fits32(entry.offset)) put64(wide, entry.offset);
  std::string& out = pending_;
  put32(out, kListingRecord);
  put16(out, kMadeBy);
  put16(out, wide.empty() ? kPlainVersion : kZip64Version);
  put16(out, name_flags(head.name));
  put16(out, kDeflated);
  put16(out, time_.time);
  put16(out, time_.date);
  put32(out, head.crc);
  put32(out, fits32(entry.deflated_size) ? entry.deflated_size : kFull32);
  put32(out, fits32(head.size) ? head.size : kFull32);
  put16(out, head.name.size());
  put16(out, wide.empty() ? 0 : 4 + wide.size());
  put16(out, 0);  // no comment
  put16(out, 0);  // on the first disk
  put16(out, 0);  // internal attributes: none
  put32(out, kEntryAttributes);
  put32(out, fits32(entry.offset) ? entry.offset : kFull32);
  out += head.name;
  if (!wide.empty()) {
    put16(out, kZip64Field);
    put16(out, wide.size());
    out += wide;
  }
}

void ZipWriter::put_end_records(std::uint64_t listing_offset, std::uint64_t listing_size) {
  const std::uint64_t count = listed_.size();
  const bool large = count >= kFull16 || !fits32(listing_offset) || !fits32(listing_size);
  std::string& out = pending_;
  if (large) {
    const std::uint64_t end64_offset = offset();
    put32(out, kEnd64Record);
    put64(out, 44);  // the record's size after this field
    put16(out, kMadeBy);
    put16(out, kZip64Version);
    put32(out, 0);  // this disk
    put32(out, 0);  // the listing's disk
    put64(out, count);
    put64(out, count);
    put64(out, listing_size);
    put64(out, listing_offset);
    put32(out, kEnd64Locator);
    put32(out, 0);  // the 64-bit record's disk
    put64(out, end64_offset);
    put32(out, 1);  // disks in all
  }
  put32(out, kEndRecord);
  put16(out, 0);  // this disk
  put16(out, 0);  // the listing's disk
  put16(out, count < kFull16 ? count : kFull16);
  put16(out, count < kFull16 ? count : kFull16);
  put32(out, fits32(listing_size) ? listing_size : kFull32);
  put32(out, fits32(listing_offset) ? listing_offset : kFull32);
  put16(out, 0);  // no comment
}

bool ZipWriter::finish() {
  std::vector<const Listed*> in_order(listed_.size(), nullptr);
  for (const Listed& entry : listed_) {
    assert(entry.head.listed_at < in_order.size() && in_order[entry.head.listed_at] == nullptr);
    in_order[entry.head.listed_at] = &entry;
  }
  const std::uint64_t listing_offset = offset();
  for (const Listed* entry : in_order) {
    put_listing_record(*entry);
    if (pending_.size() >= kBlock && !flush()) return false;
  }
  put_end_records(listing_offset, offset() - listing_offset);
  return flush() && file_.close();
}
