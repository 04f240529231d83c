#include "testsets/sets/set_maker.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <thread>

#include "testsets/host/child_process.h"
#include "testsets/host/error_report.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/paths.h"
#include "testsets/programs/checkpoints.h"
#include "testsets/programs/program_files.h"
#include "testsets/programs/registry.h"
#include "testsets/sets/run_time_words.h"
#include "testsets/sets/single_test.h"

namespace {

// Exit status of a child whose test did not end on its checkpoint.
constexpr int kCheckpointMissed = 1;
// Exit status of a child given a test no program has.
constexpr int kNoSuchTest = 2;

struct Job {
  std::size_t request;
  int test;
  std::uint64_t draws;  // what the test costs, near enough
};

struct RunningJob {
  Job job;
  ChildProcess process;
  std::string report;  // what the child wrote on its standard output
  // The most tests made at once while this one was: a disk it found full
  // may have been filled by others that have ended and gone since.
  std::size_t peak_at_once = 1;
};

// The first line of the report that says something, e.g. "Runtime error 101
// at 0A1B2C3D".
std::string first_line(const std::string& report) {
  const std::size_t start = report.find_first_not_of("\r\n");
  if (start == std::string::npos) return {};
  const std::size_t end = report.find_first_of("\r\n", start);
  return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// What stopped a test, in words: a run-time error report as the system's
// error behind it where the child passed one on, else as its code's words;
// a full disk where several tests were being written at once, as such, for
// then the test that stopped first says nothing of its own.
std::string failure_words(const std::string& report_line, int status, int system_error,
                          std::size_t at_once) {
  if (report_line.empty()) {
    return status < 0 ? "ended by a signal" : "stopped with exit status " + std::to_string(status);
  }
  const std::optional<std::uint16_t> code = run_time_error_code(report_line);
  if (!code) return report_line;
  if (system_error == 0) return run_time_error_words(*code);
  std::string words = std::strerror(system_error);
  if (disk_full_error(system_error) && at_once > 1) {
    words += " (the disk filled while " + std::to_string(at_once) + " tests were written at once)";
  }
  return words;
}

void remove_test_files(const TestsRequest& request, int test) {
  for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
    // A file not begun is no fault.
    remove_file((host_path(request.folder) / program_file_name(request.program->name, test, kind))
                    .string());
  }
}

// Every test of every request, the largest first, so that the last to
// finish are small; each request's tests in the order tests_in_making_order
// gives.
std::vector<Job> jobs_largest_first(const std::vector<TestsRequest>& requests) {
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const ProgramCheckpoints* checkpoints = checkpoints_of(requests[i].program->name);
    assert(checkpoints != nullptr);
    for (const int test : requests[i].tests) {
      assert(test >= 1 && test <= kTestCount);
      jobs.push_back({i, test, checkpoints->draws[test - 1]});
    }
  }
  std::stable_sort(jobs.begin(), jobs.end(),
                   [](const Job& a, const Job& b) { return a.draws > b.draws; });
  return jobs;
}

class TestMaker {
 public:
  TestMaker(const std::vector<TestsRequest>& requests, const TestDone& test_done, ChildTask task)
      : requests_(requests),
        test_done_(test_done),
        task_(task),
        outcomes_(requests.size()),
        first_failure_(requests.size(), INT_MAX) {}

