// Makes chosen tests of programs' sets, each alone from its checkpoint in a
// child process of its own (so that no module-level state of the plans, the
// random source or the text layer is shared between tests), a number of them
// at once; the caller hears of every test as soon as its two files are
// complete and checked. A failure is reported as one core would meet it: the
// first failing test of a set decides, and no later test of it is made.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/host/child_process.h"

// The tests of one program to make; their files go into folder, named as
// the program names them.
struct TestsRequest {
  const ProblemProfile* program = nullptr;
  std::string folder;
  std::vector<int> tests;  // ascending, each in 1 ... kTestCount
  // Where the files go once the test is done with them (as verify's do): a
  // test stopped by a full disk while others were being made is made again,
  // with fewer at once, and fails only when it fills the disk alone.
  bool retry_when_disk_fills = false;
  // The files written with LF line ends at once (the bytes of the CR LF
  // files with each pair made one LF), not as the program writes them.
  bool lf_line_ends = false;
  // Each test's files also deflated, by the child that made them, as soon
  // as they are made (by the task given to make_tests, which reads it).
  bool deflated = false;
  // Each test's files started on their way to the disk as soon as they are
  // made (File::start_sync), for a package synced once they are all made.
  bool start_sync = false;
};

struct TestsOutcome {
  bool complete = false;
  // When not complete: the first test that failed, and what stopped it in
  // words ("No space left on device"; empty when the caller's own step
  // stopped it).
  int failed_test = 0;
  std::string failure;
};

// Called with the request's index and the test whose two files are now
// complete. Returning false fails that request at that test.
using TestDone = std::function<bool(std::size_t request, int test)>;

// In a child process: makes the test work names, in the working folder, and
// writes why it failed on standard output.
int make_test_as_child(const ChildWork& work);

// Makes every request's tests, at most jobs at a time (the largest first),
// each in a child that runs task (make_test_as_child, or a task that calls
// it and does more with the test's files; the tool's main serves a child
// started as a new process of the tool with the same task, child_process.h),
// and returns how each request ended. A signal noted (interruption.h) ends
// every child at once and leaves every request incomplete.
std::vector<TestsOutcome> make_tests(const std::vector<TestsRequest>& requests, int jobs,
                                     const TestDone& test_done,
                                     ChildTask task = make_test_as_child);

// The request's tests in the order make_tests starts them (the largest
// first): the order they are most likely to be done in.
std::vector<int> tests_in_making_order(const TestsRequest& request);

// The number of cores, the default number of tests made at once.
int default_jobs();
