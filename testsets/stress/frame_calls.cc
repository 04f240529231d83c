/*
 * Does its file work inside run_in_frame and reports a stop as false with a message. Both public
 * functions pass their work to in_frame as a lambda, and the files they use are variables shared
 * between calls, so calls must not overlap.
 */
#include "testsets/stress/frame_calls.h"

#include "common/answers.h"
#include "common/text_file.h"
#include "testsets/host/file.h"
#include "testsets/host/whole_file.h"
#include "testsets/sets/frame_run.h"

namespace {

TextFile answers_file;
TextFile answered_input;

// Runs work in the frame; false with error naming path when it stopped.
bool in_frame(const std::function<void()>& work, const std::string& path, std::string* error) {
  // Holds the error code if the work stopped, and nothing if it ran to its end.
  const std::optional<std::uint16_t> stopped =
      run_in_frame(work, {&test_input_file, &answers_file, &answered_input});
  if (stopped) {
    *error = path_error(path, {}, "stopped with run-time error " + std::to_string(*stopped));
  }
  return !stopped;
}

}  // namespace

bool write_drawn_instances(const std::string& path, int count,
                           const std::function<void()>& draw_instance, std::string* error) {
  return in_frame(
      [&] {
        create_for_writing(test_input_file, path);
        io_check();
        // The count is written before any instance, so draw_instance must add one line per call to
        // keep it true; with 0 the count line stands alone.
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
  // Read back only after the lambda has closed the file, so the answers are all in it. On failure
  // *answers keeps its old value.
  WholeFile file;
  if (!file.read(answers_path, error)) return false;
  *answers = std::string(file.bytes());
  return true;
}
