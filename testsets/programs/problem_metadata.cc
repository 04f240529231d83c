/*
 * Derives a problem's title and time limit from built-in data and the user's choices, and checks
 * license names against a fixed list.
 */
#include "testsets/programs/problem_metadata.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "testsets/programs/judge_files.h"
#include "testsets/programs/registry.h"

namespace {

constexpr std::array<std::string_view, 7> kLicenses = {
    "unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational", "permission"};

}  // namespace

std::string problem_title(std::string_view program) {
  const std::string_view statement = judge_text(program, "statement.tex");
  constexpr std::string_view kCommand = "\\problemname{";
  const std::size_t start = statement.find(kCommand);
  assert(start != std::string_view::npos);  // every statement names its problem
  // The title ends at the first '}' after the command, so it cannot hold braces itself.
  const std::size_t from = start + kCommand.size();
  return std::string(statement.substr(from, statement.find('}', from) - from));
}

int time_limit_seconds(const PackageMetadata& metadata, std::string_view program) {
  const double seconds = metadata.time_limit
                             ? *metadata.time_limit
                             : program_entry(program).slowest_accepted * kTimeSafetyFactor;
  // The 1e-9 keeps rounding noise from adding a second: 3.0000000001 gives 3, while 3.1 gives 4. A
  // result below one, such as 0, becomes 1.
  return std::max(1, static_cast<int>(std::ceil(seconds - 1e-9)));
}

bool is_known_license(std::string_view license) {
  for (const std::string_view known : kLicenses) {
    if (known == license) return true;
  }
  return false;
}

// A name outside kLicenses also gives true, so is_known_license has to be asked separately.
bool license_needs_owner(std::string_view license) {
  return license != "unknown" && license != "public domain";
}
