/*
 * Puts each report together in one string first, which write_out then hands to stderr in a single
 * fwrite and flushes.
 */
#include "testsets/host/error_report.h"

#include <cstdio>
#include <string>

namespace {

void write_out(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void report_error(std::string_view message, std::string_view below) {
  constexpr std::string_view kLead = "testsets: ";
  std::string line;
  // The 2 is for the line ends: a message of 5 with nothing below reserves 17 and uses 16.
  line.reserve(kLead.size() + message.size() + below.size() + 2);
  line.append(kLead).append(message).push_back('\n');
  if (!below.empty()) line.append(below).push_back('\n');
  write_out(line);
}

void report_aside(std::string_view line) { write_out(std::string(line) + "\n"); }
