/*
 * Settles where a run's package, limits and checker come from, and records each choice in the
 * notes with its origin. find_package comes first, as the PackagePlace it fills is what run_limits
 * and checker_source read. Options typed by the user win over the package's files, which win over
 * the defaults.
 */
#include "testsets/commands/run_package.h"

#include <cstdio>
#include <filesystem>

#include "testsets/commands/report.h"
#include "testsets/host/file.h"
#include "testsets/host/paths.h"
#include "testsets/package/package_reading.h"

namespace {

// %g drops trailing zeros: 2.0 gives "2 s" and 0.5 gives "0.5 s".
std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

}  // namespace

bool find_package(const std::string& dir, const std::string& program,
                  const std::string& layout_name, PackagePlace* place,
                  std::vector<std::string>* notes) {
  place->folder = dir + "/" + program;
  if (!is_folder(place->folder)) {
    report_error(place->folder + ": not a folder (--dir holds a package for each program)");
    return false;
  }
  // A named layout is taken without looking at the package's files; only the search below can fail
  // for want of test files.
  if (!layout_name.empty()) {
    place->layout = layout_named(layout_name);
    notes->push_back("package: " + place->folder + ", layout " + layout_name + " (--layout)");
    return true;
  }
  place->layout = layout_of_package(place->folder, program);
  if (place->layout == nullptr) {
    report_error(place->folder + ": holds no test file of any layout; give --layout");
    return false;
  }
  notes->push_back("package: " + place->folder + ", layout " + std::string(place->layout->name) +
                   " (found from its files; --layout to name another)");
  return true;
}

Limits run_limits(const LimitChoice& choice, const PackagePlace* package,
                  std::vector<std::string>* notes) {
  Limits limits = choice.limits();
  PackageLimits own;
  if (package != nullptr) own = package_limits(package->folder, *package->layout);
  const char* kDefault = package != nullptr ? "the default: the package sets none" : "the default";
  std::string time_from = choice.time_given ? "--time-limit" : kDefault;
  std::string memory_from = choice.memory_given ? "--memory-limit" : kDefault;
  // Time and memory are settled separately, so one may come from an option and the other from the
  // package.
  if (!choice.time_given && own.time_seconds) {
    limits.time_seconds = *own.time_seconds;
    time_from = own.time_file;
  }
  if (!choice.memory_given && own.memory_mib) {
    // Widened before the shift: 4096 MiB is 2^32 bytes, too large for 32 bits.
    limits.memory_bytes = static_cast<std::uint64_t>(*own.memory_mib) << 20;
    memory_from = own.memory_file;
  }
  notes->push_back("limits: CPU " + seconds_text(limits.time_seconds) + " (" + time_from +
                   "), memory " + std::to_string(limits.memory_bytes >> 20) + " MiB (" +
                   memory_from + "), the stack as large as the memory");
  return limits;
}

std::string checker_source(const std::optional<std::string>& given, const PackagePlace* package,
                           std::vector<std::string>* notes) {
  std::string source = given.value_or("");
  const char* from = "--checker";
  // Tests whether --checker was given, not whether it is empty, so an empty one still keeps the
  // package's checker out.
  if (!given && package != nullptr) {
    source = output_checker_source(package->folder);
    from = "the package's own";
  }
  if (!source.empty())
    notes->push_back("checker: " + source + " (" + from + "; exit 42 accepts, 43 rejects)");
  return source;
}
