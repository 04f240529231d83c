/*
 * Turns the verdicts of a judged run into text for a terminal or into one JSON document. The text
 * report is the head, one block per test and the tail joined in that order, and each part can also
 * be built alone. One test's line comes from verdict_line, which the sample's line reuses with its
 * opening words replaced. Both forms take their totals from the verdicts held in the report, and
 * the JSON also carries the text form's summary line. Nothing here keeps state between calls.
 */
#include "testsets/judging/run_report.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "testsets/inputs/line_ends.h"
#include "testsets/sets/chosen_tests.h"
#include "testsets/text/json_text.h"

namespace {

// The order failures take in the summary line. Accepted is absent because its count opens that
// line; a verdict missing here would be left out of the summary without a word.
constexpr Verdict kVerdictOrder[] = {Verdict::kWrongAnswer, Verdict::kTimeLimit,
                                     Verdict::kRunTimeError, Verdict::kMemoryLimit,
                                     Verdict::kOutputLimit};

// The pattern must take exactly one double. Text past 47 characters is cut by snprintf, so
// patterns have to stay short.
std::string format(const char* pattern, double value) {
  char text[48];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string mebibytes(std::uint64_t bytes) {
  // One decimal below 10 MiB and none from there on: 3250586 bytes give "3.1 MiB", 12582912 give
  // "12 MiB".
  return format(bytes < (10u << 20) ? "%.1f MiB" : "%.0f MiB",
                static_cast<double>(bytes) / (1 << 20));
}

// The time shown: the CPU time, or the wall clock's where it stopped the run
// or where the host measures no CPU time.
double shown_seconds(const TestVerdict& verdict) {
  // A time-limit verdict shows the larger of the two clocks: with 0.50 s of CPU and 3.10 s of wall
  // clock, 3.10 is shown, since 0.50 would not explain the verdict.
  const bool wall = !verdict.cpu_measured || (verdict.verdict == Verdict::kTimeLimit &&
                                              verdict.wall_seconds > verdict.cpu_seconds);
  return wall ? verdict.wall_seconds : verdict.cpu_seconds;
}

std::string test_list(const std::vector<int>& tests) {
  return (tests.size() == 1 ? "test " : "tests ") + test_list_text(tests);
}

// Standard error shown under a test's line: this many lines at most, each
// at most this many bytes.
constexpr std::size_t kErrorLinesShown = 6;
constexpr std::size_t kErrorLineBytes = 200;

// line with control bytes shown as '?' (a terminal's escapes among them),
// cut short where it is long, on a character's first byte.
std::string shown_error_line(std::string_view line) {
  // Each byte gives exactly one byte, tabs stay, and bytes from 0x80 on pass through, so UTF-8
  // text survives. The comparison needs the unsigned value: where char is signed, those bytes
  // would be negative and count as below 0x20.
  std::string shown;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 && c != '\t' ? '?' : byte == 0x7f ? '?' : c;
  }
  if (shown.size() <= kErrorLineBytes) return shown;
  // shown[cut] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) the
  // cut moves back, so a three-byte character at offsets 199 to 201 is dropped whole and 199 bytes
  // remain before the dots.
  std::size_t cut = kErrorLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "...";
}

// The lines of text, their ends (LF or CR LF) taken off, the empty ones at
// the end left out.
std::vector<std::string_view> text_lines(std::string_view text) {
  // The views point into text, so the caller must keep its bytes alive and unchanged while it uses
  // them.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // A last line without LF runs to the end of text. The next start is then past the size, which
    // ends the loop; text ending in LF adds no empty line of its own.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  // Lines of only spaces and tabs count as empty here too. Blank lines between others are kept.
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
    lines.pop_back();
  return lines;
}

std::size_t accepted_count(const std::vector<TestVerdict>& verdicts) {
  std::size_t count = 0;
  for (const TestVerdict& verdict : verdicts) count += verdict.verdict == Verdict::kAccepted;
  return count;
}

}  // namespace

std::string verdict_line(const TestVerdict& verdict) {
  // sample_line relies on the first colon coming right after the test's number, so nothing before
  // it may hold another.
  std::string line = "test " + std::to_string(verdict.test) + ": " + verdict_name(verdict.verdict) +
                     " " + format("%.2f s", shown_seconds(verdict)) + " " +
                     mebibytes(verdict.peak_bytes);
  if (!verdict.detail.empty()) line += ": " + verdict.detail;
  return line;
}

