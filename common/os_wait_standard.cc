// The wait on a word with the standard library's own (a futex on Linux).
#include "common/os_wait.h"

void os_sleep_while(const std::atomic<std::uint64_t>& value, std::uint64_t old) {
  value.wait(old, std::memory_order_acquire);
}

void os_wake_sleepers(std::atomic<std::uint64_t>& value) { value.notify_all(); }
