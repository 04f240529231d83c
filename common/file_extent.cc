#include "common/file_extent.h"

#include <algorithm>
#include <cassert>

#include "common/os_wait.h"

namespace {

// A hint to the processor that this is a spin-wait, where it has one.
inline void pause_while_spinning() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

void publish(FileExtent& extent, std::uint64_t change) {
  extent.state.fetch_add(change, std::memory_order_release);
  os_wake_sleepers(extent.state);
}

}  // namespace

void wait_for_change(const std::atomic<std::uint64_t>& value, std::uint64_t old) {
  // About a tenth of a millisecond of spinning, then sleep.
  constexpr int kSpins = 1 << 12;
  for (int spin = 0; spin < kSpins; ++spin) {
    if (value.load(std::memory_order_acquire) != old) return;
    pause_while_spinning();
  }
  while (value.load(std::memory_order_acquire) == old) os_sleep_while(value, old);
}

void add_written_out(FileExtent& extent, std::size_t bytes) {
  assert((extent.state.load(std::memory_order_relaxed) & 1) == 0);  // not finished yet
  publish(extent, std::uint64_t{bytes} << 1);
}

void finish_written_out(FileExtent& extent) {
  assert((extent.state.load(std::memory_order_relaxed) & 1) == 0);  // finished once
  publish(extent, 1);
}

std::size_t bytes_out_past(const FileExtent& extent, std::uint64_t taken, std::size_t most) {
  for (;;) {
    const std::uint64_t now = extent.state.load(std::memory_order_acquire);
    if ((now & 1) != 0) return most;
    const std::uint64_t out = now >> 1;
    assert(out >= taken);  // a reader takes only bytes that are out
    if (out > taken) return static_cast<std::size_t>(std::min<std::uint64_t>(most, out - taken));
    wait_for_change(extent.state, now);
  }
}