std::string errors_shown(const TestVerdict& verdict) {
  // The other verdicts are explained by their detail alone, so their standard error is not shown
  // in the text report.
  if (verdict.verdict != Verdict::kRunTimeError && verdict.verdict != Verdict::kWrongAnswer)
    return {};
  std::vector<std::string_view> lines = text_lines(verdict.errors);
  // True when the run wrote more than was kept, so the real end of the message is not at hand.
  const bool cut = verdict.errors_bytes > verdict.errors.size();
  // The last line of a long message (an exception's, a traceback's) says
  // most: the first lines and it are shown. Where the kept bytes end before
  // the message does, their last line is a piece of one, left out.
  if (cut && !lines.empty()) lines.pop_back();
  // At most six lines are printed whole. Of nine complete lines, the first four are shown, then
  // "[4 more lines]", then the ninth: six rows. When the text was cut, five lines and the byte
  // count make the six, as there is no true last line to show.
  const std::size_t first = lines.size() <= kErrorLinesShown ? lines.size()
                            : cut                            ? kErrorLinesShown - 1
                                                             : kErrorLinesShown - 2;
  std::string text;
  for (std::size_t k = 0; k < first; ++k) text += "  stderr: " + shown_error_line(lines[k]) + "\n";
  // This row is written even if no line is left, as when the kept bytes are one long line without
  // an end.
  if (cut) {
    text += "  stderr: [" + std::to_string(verdict.errors_bytes) + " bytes in all]\n";
  } else if (first < lines.size()) {
    text += "  stderr: [" + std::to_string(lines.size() - first - 1) + " more lines]\n";
    text += "  stderr: " + shown_error_line(lines.back()) + "\n";
  }
  return text;
}

std::string sample_line(const TestVerdict& verdict) {
  const std::string line = verdict_line(verdict);
  // Replaces everything before the first colon: "test 1: AC 0.01 s" becomes "sample: AC 0.01 s".
  return "sample" + line.substr(line.find(':'));
}

std::string summary_line(const std::vector<TestVerdict>& verdicts) {
  std::map<Verdict, std::vector<int>> by_verdict;
  const TestVerdict* slowest = nullptr;
  std::uint64_t peak = 0;
  for (const TestVerdict& verdict : verdicts) {
    by_verdict[verdict.verdict].push_back(verdict.test);
    // The comparison is strict, so among equal times the earliest test in the list is named. The
    // times compared are the ones shown, which may be wall clock for some tests and CPU for
    // others.
    if (slowest == nullptr || shown_seconds(verdict) > shown_seconds(*slowest)) slowest = &verdict;
    peak = std::max(peak, verdict.peak_bytes);
  }
  // The total is the number of tests judged, which after an interruption is less than the number
  // asked for.
  std::string line =
      "AC " + std::to_string(accepted_count(verdicts)) + "/" + std::to_string(verdicts.size());
  for (const Verdict verdict : kVerdictOrder) {
    const auto found = by_verdict.find(verdict);
    if (found == by_verdict.end()) continue;
    line += std::string(", ") + verdict_name(verdict) + " " + std::to_string(found->second.size()) +
            ": " + test_list(found->second);
  }
  // Null only when there are no verdicts; the line is then "AC 0/0; peak 0.0 MiB".
  if (slowest != nullptr) {
    line += format("; slowest %.2f s", shown_seconds(*slowest)) + " on test " +
            std::to_string(slowest->test);
  }
  return line + "; peak " + mebibytes(peak);
}

std::string text_head(const RunReport& report) {
  std::string text;
  for (const std::string& note : report.notes) text += note + "\n";
  text += line_ends_line(report.line_ends, report.line_ends_source) + "\n";
  for (const TestVerdict& verdict : report.sample)
    text += sample_line(verdict) + "\n" + errors_shown(verdict);
  return text;
}

std::string test_text(const TestVerdict& verdict) {
  return verdict_line(verdict) + "\n" + errors_shown(verdict);
}

std::string text_tail(const RunReport& report) {
  // Goes in front of the summary on the same line, as in "interrupted: 12 of 70 tests judged; AC
  // 12/12".
  const std::string stopped =
      report.interrupted ? "interrupted: " + std::to_string(report.verdicts.size()) + " of " +
                               std::to_string(report.tests_asked) + " tests judged; "
                         : std::string();
  return stopped + summary_line(report.verdicts) + "\n" +
         isolation_line(report.isolation, report.not_kept) + "\n";
}

std::string text_report(const RunReport& report) {
  std::string text = text_head(report);
  for (const TestVerdict& verdict : report.verdicts) text += test_text(verdict);
  return text + text_tail(report);
}

