#include "testsets/commands/summary.h"

#include <algorithm>
#include <cassert>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "testsets/commands/report.h"
#include "testsets/commands/summary_chart.h"
#include "testsets/commands/summary_files.h"
#include "testsets/host/interruption.h"
#include "testsets/host/replacing.h"
#include "testsets/package/package_summary.h"
#include "testsets/sets/set_summary.h"
#include "testsets/text/json_text.h"

namespace {

// What a row is of: its test's number, or its file.
std::string row_name(const SetSummary& summary, std::size_t k) {
  return summary.files.empty() ? std::to_string(summary.tests[k].test) : summary.files[k];
}

// The width of the first column, which names the rows.
int name_width(const SetSummary& summary) {
  std::size_t width = 6;
  for (const std::string& file : summary.files) width = std::max(width, file.size());
  return static_cast<int>(width);
}

void print_text(const std::vector<SetSummary>& summaries) {
  const char* const row =
      "%*s %10" PRIu64 " %12" PRIu64 " %12" PRIu64 " %10u %10u %8" PRIu64 " %8" PRIu64 "\n";
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    if (i != 0) std::printf("\n");
    const int width = name_width(summaries[i]);
    std::printf("%s\n%*s %10s %12s %12s %10s %10s %8s %8s\n", summaries[i].program.c_str(), width,
                summaries[i].files.empty() ? "test" : "file", "instances", "input_bytes",
                "answer_bytes", "smallest_n", "largest_n", "YES", "NO");
    auto print = [&](const std::string& test, const TestFigures& f) {
      std::printf(row, width, test.c_str(), f.instances, f.input_bytes, f.answer_bytes,
                  f.smallest_n, f.largest_n, f.yes, f.no);
    };
    for (std::size_t k = 0; k < summaries[i].tests.size(); ++k)
      print(row_name(summaries[i], k), summaries[i].tests[k]);
    print("total", summaries[i].total);
  }
}

// A field of CSV: quoted, its quotes doubled, where it holds a comma, a
// quote or a line break.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A row per test ("test" rows, the number in the test column) and the set's
// total ("total", the test column empty), so that every column holds one
// kind of value; hand-made files are "file" rows, the file in the column.
void print_csv(const std::vector<SetSummary>& summaries) {
  const bool files = !summaries.empty() && !summaries.front().files.empty();
  std::printf("program,row,%s,instances,input_bytes,answer_bytes,smallest_n,largest_n,yes,no\n",
              files ? "file" : "test");
  for (const SetSummary& summary : summaries) {
    auto print = [&](const char* row, const std::string& test, const TestFigures& f) {
      std::printf("%s,%s,%s,%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%u,%u,%" PRIu64 ",%" PRIu64 "\n",
                  summary.program.c_str(), row, test.c_str(), f.instances, f.input_bytes,
                  f.answer_bytes, f.smallest_n, f.largest_n, f.yes, f.no);
    };
    for (std::size_t k = 0; k < summary.tests.size(); ++k)
      print(files ? "file" : "test", csv_field(row_name(summary, k)), summary.tests[k]);
    print("total", "", summary.total);
  }
}

std::string json_figures(const TestFigures& f) {
  char text[256];
  std::snprintf(text, sizeof text,
                "\"instances\": %" PRIu64 ", \"input_bytes\": %" PRIu64
                ", \"answer_bytes\": %" PRIu64
                ", \"smallest_n\": %u, \"largest_n\": %u, \"yes\": %" PRIu64 ", \"no\": %" PRIu64,
                f.instances, f.input_bytes, f.answer_bytes, f.smallest_n, f.largest_n, f.yes, f.no);
  return text;
}

void print_json(const std::vector<SetSummary>& summaries) {
  std::printf("{\"programs\": [\n");
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    std::printf("  {\"program\": \"%s\",\n   \"tests\": [\n", summaries[i].program.c_str());
    for (std::size_t k = 0; k < summaries[i].tests.size(); ++k) {
      const TestFigures& figures = summaries[i].tests[k];
      const std::string row = summaries[i].files.empty()
                                  ? "\"test\": " + std::to_string(figures.test)
                                  : "\"file\": \"" + json_escaped(summaries[i].files[k]) + "\"";
      std::printf("    {%s, %s}%s\n", row.c_str(), json_figures(figures).c_str(),
                  k + 1 < summaries[i].tests.size() ? "," : "");
    }
    std::printf("   ],\n   \"total\": {%s}}%s\n", json_figures(summaries[i].total).c_str(),
                i + 1 < summaries.size() ? "," : "");
  }
  std::printf("]}\n");
}

}  // namespace

int run_summary(const SummaryOptions& options) {
  defer_interruptions();
  std::vector<SetSummary> summaries;
  std::string error;
  // A place the image cannot go is found before the sets are made.
  std::unique_ptr<ReplacingFile> chart;
  if (!options.svg_file.empty()) {
    chart = std::make_unique<ReplacingFile>(options.svg_file);
    if (!chart->begin(&error)) {
      report_error(error);
      return 1;
    }
  }
  if (!options.files.empty()) {
    assert(options.programs.size() == 1);
    summaries.emplace_back();
    // Each file's failure is reported as it is met.
    if (!summarize_files(*options.programs.front(), options.files, summaries.back())) return 1;
  }
  const bool summarized =
      !options.files.empty() ||
      (options.package_folder.empty() ? summarize_sets(options.programs, summaries, &error)
                                      : summarize_packages(options.package_folder, *options.layout,
                                                           options.programs, summaries, &error));
  if (!summarized || interruption() != 0) {
    // Stopped by a signal: the run's own end says so.
    if (interruption() == 0) report_error(naming_temporary_folder(error));
    return 1;
  }
  switch (options.format) {
    case SummaryFormat::kText:
      print_text(summaries);
      break;
    case SummaryFormat::kCsv:
      print_csv(summaries);
      break;
    case SummaryFormat::kJson:
      print_json(summaries);
      break;
  }
  std::fflush(stdout);
  if (chart && !(chart->write(summary_chart(summaries), &error) && chart->commit(&error))) {
    report_error(error);
    return 1;
  }
  return 0;
}