  std::vector<TestsOutcome> run(int jobs) {
    const std::vector<Job> pending = jobs_largest_first(requests_);
    std::size_t next = 0;
    std::vector<RunningJob> running;
    limit_ = jobs;
    for (;;) {
      if (interruption() != 0) {
        stop_all(running);
        break;
      }
      while (static_cast<int>(running.size()) < limit_ &&
             (!retry_.empty() || next < pending.size())) {
        const Job job = retry_.empty() ? pending[next++] : retry_.front();
        if (!retry_.empty()) retry_.pop_front();
        if (job.test > first_failure_[job.request]) continue;
        if (auto started = start(job)) running.push_back(std::move(*started));
      }
      if (running.empty()) break;
      for (RunningJob& child : running)
        child.peak_at_once = std::max(child.peak_at_once, running.size());
      std::vector<ChildProcess*> children;
      for (RunningJob& child : running) children.push_back(&child.process);
      std::vector<std::size_t> ended;
      for (const std::size_t k : wait_for_children(children)) {
        char buffer[4096];
        const std::size_t size = read_child_output(running[k].process, buffer, sizeof buffer);
        if (size > 0)
          running[k].report.append(buffer, size);
        else
          ended.push_back(k);
      }
      // From the back, so that the indices still to erase stay valid.
      for (auto k = ended.rbegin(); k != ended.rend(); ++k) {
        finish(running[*k]);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(*k));
      }
    }
    for (std::size_t i = 0; i < requests_.size(); ++i) {
      outcomes_[i].complete = first_failure_[i] == INT_MAX && interruption() == 0;
    }
    return outcomes_;
  }

 private:
  std::optional<RunningJob> start(const Job& job) {
    const TestsRequest& request = requests_[job.request];
    std::string error;
    const ChildWork work{std::string(request.program->name),
                         job.test,
                         request.folder,
                         request.lf_line_ends,
                         request.deflated,
                         request.start_sync};
    ChildProcess process = start_child(task_, work, &error);
    if (!process.started()) {
      fail(job, error);
      return std::nullopt;
    }
    return RunningJob{job, std::move(process), {}};
  }

  // The run was interrupted: every child is ended and collected, and what
  // it wrote is left for the caller's folder to go with.
  static void stop_all(std::vector<RunningJob>& running) {
    for (RunningJob& child : running) {
      int ignored = 0;
      finish_child(child.process, true, &ignored);
    }
    running.clear();
  }

  void finish(RunningJob& child) {
    const std::size_t at_once = child.peak_at_once;
    int system_error = 0;
    const int status = finish_child(child.process, false, &system_error);
    const Job& job = child.job;
    // A test after the set's first failure is of no more use.
    if (job.test > first_failure_[job.request]) return;
    if (status == 0) {
      if (!test_done_(job.request, job.test)) fail(job, "");
      return;
    }
    const bool disk_full = disk_full_error(system_error);
    if (disk_full && at_once > 1 && requests_[job.request].retry_when_disk_fills) {
      // Fewer at once from now on, this test again among them, its part
      // written gone to make room.
      limit_ = std::max<int>(1, static_cast<int>(at_once / 2));
      remove_test_files(requests_[job.request], job.test);
      retry_.push_back(job);
      return;
    }
    fail(job, failure_words(first_line(child.report), status, system_error, at_once));
  }

  void fail(const Job& job, const std::string& failure) {
    if (job.test > first_failure_[job.request]) return;
    first_failure_[job.request] = job.test;
    outcomes_[job.request].failed_test = job.test;
    outcomes_[job.request].failure = failure;
  }

  const std::vector<TestsRequest>& requests_;
  const TestDone& test_done_;
  ChildTask task_;
  std::vector<TestsOutcome> outcomes_;
  std::vector<int> first_failure_;  // per request: its lowest failed test, INT_MAX if none
  int limit_ = 1;                   // the tests made at once
  std::deque<Job> retry_;           // tests stopped by a full disk, to make again first
};

// The test's two files started on their way to the disk, so that the
// package's syncs, once every test is made, wait for little: the disk takes
// each test while the others are still being made.
void start_syncs(const ChildWork& work) {
  for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
    File::open_to_read(program_file_name(work.program, work.test, kind)).start_sync();
  }
}

}  // namespace

int make_test_as_child(const ChildWork& work) {
  const ProblemProfile* program = program_named(work.program);
  const ProgramCheckpoints* checkpoints = checkpoints_of(work.program);
  // Reached from a command line too (on Windows, by the child's arguments).
  if (program == nullptr || checkpoints == nullptr || work.test < 1 || work.test > kTestCount) {
    report_error("no test " + std::to_string(work.test) + " of a program named '" + work.program +
                 "'");
    return kNoSuchTest;
  }
  open_standard_output();
  if (work.lf_line_ends) set_created_line_end(LineEnd::kLf);
  std::string error;
  if (make_test_from_checkpoint(*program, *checkpoints, work.test, &error)) {
    if (work.start_sync) start_syncs(work);
    return 0;
  }
  std::printf("%s\n", error.c_str());
  std::fflush(stdout);
  return kCheckpointMissed;
}

std::vector<TestsOutcome> make_tests(const std::vector<TestsRequest>& requests, int jobs,
                                     const TestDone& test_done, ChildTask task) {
  assert(jobs >= 1);
  return TestMaker(requests, test_done, task).run(jobs);
}

std::vector<int> tests_in_making_order(const TestsRequest& request) {
  std::vector<int> tests;
  for (const Job& job : jobs_largest_first({request})) tests.push_back(job.test);
  return tests;
}

int default_jobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}
