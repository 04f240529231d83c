#include "testsets/host/error_report.h"

#include <cstdio>
#include <string>

void report_error(std::string_view message) {
  constexpr std::string_view kLead = "testsets: ";
  std::string line;
  line.reserve(kLead.size() + message.size() + 1);
  line.append(kLead).append(message).push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
