#include "testsets/package/archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/paths.h"
#include "testsets/host/whole_file.h"
#include "testsets/package/deflated_part.h"

namespace {

// Every entry is a plain file readable by all, whoever wrote it.
constexpr zip_uint32_t kEntryAttributes = (0100644u << 16);
// The entries' time where SOURCE_DATE_EPOCH does not give one: the first a
// zip entry can hold, 1980-01-01 00:00:00.
constexpr std::int64_t kFixedEntryTime = 315532800;
// 2108-01-01 00:00:00, the first second past the years an entry can hold.
constexpr std::int64_t kPastLastEntryTime = 4354819200;
// libzip keeps an entry's time as a time_t, made from the two words with
// mktime and turned back with localtime when it writes them: where time_t
// has 32 bits, the words of a day past 2038-01-18 do not come back. Such a
// time is held at 2038-01-18 00:00:00, which every time zone still holds.
constexpr std::int64_t kLastTime32 = 2147385600;

// The entries' time as the two 16-bit words of a zip entry, from the
// seconds given, in UTC whatever the machine's time zone; clamped to the
// years an entry can hold (1980 to 2107, or to early 2038 where libzip's
// time_t has 32 bits).
struct DosTime {
  zip_uint16_t time;
  zip_uint16_t date;
};

DosTime dos_time(std::int64_t seconds) {
  using namespace std::chrono;
  if (seconds < kFixedEntryTime) return {0, (1 << 5) | 1};
  if (sizeof(std::time_t) < 8 && seconds > kLastTime32) seconds = kLastTime32;
  if (seconds >= kPastLastEntryTime) {
    return {(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
  }
  const sys_seconds moment{duration<long long>(seconds)};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss clock{moment - day};
  const int year = static_cast<int>(date.year());
  const auto time = (clock.hours().count() << 11) | (clock.minutes().count() << 5) |
                    (clock.seconds().count() / 2);
  const auto words = ((year - 1980) << 9) | (static_cast<unsigned>(date.month()) << 5) |
                     static_cast<unsigned>(date.day());
  return {static_cast<zip_uint16_t>(time), static_cast<zip_uint16_t>(words)};
}

bool entry_time(DosTime* time, std::string* error) {
  const char* const text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') {
    *time = dos_time(kFixedEntryTime);
    return true;
  }
  std::int64_t seconds = 0;
  const char* const end = text + std::char_traits<char>::length(text);
  const auto [stop, failure] = std::from_chars(text, end, seconds);
  if (failure != std::errc() || stop != end || seconds < 0) {
    *error = std::string("SOURCE_DATE_EPOCH: not a number of seconds: '") + text + "'";
    return false;
  }
  *time = dos_time(seconds);
  return true;
}

// One file's entry, handed to libzip as data compressed already, so that
// writing the archive only copies it: read whole and deflated on a worker's
// core here, with its checksum, or a part deflated by the child that made
// the file, copied from its file as libzip writes it.
class CompressedPart {
 public:
  // The part deflated already at part_path, its head read now and its bytes
  // when libzip asks for them; false with error naming it as the entry it
  // is of.
  bool take_part(const std::string& part_path, const std::string& entry, std::string* error) {
    DeflatedPart part;
    std::string words;
    if (!part.open(part_path, &words)) {
      *error = path_error(entry, "its deflated part cannot be read", words);
      return false;
    }
    part_path_ = part_path;
    size_ = part.size();
    crc_ = part.crc();
    compressed_size_ = part.deflated_size();
    return true;
  }

  // Deflates the file at source_path; false with error naming it as the
  // entry it becomes where it cannot be read.
  bool compress(const std::string& source_path, const std::string& entry,
                libdeflate_compressor* compressor, std::string* error) {
    WholeFile file;
    std::string read_error;
    if (!file.read(source_path, &read_error)) {
      *error = path_error(entry);
      return false;
    }
    const std::string_view bytes = file.bytes();
    size_ = bytes.size();
    crc_ = static_cast<zip_uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
    compressed_.resize(libdeflate_deflate_compress_bound(compressor, bytes.size()));
    const std::size_t used = libdeflate_deflate_compress(compressor, bytes.data(), bytes.size(),
                                                         compressed_.data(), compressed_.size());
    assert(used != 0);  // the bound leaves room for the worst case
    compressed_.resize(used);
    compressed_.shrink_to_fit();
    compressed_size_ = used;
    return true;
  }

  // A source for zip_file_add that gives the deflated bytes as they are.
  zip_source_t* source(zip_t* archive) const {
    return zip_source_function(archive, &CompressedPart::serve, const_cast<CompressedPart*>(this));
  }

 private:
  static zip_int64_t serve(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* const part = static_cast<CompressedPart*>(state);
    switch (command) {
      case ZIP_SOURCE_OPEN:
        return part->open_bytes();
      case ZIP_SOURCE_READ:
        return part->read_bytes(static_cast<char*>(data), static_cast<std::size_t>(length));
      case ZIP_SOURCE_CLOSE:
        part->held_.reset();  // a part's bytes are held only while they are copied
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* const stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        stat->size = part->size_;
        stat->comp_size = part->compressed_size_;
        stat->crc = part->crc_;
        stat->comp_method = ZIP_CM_DEFLATE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&part->failure_, data, length);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default:  // FREE: the part stays the caller's
        return 0;
    }
  }

  // A part's deflated bytes are read in one go, not in the library's small
  // pieces.
  zip_int64_t open_bytes() {
    served_ = 0;
    if (part_path_.empty()) return 0;
    DeflatedPart part;
    std::string why;
    if (!part.open(part_path_, &why)) {
      zip_error_set(&failure_, ZIP_ER_OPEN, errno);
      return -1;
    }
    const auto size = static_cast<std::size_t>(compressed_size_);
    held_ = std::make_unique_for_overwrite<char[]>(size);
    if (part.deflated_size() != compressed_size_ ||
        part.read(held_.get(), size) != static_cast<long long>(size)) {
      zip_error_set(&failure_, ZIP_ER_READ, errno);
      return -1;
    }
    return 0;
  }

  zip_int64_t read_bytes(char* data, std::size_t length) {
    const char* const bytes = part_path_.empty() ? compressed_.data() : held_.get();
    const std::size_t count =
        std::min(length, static_cast<std::size_t>(compressed_size_) - served_);
    std::memcpy(data, bytes + served_, count);
    served_ += count;
    return static_cast<zip_int64_t>(count);
  }

  std::string part_path_;         // empty: the bytes are compressed_
  std::unique_ptr<char[]> held_;  // a part's bytes, while they are copied
  std::string compressed_;
  std::uint64_t size_ = 0;
  std::uint64_t compressed_size_ = 0;
  zip_uint32_t crc_ = 0;
  std::size_t served_ = 0;
  zip_error_t failure_{};
};

// Compresses every file on every core, each worker taking the next file
// not yet taken. A signal stops the workers before their next file.
void compress_all(const std::string& folder, const std::vector<std::string>& files,
                  const std::vector<std::string>& deflated, std::vector<CompressedPart>& parts,
                  std::vector<std::string>& errors) {
  // The largest first, so that no worker starts a large file when the others
  // are nearly done: a set's last tests are its largest.
  std::vector<std::pair<std::uintmax_t, std::size_t>> order;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!deflated[k].empty()) continue;
    // A size unknown: its error comes with its compressing.
    const long long size = plain_file_size((host_path(folder) / host_path(files[k])).string());
    order.emplace_back(size < 0 ? 0 : static_cast<std::uintmax_t>(size), k);
  }
  if (order.empty()) return;
  std::sort(order.begin(), order.end(), std::greater<>());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kArchiveLevel), &libdeflate_free_compressor);
    for (std::size_t taken; (taken = next.fetch_add(1)) < order.size() && interruption() == 0;) {
      const std::size_t k = order[taken].second;
      const std::string source_path = (host_path(folder) / host_path(files[k])).string();
      if (compressor == nullptr) {
        errors[k] = path_error(files[k], ENOMEM);
      } else {
        parts[k].compress(source_path, files[k], compressor.get(), &errors[k]);
      }
    }
  };
  const std::size_t count =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, order.size());
  std::vector<std::jthread> workers;
  for (std::size_t k = 1; k < count; ++k) workers.emplace_back(work);
  work();
}

