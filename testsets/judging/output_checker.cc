/*
 * Gets a problem's checker ready to run, then runs it on one solution's output and turns its exit
 * status into a verdict. prepare_checker fills the OutputChecker that check_output runs, so it has
 * to succeed first. True from check_output means the checker ruled, for or against; false means it
 * gave no ruling, and the verdict is left untouched.
 */
#include "testsets/judging/output_checker.h"

#include <filesystem>

#include "testsets/host/file.h"
#include "testsets/host/paths.h"
#include "testsets/launch/launch.h"

namespace {

// The checker's bounds: generous, since it is the setter's own code, yet
// a checker that hangs is stopped.
Limits checker_limits() {
  Limits limits;
  limits.time_seconds = 20;
  // 1 << 30 bytes is 1 GiB; the 16 << 20 below is 16 MiB.
  limits.memory_bytes = 1ull << 30;
  limits.output_bytes = 16ull << 20;
  limits.processes = 64;
  return limits;
}

constexpr int kAccepted = 42;
constexpr int kRejected = 43;

// The first line of a file the checker wrote, bounded for a verdict's line.
std::string first_line_of(const std::string& path) {
  std::string text = read_small_file(path);
  // With no newline in the text, find gives npos and substr keeps it whole.
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.pop_back();
  // A line of 250 bytes comes back as its first 200 and three dots, 203 in all.
  return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

}  // namespace

bool prepare_checker(const std::string& source, const std::string& build_folder,
                     OutputChecker* checker, std::string* error) {
  make_folder(build_folder);  // a folder that cannot be made fails the build in it
  checker->source = source;
  if (prepare_solution(source, build_folder, &checker->program, error)) return true;
  *error = "the output checker: " + *error;
  return false;
}

bool check_output(const OutputChecker& checker, const std::string& input_path,
                  const std::string& answer_path, const std::string& output_path,
                  const std::string& work_folder, int box, TestVerdict* verdict,
                  std::string* error) {
  PrivateFolder feedback, scratch;
  if (!feedback.create(work_folder, "feedback.", error) ||
      !scratch.create(work_folder, "check.", error))
    return false;
  Limits limits = checker_limits();
  Launch launch;
  launch.box = box;
  // The call is handed limits by pointer and may change them, so they are copied into launch only
  // afterwards.
  launch.command = command_under(checker.program, &limits);
  // The box shows the two files under names of its own, and names them so
  // in the command.
  launch.command.insert(launch.command.end(), {input_path, answer_path, "./"});
  launch.visible_files = checker.program.visible_files;
  launch.visible_files.insert(launch.visible_files.end(), {input_path, answer_path});
  launch.input_path = output_path;
  // Both paths extend the scratch folder's name, so the files stand beside that folder, not in it,
  // and have to be removed one by one below.
  launch.output_path = scratch.path() + ".out";
  launch.errors_path = scratch.path() + ".err";
  launch.scratch_folder = scratch.path();
  launch.writable_folder = feedback.path();
  launch.limits = limits;
  const RunFigures figures = launch_solution(launch, error);
  const std::string message = first_line_of(feedback.path() + "/judgemessage.txt");
  const std::string complaint = first_line_of(launch.errors_path);
  // Removed ahead of the first return after the run, so that no outcome leaves them behind; the
  // complaint has to be read before this.
  remove_file(launch.output_path);
  remove_file(launch.errors_path);
  if (!figures.started) return false;
  // An exit status counts only when no signal ended the checker; a signal falls through to the
  // error at the end.
  if (figures.signal == 0 && figures.exit_status == kAccepted) {
    verdict->verdict = Verdict::kAccepted;
    verdict->detail.clear();
    verdict->instance = 0;
    return true;
  }
  if (figures.signal == 0 && figures.exit_status == kRejected) {
    verdict->verdict = Verdict::kWrongAnswer;
    verdict->detail = "the checker: " + (message.empty() ? "wrong answer" : message);
    verdict->instance = 0;
    return true;
  }
  *error = "the output checker " + checker.source + " failed (" +
           (figures.signal != 0 ? "signal " + std::to_string(figures.signal)
                                : "exit status " + std::to_string(figures.exit_status)) +
           ", where 42 accepts and 43 rejects)" + (complaint.empty() ? "" : ": " + complaint);
  return false;
}
