#include "testsets/package/archive.h"

#include <zip.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/paths.h"
#include "testsets/host/whole_file.h"
#include "testsets/package/deflated_part.h"
#include "testsets/package/deflater.h"

namespace {

// The entries' time where SOURCE_DATE_EPOCH does not give one: the first a
// zip entry can hold, 1980-01-01 00:00:00.
constexpr std::int64_t kFixedEntryTime = 315532800;
// 2108-01-01 00:00:00, the first second past the years an entry can hold.
constexpr std::int64_t kPastLastEntryTime = 4354819200;
// The entries' time as the two 16-bit words of a zip entry, from the
// seconds given, in UTC whatever the machine's time zone (and whatever the
// width of its time_t); clamped to the years an entry can hold, 1980 to
// 2107.
ZipTime dos_time(std::int64_t seconds) {
  using namespace std::chrono;
  if (seconds < kFixedEntryTime) return {0, (1 << 5) | 1};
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
  return {static_cast<std::uint16_t>(time), static_cast<std::uint16_t>(words)};
}

bool entry_time(ZipTime* time, std::string* error) {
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

}  // namespace

// The deflating of the files an archive takes whole, and the reading of
// the parts deflated already, through one room kept from file to file.
struct ArchiveDeflater {
  Deflater deflater;
  WholeFile source;

  // The part at path read whole, in one read, and closed again (so that it
  // can be removed on every host); false with words the system's, or what
  // is wrong with the part.
  bool take_part(const std::string& path, ZipEntryHead* head, std::string_view* deflated,
                 std::string* words) {
    DeflatedPart part;
    if (!part.open(path, words)) return false;
    const auto size = static_cast<std::size_t>(part.deflated_size());
    char* const room = deflater.room(size);
    if (part.read(room, size) != static_cast<long long>(size)) {
      *words = system_message();
      return false;
    }
    head->size = part.size();
    head->crc = part.crc();
    *deflated = {room, size};
    return true;
  }

  // The file at path read whole and deflated; false with errno set.
  bool deflate_file(const std::string& path, ZipEntryHead* head, std::string_view* deflated) {
    std::string read_error;
    if (!source.read(path, &read_error)) return false;
    const DeflatedBytes out = deflater.deflate(source.bytes());
    head->size = source.bytes().size();
    head->crc = out.crc;
    *deflated = out.deflated;
    return true;
  }
};

std::string zip_error_text(int code) {
  zip_error_t failure;
  zip_error_init_with_code(&failure, code);
  std::string text = zip_error_strerror(&failure);
  zip_error_fini(&failure);
  return text;
}

StreamedArchive::StreamedArchive(std::string path, std::string shown_as, std::string folder,
                                 ArchivePlan plan)
    : path_(std::move(path)),
      shown_as_(std::move(shown_as)),
      folder_(std::move(folder)),
      plan_(std::move(plan)) {}

StreamedArchive::~StreamedArchive() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
}

bool StreamedArchive::begin(std::string* error) {
  ZipTime time;
  if (!entry_time(&time, error)) return false;
  File file = File::create(path_);
  if (!file.is_open()) {
    *error = path_error(shown_as_);
    return false;
  }
  deflater_ = std::make_unique<ArchiveDeflater>();
  if (!deflater_->deflater.ready()) {
    *error = path_error(shown_as_, ENOMEM);
    return false;
  }
  writer_ = std::make_unique<ZipWriter>(std::move(file), time, true);
  thread_ = std::jthread([this] { write_all(); });
  return true;
}

void StreamedArchive::test_ready(int test) {
  {
    const std::lock_guard lock(mutex_);
    ready_.insert(test);
  }
  changed_.notify_all();
}

bool StreamedArchive::finish(std::string* error) {
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (error_.empty() && !writer_->finish()) error_ = path_error(shown_as_);
  if (!error_.empty()) *error = error_;
  return error_.empty();
}

void StreamedArchive::write_all() {
  bool written = write_files_of(0);
  for (const int test : plan_.tests_in_order) {
    if (!written) break;
    written = wait_for(test) && write_files_of(test);
  }
}

bool StreamedArchive::wait_for(int test) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || finishing_ || ready_.count(test) != 0; });
  if (ready_.count(test) != 0) return true;
  // Finished with a test never made: a caller's fault, failed as such.
  assert(stopping_);
  if (!stopping_) error_ = shown_as_ + ": test " + std::to_string(test) + " was never made";
  return false;
}

bool StreamedArchive::write_files_of(int test) {
  for (std::size_t k = 0; k < plan_.files.size(); ++k) {
    if (plan_.files[k].test != test) continue;
    if (interruption() != 0) {
      fail(shown_as_ + ": stopped");
      return false;
    }
    if (!write_file(plan_.files[k], k)) return false;
  }
  return true;
}

void StreamedArchive::fail(std::string error) {
  const std::lock_guard lock(mutex_);
  if (error_.empty()) error_ = std::move(error);
}

bool StreamedArchive::write_file(const ArchiveFile& file, std::size_t listed_at) {
  ZipEntryHead head{plan_.stored_in.empty() ? file.path : plan_.stored_in + "/" + file.path, 0, 0,
                    listed_at};
  const bool has_part = !file.part.empty();
  const std::string source =
      (host_path(folder_) / host_path(has_part ? file.part : file.path)).string();
  std::string_view deflated;
  std::string words;
  if (has_part ? !deflater_->take_part(source, &head, &deflated, &words)
               : !deflater_->deflate_file(source, &head, &deflated)) {
    fail(shown_as_ + ": " +
         (has_part ? path_error(file.path, "its deflated part cannot be read", words)
                   : path_error(file.path)));
    return false;
  }
  if (!writer_->add(head, deflated)) {
    fail(path_error(shown_as_));
    return false;
  }
  // The part and the file it stands for go as soon as they are in, on this
  // thread, not with the package's folder once every test is made.
  if (has_part) {
    remove_file(source);
    if (source.ends_with(kDeflatedSuffix))
      remove_file(source.substr(0, source.size() - kDeflatedSuffix.size()));
  }
  return true;
}