// Adds the compressed part as the entry name, with the entries' fixed time
// and attributes.
bool add_part(zip_t* archive, const CompressedPart& part, const std::string& name, DosTime time) {
  zip_source_t* source = part.source(archive);
  if (source == nullptr) return false;
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  return zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 0) == 0 &&
         zip_file_set_dostime(archive, entry, time.time, time.date, 0) == 0 &&
         zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, kEntryAttributes) == 0;
}

// Compressing a large set takes a while: a signal stops it.
int stop_when_interrupted(zip_t*, void*) { return interruption() != 0 ? 1 : 0; }

// Writes the archive of the compressed parts, each file's stored under its
// path inside stored_in (at the root when that is empty).
bool assemble(const std::string& path, const std::string& shown_as,
              const std::vector<std::string>& files, const std::string& stored_in,
              const std::vector<CompressedPart>& parts, DosTime time, std::string* error) {
  int open_error = 0;
  // libzip writes a new archive to a temporary file beside path at the
  // close and renames it over path only once it is complete.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &open_error);
  if (archive == nullptr) {
    *error = shown_as + ": " + zip_error_text(open_error);
    return false;
  }
  zip_register_cancel_callback_with_state(archive, stop_when_interrupted, nullptr, nullptr);
  bool written = true;
  for (std::size_t k = 0; k < files.size() && written; ++k) {
    written = add_part(archive, parts[k], stored_in.empty() ? files[k] : stored_in + "/" + files[k],
                       time);
  }
  if (written && zip_close(archive) == 0) return true;
  *error = shown_as + ": " + zip_strerror(archive);
  zip_discard(archive);
  return false;
}

}  // namespace

std::string zip_error_text(int code) {
  zip_error_t failure;
  zip_error_init_with_code(&failure, code);
  std::string text = zip_error_strerror(&failure);
  zip_error_fini(&failure);
  return text;
}

bool write_archive(const std::string& path, const std::string& shown_as, const std::string& folder,
                   const std::vector<std::string>& files, const std::vector<std::string>& deflated,
                   const std::string& stored_in, std::string* error) {
  assert(deflated.size() == files.size());
  DosTime time;
  if (!entry_time(&time, error)) return false;
  std::vector<CompressedPart> parts(files.size());
  std::vector<std::string> errors(files.size());
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!deflated[k].empty()) {
      parts[k].take_part((host_path(folder) / host_path(deflated[k])).string(), files[k],
                         &errors[k]);
    }
  }
  compress_all(folder, files, deflated, parts, errors);
  if (interruption() != 0) {
    *error = shown_as + ": stopped";
    return false;
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!errors[k].empty()) {
      *error = shown_as + ": " + errors[k];
      return false;
    }
  }
  return assemble(path, shown_as, files, stored_in, parts, time, error);
}
