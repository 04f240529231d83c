/*
 * Has the tool write all four sets once per suite, into one folder shared by the suite's tests.
 */
#include "tests/support/plain_sets.h"

#include "tests/support/tool_run.h"

void PlainSets::SetUpTestSuite() {
  folder_ = new TempFolder;
  ASSERT_EQ(run_tool("generate --out " + folder_->path().string()).status, 0);
}

void PlainSets::TearDownTestSuite() {
  delete folder_;
  folder_ = nullptr;
}

std::filesystem::path PlainSets::plain(std::string_view program) {
  return folder_->path() / program;
}
