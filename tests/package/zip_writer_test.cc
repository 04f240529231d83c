// The archive written front to back: entries listed in the order asked,
// whatever order they came in, read back by the zip library (which checks
// every CRC); the 64-bit records where a size or the count is past the
// plain fields; a full disk a failure; and an archive streamed while its
// tests come in, in any order, holding each at its place.
#include "testsets/package/zip_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/temp_folder.h"
#include "testsets/package/archive.h"
#include "testsets/package/deflated_part.h"
#include "testsets/package/deflater.h"

namespace {

// The text deflated, as an entry holds it.
struct Deflated {
  std::string bytes;
  std::uint32_t crc;
};

Deflated deflated(const std::string& text) {
  Deflater deflater;
  const DeflatedBytes out = deflater.deflate(text);
  return {std::string(out.deflated), out.crc};
}

// The archive's entries in its listing's order, each name with its bytes
// (read through the library, which checks each CRC) or, with sizes_only,
// its size as the listing gives it.
std::vector<std::pair<std::string, std::string>> listed(const std::filesystem::path& path,
                                                        bool sizes_only = false) {
  std::vector<std::pair<std::string, std::string>> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  EXPECT_NE(archive, nullptr) << zip_error_text(error);
  if (archive == nullptr) return entries;
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(k), 0, &stat);
    std::string bytes = std::to_string(stat.size);
    if (!sizes_only) {
      bytes.assign(stat.size + 1, '\0');  // one more: a longer entry shows
      zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(k), 0);
      const zip_int64_t count = file == nullptr ? -1 : zip_fread(file, bytes.data(), bytes.size());
      EXPECT_EQ(count, static_cast<zip_int64_t>(stat.size)) << stat.name;
      if (file != nullptr) zip_fclose(file);
      bytes.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
    }
    entries.emplace_back(stat.name, bytes);
  }
  zip_close(archive);
  return entries;
}

TEST(ZipWriter, ListsTheEntriesInTheOrderAskedWhateverOrderTheyCameIn) {
  TempFolder folder;
  std::string large;  // past the writer's own block: written straight through
  for (long long k = 0; k < 400000; ++k) large += std::to_string(k * 7919 % 100003) + "\n";
  const std::vector<std::pair<std::string, std::string>> in_listed_order{
      {"problem.yaml", "name: tea\n"},
      {"data/01.in", large},
      {"data/01.ans", ""},
      {"data/é.txt", "UTF-8\n"}};
  ZipWriter writer(File::create((folder / "a.zip").string()), {0, 33}, true);
  for (const std::size_t k : {2, 0, 3, 1}) {
    const Deflated entry = deflated(in_listed_order[k].second);
    ASSERT_TRUE(writer.add(
        {in_listed_order[k].first, in_listed_order[k].second.size(), entry.crc, k}, entry.bytes));
  }
  ASSERT_TRUE(writer.finish());
  EXPECT_TRUE(listed(folder / "a.zip") == in_listed_order);
}

// Sizes past four bytes, and more entries than two bytes count, take the
// 64-bit records: the library reads the sizes and the count back from them.
TEST(ZipWriter, TakesTheWideRecordsPastThePlainFields) {
  TempFolder folder;
  const Deflated empty = deflated("");
  {
    // An entry said to be 5 GiB: its bytes are never read, its size is.
    ZipWriter writer(File::create((folder / "large.zip").string()), {0, 33}, false);
    ASSERT_TRUE(writer.add({"small", 0, empty.crc, 1}, empty.bytes));
    ASSERT_TRUE(writer.add({"large", 5ull << 30, empty.crc, 0}, empty.bytes));
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(listed(folder / "large.zip", true), (std::vector<std::pair<std::string, std::string>>{
                                                      {"large", "5368709120"}, {"small", "0"}}));
  }
  constexpr std::size_t kCount = 70000;
  ZipWriter writer(File::create((folder / "many.zip").string()), {0, 33}, false);
  for (std::size_t k = 0; k < kCount; ++k)
    ASSERT_TRUE(writer.add({std::to_string(k), 0, empty.crc, k}, empty.bytes));
  ASSERT_TRUE(writer.finish());
  const auto entries = listed(folder / "many.zip", true);
  ASSERT_EQ(entries.size(), kCount);
  EXPECT_EQ(entries.back().first, std::to_string(kCount - 1));
}

TEST(ZipWriter, AFullDiskIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const Deflated entry = deflated(std::string(300000, 'x'));
  ZipWriter writer(File::open_to_write("/dev/full"), {0, 33}, false);
  const bool added = writer.add({"x", 300000, entry.crc, 0}, entry.bytes);
  EXPECT_FALSE(added && writer.finish());
  EXPECT_EQ(errno, ENOSPC);
}

// Tests come in in any order; each goes in at its turn, and the listing
// keeps the plan's order. An archive dropped while it waits stops at once.
TEST(StreamedArchive, TakesEachTestAtItsTurnAndListsThePlansOrder) {
  TempFolder folder;
  std::map<std::string, std::string> texts{{"problem.yaml", "name: tea\n"}};
  ArchivePlan plan;
  write_file(folder / "problem.yaml", texts["problem.yaml"]);
  plan.files.push_back({"problem.yaml", "", 0});
  for (const int test : {1, 2, 3}) {
    const std::string name = "tea.i0" + std::to_string(test);
    texts[name] = std::string(1000 * test, static_cast<char>('0' + test));
    write_file(folder / name, texts[name]);
    std::string error;
    ASSERT_TRUE(deflate_beside((folder / name).string(), &error)) << error;
    plan.files.push_back({name, name + std::string(kDeflatedSuffix), test});
  }
  plan.tests_in_order = {3, 1, 2};
  plan.stored_in = "tea";
  {
    StreamedArchive dropped((folder / "dropped.zip").string(), "dropped.zip", folder.path(), plan);
    std::string error;
    ASSERT_TRUE(dropped.begin(&error)) << error;
    dropped.test_ready(1);  // test 3, the first to go in, never comes
  }
  StreamedArchive archive((folder / "tea.zip").string(), "tea.zip", folder.path(), plan);
  std::string error;
  ASSERT_TRUE(archive.begin(&error)) << error;
  for (const int test : {2, 1, 3}) archive.test_ready(test);
  ASSERT_TRUE(archive.finish(&error)) << error;
  std::vector<std::pair<std::string, std::string>> expected;
  for (const ArchiveFile& file : plan.files)
    expected.emplace_back("tea/" + file.path, texts[file.path]);
  EXPECT_TRUE(listed(folder / "tea.zip") == expected);
}

}  // namespace
