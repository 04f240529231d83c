#include "common/answer_ahead.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>

#include "common/file_extent.h"
#include "common/os_file.h"
#include "common/os_wait.h"
#include "common/run_time_error.h"

namespace {

// Where the answering thread stopped, in the order of answer_test_file's
// statements, so that finish_answering can make the same failure there.
enum class Stop : std::uint8_t {
  kNone,
  kOpeningInput,      // opening the test input file failed: before the answer file
  kCheckFailed,       // a check stopped the run after answer_count answers
  kAtNextAnswer,      // a code was pending when answer_count + 1 was decided
};

struct Job {
  bool on_thread = false;
  std::string name;
  std::string test_suffix;
  std::string input_name;
  std::string answer_name;
  DecideInstance decide = nullptr;
  FileExtent extent;
  // Set by the thread.
  std::uint32_t answer_count = 0;
  Stop stop = Stop::kNone;
  std::uint16_t code = 0;
  std::source_location where;
};

Job job;
// A count line holds at most 65535 instances.
Answer answers[1 << 16];
TextFile thread_input;
// Counts of the jobs posted and done: the main thread adds to the first, the
// answering thread to the second, and each waits on the other's.
std::atomic<std::uint64_t> jobs_posted{0};
std::atomic<std::uint64_t> jobs_done{0};
// Main thread: between start_answering and finish_answering.
bool job_open = false;

void answer_job() {
  job.answer_count = 0;
  job.stop = Stop::kOpeningInput;
  try {
    open_test_input(thread_input, job.input_name);
    follow_extent(thread_input, job.extent);
    job.stop = Stop::kCheckFailed;
    const std::uint16_t count = read_instance_count(thread_input);
    for (std::uint32_t k = 1; k <= count; ++k) {
      const Answer answer = job.decide(thread_input);
      if (io_result != 0) {
        // Left pending by the solver: after the close it would stop the run
        // at this answer's check.
        job.stop = Stop::kAtNextAnswer;
        job.code = io_result;
        io_result = 0;
        return;
      }
      answers[job.answer_count++] = answer;
      finish_instance_line(thread_input);
    }
    close_test_input(thread_input);
    job.stop = Stop::kNone;
  } catch (const StoppedRun& stopped) {
    job.code = stopped.code;
    job.where = stopped.where;
  }
}

void answering_thread() {
  const ScopedRunTimeErrorTrap trap;
  for (std::uint64_t done = 0;; ++done) {
    wait_for_change(jobs_posted, done);
    assert(jobs_posted.load(std::memory_order_acquire) == done + 1);  // one job at a time
    answer_job();
    jobs_done.store(done + 1, std::memory_order_release);
    os_wake_sleepers(jobs_done);
  }
}

constexpr std::uint64_t kAheadFromSize = 1 << 20;
std::uint64_t last_input_size = 0;

bool have_thread() {
  static const bool have = [] {
    if (TEST_SETS_ONE_THREAD) return false;
    try {
      std::thread(answering_thread).detach();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }();
  return have;
}

// The answers the thread kept, written, and the failure that stopped it
// made where answer_test_file would have made it.
void replay_job() {
  if (job.stop == Stop::kOpeningInput) RunTimeError(job.code, job.where);
  create_answer_file(job.answer_name);
  for (std::uint32_t k = 0; k < job.answer_count; ++k) write_answer(answers[k]);
  if (job.stop == Stop::kAtNextAnswer) {
    // The pending code makes the answer's writes inert and stops the run at
    // the answer's check, as it did there.
    io_result = job.code;
    write_answer(Answer::kNo);
  }
  if (job.stop == Stop::kCheckFailed) RunTimeError(job.code, job.where);
  close_answer_file();
}

}  // namespace

void start_answering(std::string_view name, std::string_view test_suffix,
                     DecideInstance decide_instance, TextFile& writer) {
  assert(!job_open);
  job_open = true;
  job.on_thread = last_input_size >= kAheadFromSize && is_plain_file(writer) &&
                  have_thread();
  job.name = name;
  job.test_suffix = test_suffix;
  job.input_name = job.name + job.test_suffix;
  job.answer_name = answer_file_name(name, test_suffix);
  job.decide = decide_instance;
  if (!job.on_thread) return;
  assert(jobs_done.load(std::memory_order_acquire) == jobs_posted.load(std::memory_order_relaxed));
  publish_extent(writer, job.extent);
  jobs_posted.fetch_add(1, std::memory_order_release);
  os_wake_sleepers(jobs_posted);
}

void finish_answering() {
  assert(job_open);
  job_open = false;
  last_input_size = os_file_size(job.input_name.c_str());
  if (!job.on_thread) {
    answer_test_file(job.name, job.test_suffix, job.decide);
    return;
  }
  const std::uint64_t posted = jobs_posted.load(std::memory_order_relaxed);
  wait_for_change(jobs_done, posted - 1);
  assert(jobs_done.load(std::memory_order_acquire) == posted);
  // Where the answer file is the input file under another name, creating it
  // empties the input, and answering after the close reads what is left.
  if (os_same_file(job.answer_name.c_str(), job.input_name.c_str())) {
    answer_test_file(job.name, job.test_suffix, job.decide);
    return;
  }
  replay_job();
}
