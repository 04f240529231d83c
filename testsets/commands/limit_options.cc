/*
 * Declares the limit options, turns the choices into Limits for the launcher, and readies the host
 * before a solution runs. The parser writes into the caller's LimitChoice by reference, so that
 * object must outlive the parsing. ready_isolation then takes the box ids before it looks at the
 * host's isolation, and stops at the first step that refuses.
 */
#include "testsets/commands/limit_options.h"

#include "testsets/commands/number_options.h"

#include <string>

#include "testsets/commands/report.h"
#include "testsets/host/interruption.h"
#include "testsets/launch/launch.h"

Limits LimitChoice::limits() const {
  Limits limits;
  limits.time_seconds = time_limit;
  // From MiB to bytes: 256 becomes 268435456. It is widened before the shift because 2048 MiB is
  // already 2^31 bytes, too many for a 32-bit int.
  limits.memory_bytes = static_cast<std::uint64_t>(memory_limit) << 20;
  limits.processes = processes;
  return limits;
}

bool ready_isolation(const LimitChoice& choice, int jobs, int* exit_status) {
  // The probe of the host makes a folder and a cgroup of its own, which a
  // signal must not leave behind: it is noted, and the run stops after.
  defer_interruptions();
  // An empty answer means the ids were taken; otherwise it holds the reason for the refusal.
  const std::string refused =
      use_box_ids(choice.first_box_id != 0 ? choice.first_box_id : kFirstBoxId, jobs);
  if (!refused.empty()) {
    report_error("--box-ids: " + refused);
    *exit_status = 2;
    return false;
  }
  const Isolation& isolation = host_isolation();
  if (interruption() != 0) {
    *exit_status = 1;
    return false;
  }
  // Under "best" the promises not kept do not stop the run here; run_run puts them in its report
  // instead.
  if (choice.isolation == "strict" && !isolation.not_kept.empty()) {
    std::string words;
    for (const std::string& promise : isolation.not_kept)
      words += (words.empty() ? "" : "; ") + promise;
    report_error("--isolation strict: this host does not keep " + words);
    *exit_status = 1;
    return false;
  }
  return true;
}

void add_limit_options(CLI::App& command, LimitChoice& choice, const char* run) {
  // The value alone cannot tell a default from a typed --time-limit 2, so the each callback notes
  // that the option was given. The memory limit does the same.
  command
      .add_option("--time-limit", choice.time_limit,
                  std::string("CPU seconds a ") + run +
                      " may take (the wall clock 1.5 times that and 0.1 s more)")
      ->check(number_from(0.01, 3600))
      ->each([&choice](const std::string&) { choice.time_given = true; })
      ->capture_default_str();
  command
      .add_option("--memory-limit", choice.memory_limit,
                  std::string("MiB of memory a ") + run + " may take")
      ->check(whole_number_from(8, 1 << 20))
      ->each([&choice](const std::string&) { choice.memory_given = true; })
      ->capture_default_str();
  command
      .add_option("--processes", choice.processes,
                  std::string("processes and threads a ") + run + " may have at once")
      ->check(whole_number_from(1, 4096))
      ->capture_default_str();
  command
      .add_option("--isolation", choice.isolation,
                  "best: what this host allows, the promises it cannot keep said in the "
                  "report; strict: refuse to run where any is not kept")
      ->check(CLI::IsMember({"best", "strict"}))
      ->capture_default_str();
  // No range is checked while parsing: ready_isolation passes the number to use_box_ids, which may
  // refuse it. A typed 0 means the default.
  command.add_option("--box-ids", choice.first_box_id,
                     "run as root: the user and group ids of the boxes, one a worker, from "
                     "this one (default 61000); ids of the system's users or groups are refused");
}
