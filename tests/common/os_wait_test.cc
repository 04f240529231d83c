// The host's wait on a word: two threads that hand a count back and forth,
// each sleeping until the other has moved it, never miss a wake-up (the
// standard library's own wait did on MinGW-w64, and the run hung).
#include "common/os_wait.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/file_extent.h"

namespace {

TEST(OsWait, TurnsHandedBackAndForthAreNeverLost) {
  constexpr std::uint64_t kTurns = 100'000;
  std::atomic<std::uint64_t> posted{0}, done{0};
  std::thread other([&] {
    for (std::uint64_t k = 0; k < kTurns; ++k) {
      wait_for_change(posted, k);
      done.store(k + 1, std::memory_order_release);
      os_wake_sleepers(done);
    }
  });
  for (std::uint64_t k = 0; k < kTurns; ++k) {
    posted.store(k + 1, std::memory_order_release);
    os_wake_sleepers(posted);
    wait_for_change(done, k);
    ASSERT_EQ(done.load(std::memory_order_acquire), k + 1);
  }
  other.join();
}

}  // namespace
