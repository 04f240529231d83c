#include "testsets/host/error_report.h"

#include <cstdio>
#include <string>

void report_error(std::string_view message, std::string_view below) {
  constexpr std::string_view kLead = "testsets: ";
  std::string line;
  line.reserve(kLead.size() + message.size() + below.size() + 2);
  line.append(kLead).append(message).push_back('\n');
  if (!below.empty()) line.append(below).push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
