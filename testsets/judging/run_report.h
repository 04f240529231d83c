// The report of a solution judged on a set: one line per test in test
// order, then the summary ("AC 70/72, WA 2: tests 41, 57; slowest 0.31 s on
// test 70; peak 12 MiB"), the line ends fed and how the runs were isolated,
// or the same as one JSON document.
#pragma once

#include <string>
#include <vector>

#include "testsets/inputs/line_ends.h"
#include "testsets/judging/verdict.h"
#include "testsets/launch/limits.h"

struct RunReport {
  std::string program;
  std::string solution;
  Limits limits;
  std::string isolation;              // what the runs were isolated by, in words
  std::vector<std::string> not_kept;  // the sandbox's promises this host did not keep
  std::vector<TestVerdict> verdicts;
  // Said before the tests: where the tests and the limits came from
  // ("limits: CPU 1 s (problem.yaml), memory 256 MiB (the default)").
  std::vector<std::string> notes;
  // The sample, judged first and shown apart from the tests: none, or one.
  std::vector<TestVerdict> sample;
  // A signal stopped the run: verdicts holds the tests judged by then, of
  // tests_asked.
  bool interrupted = false;
  std::size_t tests_asked = 0;
  LineEnds line_ends = LineEnds::kLf;  // the line ends the solution was fed
  std::string line_ends_source;        // why those: "--eol crlf", "the package's files as they are"
};

// "line ends: LF (the default; ...)": the line ends a run or stress fed the
// solution, and why.
std::string line_ends_line(LineEnds ends, const std::string& source);
// The line ends --eol asks for ("lf", "crlf"; empty when not given: LF),
// and why, in words, for the report.
LineEnds line_ends_asked(const std::string& eol);
std::string line_ends_source(const std::string& eol);

// "test 41: WA 0.02 s 3.1 MiB: instance 5: expected YES, found NO".
std::string verdict_line(const TestVerdict& verdict);
// The lines shown under a failed test's line from its standard error (RTE
// and WA): the first few, each cut short, and the last, indented; empty
// when there is none to show.
std::string errors_shown(const TestVerdict& verdict);
// "sample: AC 0.01 s 3.1 MiB": the sample's verdict, shown apart.
std::string sample_line(const TestVerdict& verdict);
// The summary line.
std::string summary_line(const std::vector<TestVerdict>& verdicts);

// "isolation: every promise kept (...)", or "isolation: not kept here: ...;
// ...": the line run and stress show of how their runs were isolated.
std::string isolation_line(const std::string& isolation, const std::vector<std::string>& not_kept);

std::string text_report(const RunReport& report);
// The text report in its parts: what is said before the tests (the notes,
// the line ends, the sample's lines), one test's lines, and the summary and isolation after.
std::string text_head(const RunReport& report);
std::string test_text(const TestVerdict& verdict);
std::string text_tail(const RunReport& report);
std::string json_report(const RunReport& report);
