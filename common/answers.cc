#include "answers.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>

#include "os_file.h"
#include "run_time_error.h"

namespace {

TextFile solver_input;
TextFile answer_file;

std::string answer_file_name(std::string_view name, std::string_view test_suffix) {
  std::string file_name = std::string(name) + std::string(test_suffix);
  if (test_suffix.size() >= 2) file_name[name.size() + 1] = 'o';
  return file_name;
}

// The frame's statements, each ended by its check. Both ways of answering
// make them from these same places, so a failure reports the same place.
void open_test_input(TextFile& input, const std::string& file_name) {
  open_for_reading(input, file_name);
  io_check();
}

void create_answer_file(const std::string& file_name) {
  create_for_writing(answer_file, file_name);
  io_check();
}

std::uint16_t read_instance_count(TextFile& input) {
  const auto count = static_cast<std::uint16_t>(read_int(input));
  finish_line(input);
  io_check();
  return count;
}

void write_answer(Answer answer) {
  write_str(answer_file, answer == Answer::kYes ? "YES" : "NO");
  end_line(answer_file);
  finish_write(answer_file);
}

void finish_instance_line(TextFile& input) {
  finish_line(input);
  io_check();
}

void close_test_input(TextFile& input) {
  close_file(input);
  io_check();
}

void close_answer_file() {
  close_file(answer_file);
  io_check();
}

// --- The answering thread ---------------------------------------------------

// Where the answering thread stopped, in the order of answer_test_file.
enum class Stop : std::uint8_t {
  kNone,
  kBeforeAnswerFile,  // opening the test input file failed
  kAfterAnswers,      // a check failed after answer_count answers
  kAtNextAnswer,      // a code was pending when answer_count + 1 was decided
};

struct Answering {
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

Answering job;
// A count line holds at most 65535 instances.
Answer answers[1 << 16];
TextFile thread_input;
// Counts of the jobs posted and done; the two threads take turns on them.
std::atomic<std::uint64_t> jobs_posted{0};
std::atomic<std::uint64_t> jobs_done{0};

struct StoppedAnswering {
  std::uint16_t code;
  std::source_location where;
};

[[noreturn]] void stop_answering(std::uint16_t code, std::source_location where) {
  throw StoppedAnswering{code, where};
}

void answer_job() {
  job.answer_count = 0;
  job.stop = Stop::kBeforeAnswerFile;
  try {
    open_test_input(thread_input, job.input_name);
    follow_extent(thread_input, job.extent);
    job.stop = Stop::kAfterAnswers;
    const std::uint16_t count = read_instance_count(thread_input);
    for (std::uint32_t k = 1; k <= count; ++k) {
      const Answer answer = job.decide(thread_input);
      if (io_result != 0) {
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
  } catch (const StoppedAnswering& stopped) {
    job.code = stopped.code;
    job.where = stopped.where;
  }
}

void answering_thread() {
  run_time_error_trap = stop_answering;
  for (std::uint64_t done = 0;; ++done) {
    wait_for_change(jobs_posted, done);
    answer_job();
    jobs_done.store(done + 1, std::memory_order_release);
    jobs_done.notify_one();
  }
}

// Handing a file over to the answering thread and back costs a fraction of
// a millisecond, and the thread gains only what it answers before the close:
// a file is answered ahead when the one before it took a megabyte or more.
constexpr std::uint64_t kAheadFromSize = 1 << 20;
std::uint64_t last_input_size = 0;

}  // namespace

void answer_test_file(std::string_view name, std::string_view test_suffix,
                      DecideInstance decide_instance) {
  open_test_input(solver_input, std::string(name) + std::string(test_suffix));
  create_answer_file(answer_file_name(name, test_suffix));
  const std::uint16_t count = read_instance_count(solver_input);
  for (std::uint32_t k = 1; k <= count; ++k) {
    write_answer(decide_instance(solver_input));
    finish_instance_line(solver_input);
  }
  close_test_input(solver_input);
  close_answer_file();
}

void start_answering(std::string_view name, std::string_view test_suffix,
                     DecideInstance decide_instance, TextFile& writer) {
  // Where no thread can be had, every file is answered after its close.
  static const bool have_thread = [] {
    if (TEST_SETS_ONE_THREAD) return false;
    try {
      std::thread(answering_thread).detach();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }();
  job.on_thread = have_thread && os_is_plain_file(writer.handle) && last_input_size >= kAheadFromSize;
  job.name = name;
  job.test_suffix = test_suffix;
  job.input_name = job.name + job.test_suffix;
  job.answer_name = answer_file_name(name, test_suffix);
  job.decide = decide_instance;
  if (!job.on_thread) return;
  publish_extent(writer, job.extent);
  jobs_posted.fetch_add(1, std::memory_order_release);
  jobs_posted.notify_one();
}

void finish_answering() {
  last_input_size = os_file_size(job.input_name.c_str());
  if (!job.on_thread) {
    answer_test_file(job.name, job.test_suffix, job.decide);
    return;
  }
  wait_for_change(jobs_done, jobs_posted.load(std::memory_order_relaxed) - 1);
  // Where the answer file is the input file under another name, creating it
  // empties the input, and answering after the close reads what is left.
  if (os_same_file(job.answer_name.c_str(), job.input_name.c_str())) {
    answer_test_file(job.name, job.test_suffix, job.decide);
    return;
  }
  if (job.stop == Stop::kBeforeAnswerFile) RunTimeError(job.code, job.where);
  create_answer_file(job.answer_name);
  for (std::uint32_t k = 0; k < job.answer_count; ++k) write_answer(answers[k]);
  if (job.stop == Stop::kAtNextAnswer) {
    // The pending code makes the answer's writes inert and stops the run at
    // the answer's check, as it did there.
    io_result = job.code;
    write_answer(Answer::kNo);
  }
  if (job.stop == Stop::kAfterAnswers) RunTimeError(job.code, job.where);
  close_answer_file();
}
