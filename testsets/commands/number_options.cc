/*
 * Builds validators that answer a word with an empty string to accept it, or with the word and the
 * allowed range to refuse it. They run after the function that built them has returned, so they
 * hold copies of the bounds and the text.
 */
#include "testsets/commands/number_options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A bound as a person writes it: "0.01", "3600", "1048576".
std::string bound_text(double bound) {
  char text[32];
  // Fifteen digits keep 1048576 whole, where plain %g would give 1.04858e+06.
  std::snprintf(text, sizeof text, "%.15g", bound);
  return text;
}

}  // namespace

CLI::Validator number_from(double low, double high) {
  const std::string range = " is not a number from " + bound_text(low) + " to " + bound_text(high);
  return CLI::Validator(
      [low, high, range](const std::string& word) -> std::string {
        char* end = nullptr;
        errno = 0;
        const double value = word.empty() ? 0 : std::strtod(word.c_str(), &end);
        // The whole word must be read, so "2x" is refused. errno catches overflow, and isfinite
        // refuses "inf" and "nan", which strtod reads without error.
        const bool read = !word.empty() && end == word.c_str() + word.size() && errno == 0 &&
                          std::isfinite(value);
        return read && value >= low && value <= high ? std::string() : word + range;
      },
      "NUMBER");
}

CLI::Validator whole_number_from(long long low, long long high) {
  const std::string range =
      " is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  return CLI::Validator(
      [low, high, range](const std::string& word) -> std::string {
        char* end = nullptr;
        errno = 0;
        // Base 10 reads "010" as 10; "1.5" stops at the point and is refused.
        const long long value = word.empty() ? 0 : std::strtoll(word.c_str(), &end, 10);
        const bool read = !word.empty() && end == word.c_str() + word.size() && errno == 0;
        return read && value >= low && value <= high ? std::string() : word + range;
      },
      "N");
}
