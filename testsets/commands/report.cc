#include "testsets/commands/report.h"

#include <cstdio>
#include <string>

void report_error(std::string_view message) {
  // One write, so that lines of workers writing at once never interleave.
  std::string line = "testsets: ";
  line.append(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

int report_usage_error(std::string_view message, std::string_view usage) {
  report_error(message);
  std::string line(usage);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  return 2;
}
