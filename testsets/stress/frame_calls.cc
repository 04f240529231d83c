#include "testsets/stress/frame_calls.h"

#include "common/answers.h"
#include "common/run_time_error.h"
#include "common/text_file.h"
#include "testsets/host/whole_file.h"

namespace {

TextFile answers_file;
TextFile answered_input;

// Runs work with the frame's run-time errors taken back; closes the files
// it leaves open when one stops it.
bool in_frame(const std::function<void()>& work, const std::string& path, std::string* error) {
  const ScopedRunTimeErrorTrap trap;
  bool done = true;
  try {
    work();
  } catch (const StoppedRun& stopped) {
    for (TextFile* file : {&test_input_file, &answers_file, &answered_input}) {
      if (file->mode != FileMode::kClosed) close_file(*file);
    }
    io_result = 0;
    *error = path + ": stopped with run-time error " + std::to_string(stopped.code);
    done = false;
  }
  return done;
}

}  // namespace

bool write_drawn_instances(const std::string& path, int count,
                           const std::function<void()>& draw_instance, std::string* error) {
  return in_frame(
      [&] {
        create_for_writing(test_input_file, path);
        io_check();
        write_int(test_input_file, count);
        end_line(test_input_file);
        finish_write(test_input_file);
        for (int k = 0; k < count; ++k) draw_instance();
        close_file(test_input_file);
        io_check();
      },
      path, error);
}

bool reference_answers(const ProblemProfile& program, const std::string& path,
                       const std::string& answers_path, std::string* answers, std::string* error) {
  const bool answered = in_frame(
      [&] {
        open_test_input(answered_input, path);
        create_for_writing(answers_file, answers_path);
        io_check();
        answer_instances(answered_input, answers_file, program.decide_instance);
        close_test_input(answered_input);
        close_file(answers_file);
        io_check();
      },
      path, error);
  if (!answered) return false;
  WholeFile file;
  std::string failure;
  if (!file.read(answers_path, &failure)) {
    *error = answers_path + ": " + failure;
    return false;
  }
  *answers = std::string(file.bytes());
  return true;
}
