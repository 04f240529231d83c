// The tool's children on Windows: new processes of the running program (this
// test, whose main serves them), each in its own folder, its output (its
// "\n" unchanged) and exit status its own, more of them at once than one
// system wait can take, and a child that runs on ended when stopped.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsets/host/child_process.h"
#include "testsets/host/file.h"
#include "testsets/host/standard_streams.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRunsOn = 0;  // the test number of a child that never ends

// The child's work: a line on its output, a file in its folder, the test's
// number less one as its status.
int child_task(const ChildWork& work) {
  if (work.test == kRunsOn) ::Sleep(INFINITE);
  std::FILE* file = std::fopen("made", "wb");
  if (file == nullptr) return 100;
  std::fputs(work.program.c_str(), file);
  std::fclose(file);
  std::printf("test %d of %s\n", work.test, work.program.c_str());
  std::fflush(stdout);
  return work.test - 1;
}

class WindowsChildren : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(folder_.create_temporary("testsets-children-", &error)) << error;
  }

  ChildProcess start(int test) {
    const std::string folder = folder_.path() + "\\" + std::to_string(test);
    fs::create_directory(folder);
    std::string error;
    ChildProcess child = start_child(child_task, {"tree", test, folder}, &error);
    EXPECT_TRUE(child.started()) << error;
    return child;
  }

  PrivateFolder folder_;
};

TEST_F(WindowsChildren, EachWritesItsOwnOutputAndEndsWithItsOwnStatus) {
  constexpr int kChildren = 70;  // more than WaitForMultipleObjects takes
  std::vector<ChildProcess> children;
  for (int test = 1; test <= kChildren; ++test) children.push_back(start(test));
  std::vector<std::string> outputs(kChildren);
  std::vector<int> statuses(kChildren, -2);
  for (int left = kChildren; left > 0;) {
    std::vector<ChildProcess*> running;
    std::vector<int> tests;
    for (int k = 0; k < kChildren; ++k) {
      if (children[k].started()) running.push_back(&children[k]), tests.push_back(k);
    }
    for (const std::size_t ready : wait_for_children(running)) {
      const int k = tests[ready];
      char buffer[64];
      const std::size_t size = read_child_output(children[k], buffer, sizeof buffer);
      outputs[k].append(buffer, size);
      if (size > 0) continue;
      int system_error = -1;
      statuses[k] = finish_child(children[k], false, &system_error);
      EXPECT_EQ(system_error, 0);
      --left;
    }
  }
  for (int k = 0; k < kChildren; ++k) {
    const int test = k + 1;
    EXPECT_EQ(outputs[k], "test " + std::to_string(test) + " of tree\n");
    EXPECT_EQ(statuses[k], test - 1);
    std::ifstream made(folder_.path() + "\\" + std::to_string(test) + "\\made");
    std::string content;
    std::getline(made, content);
    EXPECT_EQ(content, "tree") << test;
  }
}

TEST_F(WindowsChildren, OneStoppedIsEndedAndCollected) {
  ChildProcess child = start(kRunsOn);
  int system_error = -1;
  finish_child(child, true, &system_error);
  EXPECT_FALSE(child.started());
  EXPECT_EQ(system_error, 0);
  ChildProcess dropped = start(kRunsOn);  // ended as it goes
}

}  // namespace

// As the tool's main: binary streams first, so that a child's "\n" is one
// byte.
int main(int argc, char** argv) {
  prepare_standard_streams();
  if (const std::optional<int> status = serve_as_child(argc, argv, child_task)) return *status;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
