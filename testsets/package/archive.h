// Zip archives of a package, written while the package's tests are still
// being made: the files ready at the start go in first, then each test's as
// soon as it and every test made before it are in, on a thread of the
// archive's own, so that little is left to write once the last test is
// made. The archive is written under a temporary name (the caller's) and
// moved into place by the caller once complete.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsets/package/zip_writer.h"

// The library's words for one of its error codes ("Not a zip archive").
std::string zip_error_text(int code);

// A file of an archive: its path relative to the folder written from (and
// inside the archive, within its stored_in folder); the path, relative to
// the same folder, of its part deflated already (deflated_part.h), copied as
// it is and then removed with the file it stands for (its name without
// kDeflatedSuffix), or empty for a file deflated by the archive; and
// the made test it waits for, or 0 where it is there from the start.
struct ArchiveFile {
  std::string path;
  std::string part;
  int test = 0;
};

// What an archive holds: its files in the order its listing names them, and
// the made tests in the order their files go in (the order they are made
// in, so that each is written soon after it is made). Every test a file
// waits for is in tests_in_order.
struct ArchivePlan {
  std::vector<ArchiveFile> files;
  std::vector<int> tests_in_order;
  std::string stored_in;  // the folder inside the archive, or empty: its root
};

class StreamedArchive {
 public:
  // The archive at path, of the files under folder; errors name it as
  // shown_as (the destination it is written for).
  StreamedArchive(std::string path, std::string shown_as, std::string folder, ArchivePlan plan);
  // Dropped unfinished, its writing stops and the file stays for the caller
  // to remove.
  ~StreamedArchive();
  StreamedArchive(const StreamedArchive&) = delete;
  StreamedArchive& operator=(const StreamedArchive&) = delete;

  // Creates the file and begins writing the files ready at the start; false
  // with error where the entries' time (SOURCE_DATE_EPOCH) or the file is
  // wrong.
  bool begin(std::string* error);
  // The made test's files are in place: they go in at their turn.
  void test_ready(int test);
  // Waits until every file is in, then writes the listing and closes the
  // archive; false with error naming the archive, or the file of it that
  // failed. A run interrupted (interruption.h) stops the writing as a
  // failure, with the error "SHOWN_AS: stopped".
  bool finish(std::string* error);

 private:
  void write_all();
  bool wait_for(int test);
  bool write_files_of(int test);
  bool write_file(const ArchiveFile& file, std::size_t listed_at);
  void fail(std::string error);

  std::string path_;
  std::string shown_as_;
  std::string folder_;
  ArchivePlan plan_;
  std::unique_ptr<ZipWriter> writer_;
  std::unique_ptr<struct ArchiveDeflater> deflater_;  // for the files not deflated already
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<int> ready_;
  bool stopping_ = false;   // dropped unfinished
  bool finishing_ = false;  // every test that will be made is in
  std::string error_;
  std::jthread thread_;  // last: it ends before what it uses goes
};
