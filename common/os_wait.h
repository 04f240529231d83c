// Sleeping until a word another thread changes is no longer what it was, and
// waking the threads that sleep on it: the one wait the answering thread and
// the writer of a file share. Each host has one source file that defines it:
// os_wait_standard.cc with std::atomic's own wait where the standard library's
// is sound; os_wait_windows.cc with the host's, as MinGW-w64's std::atomic wait
// can miss a wake-up and sleep for ever.
#pragma once

#include <atomic>
#include <cstdint>

// Returns once value is not old; it may also return early, so a caller
// checks again.
void os_sleep_while(const std::atomic<std::uint64_t>& value, std::uint64_t old);

// Wakes every thread sleeping on value, after a change to it.
void os_wake_sleepers(std::atomic<std::uint64_t>& value);
