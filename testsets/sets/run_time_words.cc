/*
 * Reads the numeric code out of a run-time error's report line and, separately, puts such a code
 * into words.
 */
#include "testsets/sets/run_time_words.h"

#include <charconv>

#include "common/run_time_error.h"

std::optional<std::uint16_t> run_time_error_code(std::string_view line) {
  constexpr std::string_view kStart = "Runtime error ";
  if (!line.starts_with(kStart)) return std::nullopt;
  line.remove_prefix(kStart.size());
  std::uint16_t code = 0;
  // For "Runtime error 101 at 0x0A1B2C3D" parsing stops after 101 and " at " must follow. A number
  // above 65535 does not fit the code and gives nullopt, as does a missing number.
  const auto [end, failure] = std::from_chars(line.data(), line.data() + line.size(), code);
  if (failure != std::errc() ||
      !std::string_view(end, line.data() + line.size()).starts_with(" at "))
    return std::nullopt;
  return code;
}

std::string run_time_error_words(std::uint16_t code) {
  switch (code) {
    case kFileNotFound:
      return "a file was not found";
    case kPathNotFound:
      return "a folder on the path was not found";
    case kTooManyOpenFiles:
      return "too many files were open";
    case kAccessDenied:
      return "access to a file was denied";
    case kInvalidHandle:
      return "a file's handle was not valid";
    case kDiskReadError:
      return "a read from disk failed";
    case kDiskWriteError:
      return "a write to disk failed";
    // These four codes share one wording.
    case kFileNotAssigned:
    case kFileNotOpen:
    case kFileNotOpenForInput:
    case kFileNotOpenForOutput:
      return "a file was used in a way it was not opened for";
    case kInvalidNumericFormat:
      return "a number could not be read";
    case kHeapOverflow:
      return "memory ran out";
    // An unlisted code still gets a sentence, with its number kept.
    default:
      return "the program stopped with error code " + std::to_string(code);
  }
}
