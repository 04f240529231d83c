/*
 * Runs a solution on tests and turns each run into a verdict, several at a time. judge_one does a
 * single run: launch, read back what was written, decide, and let a checker settle it. TestJudge
 * spreads the tests over worker threads that share a queue, the verdicts and the stop flags under
 * one lock; ready feeds the queue, and finish closes it, joins the workers and hands over the
 * verdicts in the order of the tests. A test that cannot be judged stops the whole, unlike a wrong
 * answer, which is a verdict.
 */
#include "testsets/judging/judge.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <thread>
#include <vector>

#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/whole_file.h"
#include "testsets/inputs/line_ends.h"
#include "testsets/launch/launch.h"

namespace {

// Reads at most limit + 1 bytes of path: enough to see it is past the bound.
// size, if given, gets the file's size.
std::string read_bounded(const std::string& path, std::uint64_t limit,
                         std::uint64_t* size = nullptr) {
  std::string text;
  File file = File::open_to_read(path);
  if (!file.is_open()) return text;
  std::vector<char> block(1 << 16);
  ssize_t got = 0;
  // With a limit of 10 it stops at 11 bytes, so a text longer than the limit shows that the file
  // went past it.
  while (text.size() <= limit &&
         (got = file.read(block.data(),
                          std::min<std::uint64_t>(block.size(), limit + 1 - text.size()))) > 0)
    text.append(block.data(), static_cast<std::size_t>(got));
  if (size != nullptr) {
    // The text may be cut at the bound, so the size comes from the file itself; the text's length
    // serves only where plain_size gives a negative number.
    const long long whole = file.plain_size();
    *size = whole >= 0 ? static_cast<std::uint64_t>(whole) : text.size();
  }
  return text;
}

}  // namespace

// An answer of 1000 bytes allows 2 * 1000 + 1048576 = 1050576 bytes of output; the fixed part
// leaves room when the answer is tiny or empty.
std::uint64_t output_bound(std::uint64_t answer_bytes) { return 2 * answer_bytes + (1u << 20); }

// False means that there is no verdict, with the reason in error, or with error empty after an
// interruption. The output and error files are removed on each path once the launch has returned.
bool judge_one(const Solution& solution, Limits limits, const std::string& input_path,
               const std::string& expected, const std::string& work_folder, int box,
               TestVerdict* verdict, std::string* output, std::string* error,
               const OutputChecker* checker, const std::string& answer_path) {
  limits.output_bytes = output_bound(expected.size());
  Launch launch;
  launch.box = box;
  launch.command = command_under(solution, &limits);
  launch.visible_files = solution.visible_files;
  launch.input_path = input_path;
  PrivateFolder scratch;
  if (!scratch.create(work_folder, "scratch.", error)) return false;
  launch.scratch_folder = scratch.path();
  // Beside the scratch folder and not in it, so both files outlast scratch.remove() and can be
  // read afterwards.
  launch.output_path = launch.scratch_folder + ".out";
  launch.errors_path = launch.scratch_folder + ".err";
  launch.limits = limits;
  const RunFigures figures = launch_solution(launch, error);
  scratch.remove();
  const std::string written =
      figures.started ? read_bounded(launch.output_path, limits.output_bytes) : std::string();
  std::uint64_t errors_bytes = 0;
  // The limit is one less than kErrorsKept because read_bounded may return one byte more than its
  // limit.
  std::string errors = figures.started
                           ? read_bounded(launch.errors_path, kErrorsKept - 1, &errors_bytes)
                           : std::string();
  remove_file(launch.errors_path);
  if (!figures.started || figures.interrupted) {
    remove_file(launch.output_path);
    if (figures.interrupted) error->clear();
    return false;
  }
  *verdict = decide_verdict(figures, limits, expected, written);
  // AC and WA come from a run that ended well: the checker has the last word.
  const bool ended_well =
      verdict->verdict == Verdict::kAccepted || verdict->verdict == Verdict::kWrongAnswer;
  // The checker is given the output file by path, so that file is removed only after this.
  const bool checked = checker == nullptr || !ended_well ||
                       check_output(*checker, input_path, answer_path, launch.output_path,
                                    work_folder, box, verdict, error);
  remove_file(launch.output_path);
  if (!checked) return false;
  verdict->errors = std::move(errors);
  verdict->errors_bytes = errors_bytes;
  if (output != nullptr) *output = written;
  return true;
}

