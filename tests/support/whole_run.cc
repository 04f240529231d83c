/*
 * Runs a program once in its own folder, keeps the files for the tests to look at, and can run it
 * again to compare.
 */
#include "tests/support/whole_run.h"

#include <utility>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/sha256.h"

// folder_ is declared before run_, so the folder exists when the program starts in it.
WholeRun::WholeRun(std::string_view program, std::string path)
    : program_(program), path_(std::move(path)), run_(run_program(path_, folder_.path())) {}

void WholeRun::expect_second_run_writes_the_same_files() const {
  TempFolder again;
  // Stale files of the same names are overwritten.
  write_file(again / name("i", 1), std::string(100000, 'q'));
  write_file(again / name("o", kTestCount), "stale");
  const ProgramRun second = run_program(path_, again.path());
  ASSERT_EQ(second.exit_status, 0);
  for (int test = 1; test <= kTestCount; ++test) {
    for (const char* kind : {"i", "o"}) {
      // Comparing hashes keeps a failure message short, where whole files would be printed.
      ASSERT_EQ(sha256_hex(read_file(again / name(kind, test))),
                sha256_hex(read_file(file(kind, test))))
          << name(kind, test);
    }
  }
}
