// The wait on a word with the Windows host's WaitOnAddress, which compares
// the word and goes to sleep as one step, so that no wake-up is missed.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "common/os_wait.h"

static_assert(sizeof(std::atomic<std::uint64_t>) == sizeof(std::uint64_t) &&
                  std::atomic<std::uint64_t>::is_always_lock_free,
              "the word is waited on where it is stored");

void os_sleep_while(const std::atomic<std::uint64_t>& value, std::uint64_t old) {
  if (value.load(std::memory_order_acquire) != old) return;
  auto* word = const_cast<std::atomic<std::uint64_t>*>(&value);
  ::WaitOnAddress(word, &old, sizeof old, INFINITE);
}

void os_wake_sleepers(std::atomic<std::uint64_t>& value) { ::WakeByAddressAll(&value); }