TestJudge::TestJudge(const Solution& solution, const Limits& limits, std::vector<TestCase> tests,
                     int jobs, std::string work_folder, TestJudged on_judged,
                     const OutputChecker* checker)
    : solution_(solution),
      limits_(limits),
      tests_(std::move(tests)),
      work_folder_(std::move(work_folder)),
      on_judged_(std::move(on_judged)),
      checker_(checker),
      verdicts_(tests_.size()) {
  // At least one worker, and no more than there are tests: 8 jobs for 3 tests start 3, and 0 jobs
  // start 1. Each worker's number is also its box, so no two runs at the same time share one.
  const int threads = std::max(1, std::min<int>(jobs, static_cast<int>(tests_.size())));
  for (int k = 0; k < threads; ++k) workers_.emplace_back([this, k] { work(k); });
}

// Does not drop queued tests: the workers still empty the queue unless a failure stopped them.
// After finish the threads are already joined, hence the joinable test.
TestJudge::~TestJudge() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

void TestJudge::ready(std::size_t index) {
  assert(index < tests_.size());
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The queue is a set of indices, so announcing a test again while it still waits adds nothing.
    queue_.insert(index);
  }
  wake_.notify_one();
}

void TestJudge::work(int box) {
  WholeFile answers;
  for (;;) {
    std::size_t k;
    {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [this] { return stopped_ || closed_ || !queue_.empty(); });
      // Closing alone does not end a worker while tests wait; a stop does, whatever is left in the
      // queue.
      if (stopped_ || queue_.empty()) return;
      // The lowest index goes first: with 4 and 2 waiting, 2 is taken.
      k = *queue_.begin();
      queue_.erase(queue_.begin());
    }
    std::string failure;
    const bool read = answers.read(tests_[k].answer_path, &failure);
    TestVerdict verdict;
    const bool judged =
        read && judge_test(tests_[k], std::string(answers.bytes()), box, &verdict, &failure);
    if (judged) {
      verdict.test = tests_[k].test;
      {
        std::lock_guard<std::mutex> hold(lock_);
        verdicts_[k] = verdict;
        ++judged_;
      }
      // Called without the lock, so a slow callback does not hold up the others; it may run on
      // several threads at once and out of test order.
      if (on_judged_) on_judged_(k, verdict);
      continue;
    }
    std::lock_guard<std::mutex> hold(lock_);
    // Keeps the first failure only, and none after an interruption, which finish reports with an
    // empty error.
    if (!stopped_ && interruption() == 0) error_ = failure;
    stopped_ = true;
    wake_.notify_all();
  }
}

bool TestJudge::judge_test(const TestCase& test, const std::string& expected, int box,
                           TestVerdict* verdict, std::string* error) {
  if (!test.fed_as_lf)
    return judge_one(solution_, limits_, test.input_path, expected, work_folder_, box, verdict,
                     nullptr, error, checker_, test.answer_path);
  // The box number keeps the copies of workers running side by side apart.
  const std::string fed = work_folder_ + "/fed." + std::to_string(box) + ".in";
  const bool judged = write_lf_copy(test.input_path, fed, error) &&
                      judge_one(solution_, limits_, fed, expected, work_folder_, box, verdict,
                                nullptr, error, checker_, test.answer_path);
  remove_file(fed);
  return judged;
}

// To be called once, after the last ready: it joins threads without asking whether they are
// joinable, and moves the verdicts out.
bool TestJudge::finish(std::vector<TestVerdict>* verdicts, std::string* error) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  *error = interruption() != 0 ? std::string() : error_;
  // Read without the lock, since no worker is left. The count catches tests that were never
  // announced: false then, with error empty.
  if (stopped_ || interruption() != 0 || judged_ != tests_.size()) return false;
  *verdicts = std::move(verdicts_);
  return true;
}

bool judge_tests(const Solution& solution, const Limits& limits, const std::vector<TestCase>& tests,
                 int jobs, const std::string& work_folder, std::vector<TestVerdict>* verdicts,
                 std::string* error, TestJudged on_judged, const OutputChecker* checker) {
  TestJudge judge(solution, limits, tests, jobs, work_folder, std::move(on_judged), checker);
  for (std::size_t k = 0; k < tests.size(); ++k) judge.ready(k);
  return judge.finish(verdicts, error);
}
