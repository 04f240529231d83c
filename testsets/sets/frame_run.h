// The frame's file work (common/text_file.h, answers.h) run inside the
// tool, for solve, stress, checkpoints and the setter's tests: a run-time
// error that stops it comes back as its code instead of ending the tool,
// and the frame is left as the next run needs it, the work's files closed
// and io_result clear. Work that ends by itself closes its own files.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

#include "common/text_file.h"

// Runs work with its run-time errors taken back. When one stops it,
// at_stop (if given) sees the files as the stop left them (where a reading
// stopped); then each of files still open is closed and io_result cleared.
// Returns the code of the error that stopped work, nullopt when none did.
std::optional<std::uint16_t> run_in_frame(const std::function<void()>& work,
                                          std::initializer_list<TextFile*> files,
                                          const std::function<void()>& at_stop = {});
