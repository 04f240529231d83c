/*
 * Adds to an error what helps the user act on it: the full temporary folder, or the usage line.
 */
#include "testsets/commands/report.h"

#include <cerrno>
#include <string>

#include "testsets/host/file.h"
#include "testsets/host/paths.h"

std::string naming_temporary_folder(const std::string& failure) {
  // Only the message's text arrives here, so a full disk is recognised by the system's wording for
  // ENOSPC.
  if (failure.find(system_message(ENOSPC)) == std::string::npos) return failure;
  const std::string folder = temporary_folder();
  return failure + "; TMPDIR (" + (folder.empty() ? std::string("the temporary folder") : folder) +
         ") is full: give it more room, or set TMPDIR to a folder that has it";
}

int report_usage_error(std::string_view message, std::string_view usage) {
  report_error(message, usage);
  return 2;
}
