/*
 * Answers a test input as a stream: the count is read first, then each instance is decided and
 * answered before the next is read. Both files live at module level, so one test is answered at a
 * time. write_answer relies on create_answer_file having run first.
 */
#include "common/answers.h"

namespace {

TextFile solver_input;
TextFile answer_file;

}  // namespace

std::string answer_file_name(std::string_view name, std::string_view test_suffix) {
  std::string file_name = std::string(name) + std::string(test_suffix);
  // ".i07" becomes ".o07"; a suffix under two characters leaves the input's own name.
  if (test_suffix.size() >= 2) file_name[name.size() + 1] = 'o';
  return file_name;
}

void open_test_input(TextFile& input, const std::string& file_name) {
  open_for_reading(input, file_name);
  io_check();
}

std::uint16_t read_instance_count(TextFile& input) {
  const auto count = static_cast<std::uint16_t>(read_int(input));
  finish_line(input);
  io_check();
  return count;
}

void finish_instance_line(TextFile& input) {
  finish_line(input);
  io_check();
}

void close_test_input(TextFile& input) {
  close_file(input);
  io_check();
}

void create_answer_file(const std::string& file_name) {
  create_for_writing(answer_file, file_name);
  io_check();
}

void write_answer(Answer answer) { write_answer_line(answer_file, answer); }

void write_answer_line(TextFile& answers, Answer answer) {
  write_str(answers, answer == Answer::kYes ? "YES" : "NO");
  end_line(answers);
  finish_write(answers);
}

void close_answer_file() {
  close_file(answer_file);
  io_check();
}

void answer_test_file(std::string_view name, std::string_view test_suffix,
                      DecideInstance decide_instance) {
  open_test_input(solver_input, std::string(name) + std::string(test_suffix));
  // Created only after the input has opened, so a missing input leaves an existing answer file
  // untouched.
  create_answer_file(answer_file_name(name, test_suffix));
  answer_instances(solver_input, answer_file, decide_instance);
  close_test_input(solver_input);
  close_answer_file();
}

void answer_instances(TextFile& input, TextFile& answers, DecideInstance decide_instance) {
  const std::uint16_t count = read_instance_count(input);
  // A 16-bit k would wrap at count 65535 and never end the loop.
  for (std::uint32_t k = 1; k <= count; ++k) {
    // Written before the line is finished, the order replay_job reproduces after a failure.
    write_answer_line(answers, decide_instance(input));
    finish_instance_line(input);
  }
}