std::string line_ends_line(LineEnds ends, const std::string& source) {
  return std::string("line ends: ") + line_ends_shown(ends) + " (" + source + ")";
}

LineEnds line_ends_asked(const std::string& eol) {
  // Any word but "crlf", the empty one included, gives LF; an unknown word is not reported here.
  return eol == "crlf" ? LineEnds::kCrLf : LineEnds::kLf;
}

std::string line_ends_source(const std::string& eol) {
  if (eol.empty())
    return "as every package and the statement have them; --eol crlf feeds the "
           "programs' own";
  return "--eol " + eol + (eol == "crlf" ? ", the programs' own" : "");
}

std::string isolation_line(const std::string& isolation, const std::vector<std::string>& not_kept) {
  // The words for what isolated the runs appear only when nothing was missing; otherwise the
  // unkept promises take their place.
  if (not_kept.empty()) return "isolation: every promise kept (" + isolation + ")";
  std::string line = "isolation: not kept here: ";
  for (std::size_t k = 0; k < not_kept.size(); ++k) line += (k == 0 ? "" : "; ") + not_kept[k];
  return line;
}

std::string json_report(const RunReport& report) {
  // The document is put together by hand, so free text has to go through json_escaped before it is
  // quoted. Verdict names are fixed words and go in as they are.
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
  text += "],\n  \"sample\": ";
  // One object, or null below when there is none. The loop writes no separator, so the document
  // stays valid only with at most one sample.
  for (const TestVerdict& verdict : report.sample) {
    text += std::string("{\"verdict\": \"") + verdict_name(verdict.verdict) +
            "\", \"cpu_seconds\": " + format("%.3f", verdict.cpu_seconds) +
            ", \"peak_bytes\": " + std::to_string(verdict.peak_bytes) + ", \"detail\": \"" +
            json_escaped(verdict.detail) + "\"}";
  }
  if (report.sample.empty()) text += "null";
  text += ",\n  \"notes\": [";
  for (std::size_t k = 0; k < report.notes.size(); ++k)
    text += (k == 0 ? "\"" : ", \"") + json_escaped(report.notes[k]) + "\"";
  text += "],\n  \"tests\": [";
  std::map<Verdict, std::vector<int>> by_verdict;
  std::uint64_t peak = 0;
  for (std::size_t k = 0; k < report.verdicts.size(); ++k) {
    const TestVerdict& verdict = report.verdicts[k];
    by_verdict[verdict.verdict].push_back(verdict.test);
    peak = std::max(peak, verdict.peak_bytes);
    // The separator comes before each element but the first, so no comma trails. Unlike the text
    // report, every test carries all its kept standard error, whatever its verdict.
    text += std::string(k == 0 ? "\n" : ",\n") + "    {\"test\": " + std::to_string(verdict.test) +
            ", \"verdict\": \"" + verdict_name(verdict.verdict) +
            "\", \"cpu_seconds\": " + format("%.3f", verdict.cpu_seconds) +
            ", \"wall_seconds\": " + format("%.3f", verdict.wall_seconds) +
            ", \"peak_bytes\": " + std::to_string(verdict.peak_bytes) + ", \"detail\": \"" +
            json_escaped(verdict.detail) + "\", \"standard_error\": \"" +
            json_escaped(verdict.errors) +
            "\", \"standard_error_bytes\": " + std::to_string(verdict.errors_bytes) + "}";
  }
  text += "\n  ],\n  \"interrupted\": " + std::string(report.interrupted ? "true" : "false") +
          ",\n  \"summary\": {\"tests\": " + std::to_string(report.verdicts.size()) +
          ", \"accepted\": " + std::to_string(accepted_count(report.verdicts)) +
          ", \"peak_bytes\": " + std::to_string(peak) + ", \"by_verdict\": {";
  bool first = true;
  // The map goes in the order of the enum and holds only verdicts that occurred, accepted
  // included: {"AC": [1, 3], "WA": [2]}.
  for (const auto& [verdict, tests] : by_verdict) {
    text += std::string(first ? "" : ", ") + "\"" + verdict_name(verdict) + "\": [";
    for (std::size_t k = 0; k < tests.size(); ++k)
      text += (k == 0 ? "" : ", ") + std::to_string(tests[k]);
    text += "]";
    first = false;
  }
  return text + "}, \"line\": \"" + json_escaped(summary_line(report.verdicts)) + "\"}\n}\n";
}
