#include "set_maker.h"

#include <cassert>
#include <cstring>

#include "child_process.h"

namespace {

// What one child has said so far. Its standard output is the program's:
// "-" as a test starts, "\b+" once its two files are complete, and at the
// end "Complete" or the run-time error's report.
struct ChildState {
  ChildProcess process;
  int tests_done = 0;
  bool reporting = false;  // past the marks, in the closing text
  bool stopped = false;
  std::string report;
};

// Takes in a piece of a child's output; calls test_done for every test that
// it completes.
void take_output(ChildState& child, std::size_t request, const char* text, std::size_t size,
                 const TestDone& test_done) {
  for (std::size_t k = 0; k < size; ++k) {
    const char c = text[k];
    if (child.reporting) {
      child.report += c;
    } else if (c == '+') {
      ++child.tests_done;
      if (!child.stopped && !test_done(request, child.tests_done)) child.stopped = true;
    } else if (c != '-' && c != '\b') {
      child.reporting = true;
      child.report += c;
    }
  }
}

// The first line of the report that says something, e.g. "Runtime error 101
// at 0A1B2C3D".
std::string first_line(const std::string& report) {
  std::size_t start = report.find_first_not_of("\r\n");
  if (start == std::string::npos) return {};
  const std::size_t end = report.find_first_of("\r\n", start);
  return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

SetOutcome outcome_of(ChildState& child) {
  int system_error = 0;
  const int status = finish_child(child.process, child.stopped, &system_error);
  SetOutcome outcome;
  outcome.tests_done = child.tests_done;
  outcome.complete = status == 0 && child.tests_done == kTestCount && !child.stopped;
  if (outcome.complete) return outcome;
  outcome.failure = first_line(child.report);
  if (outcome.failure.empty()) {
    outcome.failure = status < 0 ? "ended by a signal" : "stopped with exit status " + std::to_string(status);
  }
  if (system_error != 0) outcome.system_error = std::strerror(system_error);
  return outcome;
}

}  // namespace

std::vector<SetOutcome> make_sets(const std::vector<SetRequest>& requests,
                                  const TestDone& test_done) {
  std::vector<ChildState> children(requests.size());
  std::vector<SetOutcome> outcomes(requests.size());
  std::vector<int> outputs(requests.size(), -1);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    assert(requests[i].program != nullptr);
    std::string error;
    children[i].process = start_child(*requests[i].program, requests[i].folder, &error);
    if (children[i].process.pid < 0) {
      outcomes[i].failure = error;
      continue;
    }
    outputs[i] = children[i].process.output;
  }
  char buffer[4096];
  for (;;) {
    const std::vector<std::size_t> ready = wait_readable(outputs);
    if (ready.empty()) break;
    for (const std::size_t i : ready) {
      const std::size_t size = read_some(outputs[i], buffer, sizeof buffer);
      if (size > 0) {
        take_output(children[i], i, buffer, size, test_done);
        if (!children[i].stopped) continue;
      }
      outputs[i] = -1;
      outcomes[i] = outcome_of(children[i]);
    }
  }
  return outcomes;
}
