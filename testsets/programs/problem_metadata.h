// What a package tells of its problem beyond the tests: the name a judge
// shows (its statement's), the time and memory limits, and the license and
// credits the user gives; the uuid is the registry's. Each layout writes them
// in its format's own fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The user's choices, as generate's and verify's options give them.
struct PackageMetadata {
  std::optional<double> time_limit;  // seconds; none: from the accepted solution's timing
  int memory_limit = 256;            // MiB
  std::string license = "unknown";   // a license name of the Kattis format's list
  std::string author;                // empty: none
  std::string source;                // empty: none
  bool force_defaults = false;       // rewrite the defaults a setter may have changed
  // Which of them the command line gave: those alone are set in a default
  // the package holds already (its other fields are the setter's).
  struct Given {
    bool time_limit = false;
    bool memory_limit = false;
    bool license = false;
    bool author = false;
    bool source = false;
  } given;
};

// The problem's name, as its statement's \problemname gives it: "Wheel".
std::string problem_title(std::string_view program);

// The time limit in whole seconds: the user's, rounded up, or the accepted
// solution's slowest test times kTimeSafetyFactor, rounded up, at least one.
int time_limit_seconds(const PackageMetadata& metadata, std::string_view program);
constexpr double kTimeSafetyFactor = 10;

// The license names the Kattis format lists.
bool is_known_license(std::string_view license);
// Whether that license needs a rights owner (an author or a source).
bool license_needs_owner(std::string_view license);
