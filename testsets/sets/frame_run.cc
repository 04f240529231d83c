#include "testsets/sets/frame_run.h"

#include "common/run_time_error.h"

std::optional<std::uint16_t> run_in_frame(const std::function<void()>& work,
                                          std::initializer_list<TextFile*> files,
                                          const std::function<void()>& at_stop) {
  const ScopedRunTimeErrorTrap trap;
  try {
    work();
    return std::nullopt;
  } catch (const StoppedRun& stopped) {
    if (at_stop) at_stop();
    // The error is cleared as it is taken back, so the closes go ahead; a
    // close records its own failure and never stops, and the error that
    // ended the work is the one that counts.
    for (TextFile* file : files) {
      if (file->mode != FileMode::kClosed) close_file(*file);
    }
    io_result = 0;
    return stopped.code;
  }
}
