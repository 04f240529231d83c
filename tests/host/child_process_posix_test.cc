// The tool's children on POSIX: each writes its own output and ends with its
// own status, a child that runs on is ended when stopped, and a child never
// starts with a lock another thread of the tool held at its start (they are
// forks of a process that had one thread, not of the tool at work).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsets/host/child_process.h"
#include "testsets/host/child_server_posix.h"
#include "testsets/host/file.h"

namespace {

constexpr int kRunsOn = 0;        // the test number of a child that never ends
constexpr int kTakesTheLock = 9;  // the test number of a child that takes held_lock

std::timed_mutex held_lock;

// The child's work: a line on its output, the test's number less one as its
// status.
int child_task(const ChildWork& work) {
  if (work.test == kRunsOn) {
    for (;;) ::pause();
  }
  // A copy of a lock held at the fork is never let go: said, not waited for.
  if (work.test == kTakesTheLock) {
    if (!held_lock.try_lock_for(std::chrono::seconds(5))) {
      std::printf("the lock was held\n");
      std::fflush(stdout);
      return 100;
    }
    held_lock.unlock();
  }
  std::printf("test %d of %s\n", work.test, work.program.c_str());
  std::fflush(stdout);
  return work.test - 1;
}

// What the child wrote, to its end.
std::string output_of(ChildProcess& child) {
  std::string output;
  for (;;) {
    std::vector<ChildProcess*> children{&child};
    if (wait_for_children(children).empty()) continue;
    char buffer[256];
    const std::size_t size = read_child_output(child, buffer, sizeof buffer);
    if (size == 0) return output;
    output.append(buffer, size);
  }
}

class PosixChildren : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(folder_.create_temporary("testsets-children-", &error)) << error;
    // As the tool's main does, while this process has one thread.
    ASSERT_TRUE(start_child_server(&error)) << error;
  }

  ChildProcess start(int test) {
    std::string error;
    ChildProcess child = start_child(child_task, {"tree", test, folder_.path()}, &error);
    EXPECT_TRUE(child.started()) << error;
    return child;
  }

  PrivateFolder folder_;
};

TEST_F(PosixChildren, EachWritesItsOwnOutputAndEndsWithItsOwnStatus) {
  std::vector<ChildProcess> children;
  for (const int test : {1, 4, 7}) children.push_back(start(test));
  for (std::size_t k = children.size(); k-- > 0;) {
    const int test = 1 + 3 * static_cast<int>(k);
    EXPECT_EQ(output_of(children[k]), "test " + std::to_string(test) + " of tree\n");
    int system_error = -1;
    EXPECT_EQ(finish_child(children[k], false, &system_error), test - 1);
    EXPECT_EQ(system_error, 0);
  }
}

TEST_F(PosixChildren, OneThatRunsOnIsEndedWhenStopped) {
  ChildProcess child = start(kRunsOn);
  int system_error = -1;
  EXPECT_EQ(finish_child(child, true, &system_error), -1);  // ended by a signal
  EXPECT_FALSE(child.started());
}

// A fork of a process with threads copies a lock another thread holds, and
// the child that takes it waits for ever (the allocator's lock, in a
// sanitized run). Here a thread holds a lock through the child's start and
// until the child should have ended.
TEST_F(PosixChildren, NeverStartWithALockAnotherThreadHeld) {
  std::mutex state;
  std::condition_variable changed;
  bool holding = false;
  bool release = false;
  std::thread holder([&] {
    const std::lock_guard<std::timed_mutex> hold(held_lock);
    std::unique_lock<std::mutex> lock(state);
    holding = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
  });
  {
    std::unique_lock<std::mutex> lock(state);
    changed.wait(lock, [&] { return holding; });
  }
  ChildProcess child = start(kTakesTheLock);
  EXPECT_EQ(output_of(child), "test 9 of tree\n");
  int system_error = 0;
  EXPECT_EQ(finish_child(child, false, &system_error), kTakesTheLock - 1);
  {
    const std::lock_guard<std::mutex> lock(state);
    release = true;
  }
  changed.notify_all();
  holder.join();
}

}  // namespace
