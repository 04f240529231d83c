#include "answers.h"

namespace {

TextFile solver_input;
TextFile answer_file;

}  // namespace

std::string answer_file_name(std::string_view name, std::string_view test_suffix) {
  std::string file_name = std::string(name) + std::string(test_suffix);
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

void write_answer(Answer answer) {
  write_str(answer_file, answer == Answer::kYes ? "YES" : "NO");
  end_line(answer_file);
  finish_write(answer_file);
}

void close_answer_file() {
  close_file(answer_file);
  io_check();
}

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
