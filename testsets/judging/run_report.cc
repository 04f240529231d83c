#include "testsets/judging/run_report.h"

#include <cstdio>
#include <map>

#include "testsets/judging/fed_input.h"
#include "testsets/sets/test_list.h"

namespace {

constexpr Verdict kVerdictOrder[] = {Verdict::kWrongAnswer, Verdict::kTimeLimit,
                                     Verdict::kRunTimeError, Verdict::kMemoryLimit,
                                     Verdict::kOutputLimit};

std::string format(const char* pattern, double value) {
  char text[48];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string mebibytes(std::uint64_t bytes) {
  return format(bytes < (10u << 20) ? "%.1f MiB" : "%.0f MiB",
                static_cast<double>(bytes) / (1 << 20));
}

// The time shown: the CPU time, or the wall clock's where it stopped the run
// or where the host measures no CPU time.
double shown_seconds(const TestVerdict& verdict) {
  const bool wall = !verdict.cpu_measured || (verdict.verdict == Verdict::kTimeLimit &&
                                              verdict.wall_seconds > verdict.cpu_seconds);
  return wall ? verdict.wall_seconds : verdict.cpu_seconds;
}

std::string test_list(const std::vector<int>& tests) {
  return (tests.size() == 1 ? "test " : "tests ") + test_list_text(tests);
}

std::size_t accepted_count(const std::vector<TestVerdict>& verdicts) {
  std::size_t count = 0;
  for (const TestVerdict& verdict : verdicts) count += verdict.verdict == Verdict::kAccepted;
  return count;
}

}  // namespace

std::string verdict_line(const TestVerdict& verdict) {
  std::string line = "test " + std::to_string(verdict.test) + ": " + verdict_name(verdict.verdict) +
                     " " + format("%.2f s", shown_seconds(verdict)) + " " +
                     mebibytes(verdict.peak_bytes);
  if (!verdict.detail.empty()) line += ": " + verdict.detail;
  return line;
}

std::string summary_line(const std::vector<TestVerdict>& verdicts) {
  std::map<Verdict, std::vector<int>> by_verdict;
  const TestVerdict* slowest = nullptr;
  std::uint64_t peak = 0;
  for (const TestVerdict& verdict : verdicts) {
    by_verdict[verdict.verdict].push_back(verdict.test);
    if (slowest == nullptr || shown_seconds(verdict) > shown_seconds(*slowest)) slowest = &verdict;
    peak = std::max(peak, verdict.peak_bytes);
  }
  std::string line =
      "AC " + std::to_string(accepted_count(verdicts)) + "/" + std::to_string(verdicts.size());
  for (const Verdict verdict : kVerdictOrder) {
    const auto found = by_verdict.find(verdict);
    if (found == by_verdict.end()) continue;
    line += std::string(", ") + verdict_name(verdict) + " " + std::to_string(found->second.size()) +
            ": " + test_list(found->second);
  }
  if (slowest != nullptr) {
    line += format("; slowest %.2f s", shown_seconds(*slowest)) + " on test " +
            std::to_string(slowest->test);
  }
  return line + "; peak " + mebibytes(peak);
}

std::string text_report(const RunReport& report) {
  std::string text;
  for (const std::string& note : report.notes) text += note + "\n";
  text += line_ends_line(report.line_ends, report.line_ends_source) + "\n";
  for (const TestVerdict& verdict : report.verdicts) text += verdict_line(verdict) + "\n";
  return text + summary_line(report.verdicts) + "\n" +
         isolation_line(report.isolation, report.not_kept) + "\n";
}

std::string json_escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", byte);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string line_ends_line(LineEnds ends, const std::string& source) {
  return std::string("line ends: ") + line_ends_shown(ends) + " (" + source + ")";
}

LineEnds line_ends_asked(const std::string& eol) {
  return eol == "crlf" ? LineEnds::kCrLf : LineEnds::kLf;
}

std::string line_ends_source(const std::string& eol) {
  if (eol.empty())
    return "as every package and the statement have them; --eol crlf feeds the "
           "programs' own";
  return "--eol " + eol + (eol == "crlf" ? ", the programs' own" : "");
}

std::string isolation_line(const std::string& isolation, const std::vector<std::string>& not_kept) {
  if (not_kept.empty()) return "isolation: every promise kept (" + isolation + ")";
  std::string line = "isolation: not kept here: ";
  for (std::size_t k = 0; k < not_kept.size(); ++k) line += (k == 0 ? "" : "; ") + not_kept[k];
  return line;
}

std::string json_report(const RunReport& report) {
  std::string text = "{\n  \"program\": \"" + json_escaped(report.program) + "\",\n";
  text += "  \"solution\": \"" + json_escaped(report.solution) + "\",\n";
  text += "  \"limits\": {\"time_seconds\": " + format("%g", report.limits.time_seconds) +
          ", \"wall_seconds\": " + format("%g", report.limits.wall_seconds()) +
          ", \"memory_bytes\": " + std::to_string(report.limits.memory_bytes) + "},\n";
  text += std::string("  \"line_ends\": \"") + line_ends_shown(report.line_ends) +
          "\", \"line_ends_source\": \"" + json_escaped(report.line_ends_source) + "\",\n";
  text += "  \"isolation\": \"" + json_escaped(report.isolation) + "\",\n  \"not_kept\": [";
  for (std::size_t k = 0; k < report.not_kept.size(); ++k)
    text += (k == 0 ? "\"" : ", \"") + json_escaped(report.not_kept[k]) + "\"";
  text += "],\n  \"notes\": [";
  for (std::size_t k = 0; k < report.notes.size(); ++k)
    text += (k == 0 ? "\"" : ", \"") + json_escaped(report.notes[k]) + "\"";
  text += "],\n  \"tests\": [";
  std::map<Verdict, std::vector<int>> by_verdict;
  std::uint64_t peak = 0;
  for (std::size_t k = 0; k < report.verdicts.size(); ++k) {
    const TestVerdict& verdict = report.verdicts[k];
    by_verdict[verdict.verdict].push_back(verdict.test);
    peak = std::max(peak, verdict.peak_bytes);
    text += std::string(k == 0 ? "\n" : ",\n") + "    {\"test\": " + std::to_string(verdict.test) +
            ", \"verdict\": \"" + verdict_name(verdict.verdict) +
            "\", \"cpu_seconds\": " + format("%.3f", verdict.cpu_seconds) +
            ", \"wall_seconds\": " + format("%.3f", verdict.wall_seconds) +
            ", \"peak_bytes\": " + std::to_string(verdict.peak_bytes) + ", \"detail\": \"" +
            json_escaped(verdict.detail) + "\"}";
  }
  text += "\n  ],\n  \"summary\": {\"tests\": " + std::to_string(report.verdicts.size()) +
          ", \"accepted\": " + std::to_string(accepted_count(report.verdicts)) +
          ", \"peak_bytes\": " + std::to_string(peak) + ", \"by_verdict\": {";
  bool first = true;
  for (const auto& [verdict, tests] : by_verdict) {
    text += std::string(first ? "" : ", ") + "\"" + verdict_name(verdict) + "\": [";
    for (std::size_t k = 0; k < tests.size(); ++k)
      text += (k == 0 ? "" : ", ") + std::to_string(tests[k]);
    text += "]";
    first = false;
  }
  return text + "}, \"line\": \"" + json_escaped(summary_line(report.verdicts)) + "\"}\n}\n";
}
