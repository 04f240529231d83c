// generate --zip: the same files make the same archive, byte for byte, on
// any day and in any time zone; entries in test order with fixed times and
// attributes.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/program_output.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs generate tree --zip in folder with the environment's words given.
ProgramRun generate_zip(const TempFolder& folder, std::vector<std::string> environment) {
  RunOptions options;
  options.prefix = {"env", "-u", "SOURCE_DATE_EPOCH"};
  options.prefix.insert(options.prefix.end(), environment.begin(), environment.end());
  return run_command({PROGRAM_TESTSETS, "generate", "tree", "--zip", "--out", "."}, folder.path(),
                     options);
}

struct Entry {
  std::string name;
  zip_uint16_t dos_time, dos_date;
  zip_uint32_t attributes;
};

// The entries of the archive, in its order, with the raw time fields of
// their central records (read back through the library's mtime would convert
// them in this process's time zone).
std::vector<Entry> entries_of(const std::filesystem::path& path) {
  const std::string bytes = read_file(path);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr);
  std::vector<Entry> entries;
  if (archive == nullptr) return entries;
  const auto u16 = [&](std::size_t o) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes.at(o)) |
                                    static_cast<unsigned char>(bytes.at(o + 1)) << 8);
  };
  // The central directory starts where its end record says; each record
  // holds the entry's time at 12, its date at 14 and its lengths after.
  const std::size_t end_record = bytes.rfind("PK\x05\x06");
  EXPECT_NE(end_record, std::string::npos);
  std::size_t at = u16(end_record + 16) | u16(end_record + 18) << 16;
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0) && at + 46 <= bytes.size(); ++k) {
    EXPECT_EQ(bytes.substr(at, 4), "PK\x01\x02");
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(k), 0, &system,
                                     &attributes);
    entries.push_back({zip_get_name(archive, static_cast<zip_uint64_t>(k), 0),
                       static_cast<zip_uint16_t>(u16(at + 12)),
                       static_cast<zip_uint16_t>(u16(at + 14)), attributes});
    at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
  }
  zip_close(archive);
  return entries;
}

TEST(GenerateZip, MakesTheSameArchiveOnAnyDayInAnyTimeZone) {
  TempFolder first, second, dated;
  ASSERT_EQ(generate_zip(first, {"TZ=UTC0"}).exit_status, 0);
  ASSERT_EQ(generate_zip(second, {"TZ=IST-5:30"}).exit_status, 0);
  const std::string archive = read_file(first / "tree.zip");
  EXPECT_TRUE(archive == read_file(second / "tree.zip")) << "the two archives differ";
  const std::vector<Entry> entries = entries_of(first / "tree.zip");
  ASSERT_EQ(entries.size(), 144u);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const int test = static_cast<int>(k / 2) + 1;
    EXPECT_EQ(entries[k].name, test_file_name("tree", k % 2 == 0 ? "i" : "o", test));
    EXPECT_EQ(entries[k].dos_date, (1 << 5) | 1);  // 1980-01-01
    EXPECT_EQ(entries[k].dos_time, 0);
    EXPECT_EQ(entries[k].attributes, 0100644u << 16);
  }
  // 2023-11-14 22:13:20 UTC, whatever the zone.
  ASSERT_EQ(generate_zip(dated, {"TZ=IST-5:30", "SOURCE_DATE_EPOCH=1700000000"}).exit_status, 0);
  const Entry stamped = entries_of(dated / "tree.zip").at(0);
  EXPECT_EQ(stamped.dos_date, (43 << 9) | (11 << 5) | 14);
  EXPECT_EQ(stamped.dos_time, (22 << 11) | (13 << 5) | 10);
}

// A date past 2038 is kept as it is on every machine, a 32-bit time_t's
// among them, and one past 2107 is held at the last second an entry holds;
// west of UTC, where an overflow would come first.
TEST(GenerateZip, HoldsALateSourceDateToWhatTheEntryKeeps) {
  const struct {
    const char* seconds;
    zip_uint16_t dos_date, dos_time;
  } cases[] = {
      // 2065-01-24 05:20:00
      {"3000000000", (85 << 9) | (1 << 5) | 24, 5 << 11 | 20 << 5},
      // 2128-06-11
      {"5000000000", (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    ASSERT_EQ(generate_zip(folder, {"TZ=PST8", std::string("SOURCE_DATE_EPOCH=") + c.seconds})
                  .exit_status,
              0);
    const Entry entry = entries_of(folder / "tree.zip").at(0);
    EXPECT_EQ(entry.dos_date, c.dos_date) << c.seconds;
    EXPECT_EQ(entry.dos_time, c.dos_time) << c.seconds;
  }
}

TEST(GenerateZip, RefusesASourceDateThatIsNoNumber) {
  TempFolder folder;
  const ProgramRun run = generate_zip(folder, {"SOURCE_DATE_EPOCH=yesterday"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.standard_error.find("SOURCE_DATE_EPOCH: not a number of seconds: 'yesterday'"),
            std::string::npos)
      << run.standard_error;
  EXPECT_FALSE(std::filesystem::exists(folder / "tree.zip"));
}

}  // namespace
