// A solution judged on tests: each run alone with its limits in a scratch
// folder of its own (deleted after), its output checked against the test's
// answers, a number of tests at once, and the verdicts handed back in test
// order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsets/judging/output_checker.h"
#include "testsets/judging/verdict.h"
#include "testsets/launch/limits.h"
#include "testsets/launch/solution.h"

struct TestCase {
  int test = 0;
  std::string input_path;
  std::string answer_path;
  // The solution is fed a copy of the input with its CR LF turned into LF
  // (tests made as the programs write them, judged as a package's).
  bool fed_as_lf = false;
};

// The bound on a test's output: twice its answers and a mebibyte.
std::uint64_t output_bound(std::uint64_t answer_bytes);

// Runs solution on input with limits (its output bound set from expected),
// in a scratch folder made under work_folder, in the worker's box, and
// decides the verdict against expected. output, if given, gets what it
// wrote. With a checker, a run that ended well is AC or WA as the checker
// says on input_path and answer_path (the file of expected). False with
// error when the run could not be started (or its files made), or the
// checker failed.
bool judge_one(const Solution& solution, Limits limits, const std::string& input_path,
               const std::string& expected, const std::string& work_folder, int box,
               TestVerdict* verdict, std::string* output, std::string* error,
               const OutputChecker* checker = nullptr, const std::string& answer_path = {});

// Told of each test as soon as it is judged, from the thread that judged
// it: the test's index in the list and its verdict.
using TestJudged = std::function<void(std::size_t index, const TestVerdict& verdict)>;

// Judges tests as they are handed over (their files complete), at most
// jobs at once, on threads of its own: the tests can be judged while others
// are still being made, the first of those ready first. The verdicts come
// back in the tests' order.
class TestJudge {
 public:
  TestJudge(const Solution& solution, const Limits& limits, std::vector<TestCase> tests, int jobs,
            std::string work_folder, TestJudged on_judged = {},
            const OutputChecker* checker = nullptr);
  ~TestJudge();
  TestJudge(const TestJudge&) = delete;
  TestJudge& operator=(const TestJudge&) = delete;

  // The test of that index in the list is ready to be judged.
  void ready(std::size_t index);
  // Waits until every test handed over is judged, and hands the rest back
  // unjudged; false with error on the first test that could not be run, or
  // when a signal to the tool stopped the work (error empty then), or when
  // a test was never handed over.
  bool finish(std::vector<TestVerdict>* verdicts, std::string* error);

 private:
  // A worker's loop; box is its number, which names its box.
  void work(int box);
  // Judges test in box against expected, fed as the test asks.
  bool judge_test(const TestCase& test, const std::string& expected, int box, TestVerdict* verdict,
                  std::string* error);

  const Solution& solution_;
  const Limits limits_;
  const std::vector<TestCase> tests_;
  const std::string work_folder_;
  const TestJudged on_judged_;
  const OutputChecker* const checker_;
  std::vector<TestVerdict> verdicts_;
  std::mutex lock_;
  std::condition_variable wake_;
  // The tests ready, judged first to last: each test's line waits for the
  // lines before it.
  std::set<std::size_t> queue_;
  std::size_t judged_ = 0;
  bool closed_ = false;
  bool stopped_ = false;
  std::string error_;
  std::vector<std::thread> workers_;
};

// Judges every test, at most jobs at once; verdicts in the tests' order.
// False with error on the first test that could not be run, or when a
// signal to the tool stopped the work (error empty then).
bool judge_tests(const Solution& solution, const Limits& limits, const std::vector<TestCase>& tests,
                 int jobs, const std::string& work_folder, std::vector<TestVerdict>* verdicts,
                 std::string* error, TestJudged on_judged = {},
                 const OutputChecker* checker = nullptr);
