// Where the tool finds its helper programs: beside itself in a build folder,
// in the installed helpers' folder under an install prefix.
#include "testsets/host/helper_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/file_contents.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// An executable file (or a plain one) at path, its folders made.
void place(const fs::path& path, bool executable) {
  fs::create_directories(path.parent_path());
  write_file(path, "#!/bin/sh\n");
  fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
}

}  // namespace

TEST(HelperProgramPath, IsFoundBesideTheToolElseInTheInstalledHelpersFolder) {
  struct Case {
    const char* what;
    std::vector<std::string> executables;  // under the prefix
    std::vector<std::string> plain_files;
    const char* expected;  // under the prefix; empty for none
  };
  const Case cases[] = {
      {"beside the tool (a build folder)", {"bin/helper"}, {}, "bin/helper"},
      {"installed", {"libexec/testsets/helper"}, {}, "libexec/testsets/helper"},
      {"both: the one beside wins", {"bin/helper", "libexec/testsets/helper"}, {}, "bin/helper"},
      {"beside but not executable",
       {"libexec/testsets/helper"},
       {"bin/helper"},
       "libexec/testsets/helper"},
      {"nowhere", {}, {"libexec/testsets/helper"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder prefix;
    place(prefix / "bin/testsets", true);
    for (const std::string& name : c.executables) place(prefix / name, true);
    for (const std::string& name : c.plain_files) place(prefix / name, false);
    const std::string expected =
        *c.expected == '\0' ? std::string() : (prefix / c.expected).string();
    EXPECT_EQ(helper_program_path((prefix / "bin/testsets").string(), "helper"), expected);
  }
}

TEST(HelperProgramPath, IsNoneWhereTheHostCannotSayWhereTheToolIs) {
  EXPECT_EQ(helper_program_path("", "testsets-launcher"), "");
}
