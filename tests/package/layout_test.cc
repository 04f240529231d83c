// The layouts' table: every layout's package is a set of distinct paths,
// each inside a folder the layout makes, and an archive can hold it at its
// root or inside the package's folder.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/temp_folder.h"
#include "testsets/package/archive.h"
#include "testsets/package/deflated_part.h"
#include "testsets/package/layout.h"
#include "testsets/package/set_files.h"

namespace {

// Writes the files (paths relative to folder, in that order, each there
// from the start) into the archive at path: parts[k], where it is not
// empty, is files[k]'s part deflated already.
bool write_archive(const std::filesystem::path& path, const std::string& shown_as,
                   const std::filesystem::path& folder, const std::vector<std::string>& files,
                   const std::vector<std::string>& parts, const std::string& stored_in,
                   std::string* error) {
  ArchivePlan plan;
  for (std::size_t k = 0; k < files.size(); ++k) plan.files.push_back({files[k], parts[k], 0});
  plan.stored_in = stored_in;
  StreamedArchive archive(path.string(), shown_as, folder.string(), std::move(plan));
  return archive.begin(error) && archive.finish(error);
}

// The folder path stands in: "" for the package's own.
std::string parent_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> stored_names(const std::filesystem::path& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  std::vector<std::string> names;
  if (archive == nullptr) return names;
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
    names.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(k), 0));
  }
  zip_close(archive);
  return names;
}

}  // namespace

TEST(Layouts, EachIsFoundByItsOwnNameAndPlainComesFirst) {
  ASSERT_FALSE(all_layouts().empty());
  EXPECT_EQ(all_layouts().front()->name, "plain");
  std::set<std::string_view> names;
  for (const Layout* layout : all_layouts()) {
    EXPECT_TRUE(names.insert(layout->name).second) << layout->name;
    EXPECT_EQ(layout_named(layout->name), layout);
    // A layout that refuses CR LF cannot have it as its default.
    EXPECT_TRUE(layout->takes_crlf || layout->default_line_ends == LineEnds::kLf) << layout->name;
  }
  EXPECT_EQ(layout_named("zigzag"), nullptr);
}

TEST(Layouts, EveryPathIsDistinctAndInAFolderTheLayoutMakes) {
  for (const Layout* layout : all_layouts()) {
    SCOPED_TRACE(std::string(layout->name));
    const PackageForm form{layout, layout->default_line_ends};
    const ProblemFacts problem{"kestrin"};
    std::set<std::string> folders{""};
    for (const std::string_view folder : layout->folders) {
      EXPECT_TRUE(folders.count(parent_of(std::string(folder)))) << folder << ": parent first";
      folders.insert(std::string(folder));
    }
    const std::vector<std::string> paths = package_paths(form, problem);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
    for (const std::string& path : paths) {
      EXPECT_TRUE(folders.count(parent_of(path))) << path;
      EXPECT_TRUE(!path.empty() && path.front() != '/' && path.find("..") == std::string::npos)
          << path;
    }
    // Every note path has its text.
    TestFigures figures;
    figures.test = 7;
    EXPECT_EQ(layout->test_notes(problem, figures).size(), layout->test_note_paths(7).size());
  }
}

TEST(Layouts, ArchiveHoldsTheFilesAtItsRootOrInThePackagesFolder) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "data");
  write_file(folder / "problem.yaml", "name: tea\n");
  write_file(folder / "data/01.in", "1\r\n");
  const std::vector<std::string> files{"problem.yaml", "data/01.in"};
  for (const std::string stored_in : {"", "tea"}) {
    SCOPED_TRACE(stored_in);
    const std::filesystem::path archive = folder / "tea.zip";
    std::string error;
    ASSERT_TRUE(
        write_archive(archive, "tea.zip", folder.path(), files, {"", ""}, stored_in, &error))
        << error;
    const std::string prefix = stored_in.empty() ? "" : stored_in + "/";
    EXPECT_EQ(stored_names(archive),
              (std::vector<std::string>{prefix + "problem.yaml", prefix + "data/01.in"}));
  }
}

// The files an archive holds, read back through the library, which checks
// each entry's CRC as it reads it.
std::map<std::string, std::string> stored_files(const std::filesystem::path& path) {
  std::map<std::string, std::string> stored;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr);
  if (archive == nullptr) return stored;
  for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(k), 0, &stat);
    std::string bytes(stat.size + 1, '\0');  // one more: a longer entry shows
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(k), 0);
    EXPECT_NE(file, nullptr) << stat.name;
    if (file == nullptr) continue;
    const zip_int64_t count = zip_fread(file, bytes.data(), bytes.size());
    EXPECT_EQ(count, static_cast<zip_int64_t>(stat.size)) << stat.name;
    zip_fclose(file);
    bytes.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
    stored[stat.name] = bytes;
  }
  zip_close(archive);
  return stored;
}

// Files deflated beside themselves (as a test's child leaves them) go into
// the archive as they are, beside files deflated there: the same entries
// either way, each with its CRC. A part cut short is refused by name.
TEST(Layouts, ArchiveTakesPartsDeflatedAlready) {
  TempFolder folder;
  std::string numbers;
  for (int k = 0; k < 200000; ++k)
    numbers += std::to_string(k * 7919 % 100003) + (k % 9 ? " " : "\n");
  const std::map<std::string, std::string> files{
      {"empty.in", ""}, {"numbers.in", numbers}, {"problem.yaml", "name: tea\n"}};
  for (const auto& [name, bytes] : files) write_file(folder / name, bytes);
  std::string error;
  for (const char* name : {"empty.in", "numbers.in"}) {
    ASSERT_TRUE(deflate_beside((folder / name).string(), &error)) << error;
  }
  const std::vector<std::string> names{"problem.yaml", "empty.in", "numbers.in"};
  const std::filesystem::path archive = folder / "tea.zip";
  ASSERT_TRUE(write_archive(archive, "tea.zip", folder.path(), names,
                            {"", "empty.in.deflated", "numbers.in.deflated"}, "", &error))
      << error;
  EXPECT_EQ(stored_names(archive), names);
  EXPECT_TRUE(stored_files(archive) == files);
  // Each part and the file it stands for go once they are in.
  for (const char* gone : {"empty.in", "empty.in.deflated", "numbers.in", "numbers.in.deflated"})
    EXPECT_FALSE(std::filesystem::exists(folder / gone)) << gone;

  for (const auto& [name, bytes] : files) write_file(folder / name, bytes);
  ASSERT_TRUE(deflate_beside((folder / "numbers.in").string(), &error)) << error;
  const std::string part = read_file(folder / "numbers.in.deflated");
  write_file(folder / "numbers.in.deflated", part.substr(0, part.size() - 1));
  EXPECT_FALSE(write_archive(archive, "tea.zip", folder.path(), names,
                             {"", "", "numbers.in.deflated"}, "", &error));
  EXPECT_EQ(error, "tea.zip: numbers.in: its deflated part cannot be read: it is not whole");
}
