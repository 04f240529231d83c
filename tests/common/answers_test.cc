#include "common/answer_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/run_time_error.h"
#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_folder.h"

namespace {

// Instances of one number each: odd is "YES". A token that is no number
// stops the run at decide_odd's check, and leaves its code pending, for the
// frame's next check to find, in decide_odd_unchecked.
Answer decide_odd(TextFile& input) {
  const std::uint32_t number = read_int(input);
  io_check();
  return number % 2 == 1 ? Answer::kYes : Answer::kNo;
}

Answer decide_odd_unchecked(TextFile& input) {
  return read_int(input) % 2 == 1 ? Answer::kYes : Answer::kNo;
}

struct Outcome {
  int exit_status;
  std::string report;
  std::string answers;
};

// Runs the frame over content as name.i01, in a child process, the one way
// or the other, and gives what it left behind: its exit status, what it
// printed and the answer file.
Outcome answer(const std::string& content, DecideInstance decide, bool ahead,
               bool answer_file_is_input = false) {
  TempFolder folder;
  const std::string report_path = (folder / "report").string();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.path().c_str()) != 0) ::_exit(90);
    if (answer_file_is_input && ::symlink("name.i01", "name.o01") != 0) ::_exit(92);
    const int report = ::open(report_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (report < 0 || ::dup2(report, STDOUT_FILENO) < 0) ::_exit(91);
    open_standard_output();
    if (ahead) {
      // A file of a megabyte first: the file after one that large is
      // answered ahead.
      create_for_writing(test_input_file, "warm.i01");
      start_answering("warm", ".i01", decide, test_input_file);
      write_str(test_input_file, "1\r\n1" + std::string(1 << 20, ' ') + "\r\n");
      close_file(test_input_file);
      io_check();
      finish_answering();
    }
    create_for_writing(test_input_file, "name.i01");
    if (ahead) start_answering("name", ".i01", decide, test_input_file);
    // Written in pieces, with pauses, so that the answering thread catches up
    // and waits for the rest.
    for (std::size_t at = 0; at < content.size(); at += 3000) {
      write_str(test_input_file, std::string_view(content).substr(at, 3000));
      flush_buffer(test_input_file);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close_file(test_input_file);
    io_check();
    if (ahead) {
      finish_answering();
    } else {
      answer_test_file("name", ".i01", decide);
    }
    flush_standard_output();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome outcome;
  outcome.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.report = read_file(folder / "report");
  outcome.answers = read_file(folder / "name.o01");
  return outcome;
}

std::string numbers_file(int count, int stop_at, char stop_token) {
  std::string content = std::to_string(count) + "\r\n";
  for (int k = 1; k <= count; ++k) {
    // Long lines, so that the file takes many parts.
    content += k == stop_at ? std::string(1, stop_token) : std::to_string(k);
    content += ' ' + std::string(1000, ' ') + "\r\n";
  }
  return content;
}

TEST(AnsweringAhead, LeavesWhatAnsweringAfterTheCloseLeaves) {
  const struct {
    const char* what;
    std::string content;
    DecideInstance decide;
  } cases[] = {
      {"every instance answered", numbers_file(300, 0, ' '), decide_odd},
      {"a run-time error in an instance", numbers_file(300, 200, 'x'), decide_odd},
      {"a code left pending by an instance", numbers_file(300, 150, 'x'), decide_odd_unchecked},
      {"a count line that is no number", "x\r\n1\r\n", decide_odd},
      {"a file that ends early", "5\r\n1\r\n2\r\n", decide_odd},
  };
  for (const auto& c : cases) {
    const Outcome after = answer(c.content, c.decide, false);
    const Outcome ahead = answer(c.content, c.decide, true);
    EXPECT_EQ(ahead.exit_status, after.exit_status) << c.what;
    EXPECT_EQ(ahead.report, after.report) << c.what;
    EXPECT_EQ(ahead.answers, after.answers) << c.what;
  }
  // An answer file that is the input file: creating it empties the input.
  const Outcome after = answer(numbers_file(300, 0, ' '), decide_odd, false, true);
  const Outcome ahead = answer(numbers_file(300, 0, ' '), decide_odd, true, true);
  EXPECT_EQ(ahead.exit_status, after.exit_status);
  EXPECT_EQ(ahead.report, after.report);
  EXPECT_EQ(ahead.answers, after.answers);
  EXPECT_EQ(after.exit_status, 106);
  // The cases do what they are named for.
  EXPECT_EQ(answer(numbers_file(3, 0, ' '), decide_odd, true).answers, "YES\r\nNO\r\nYES\r\n");
  const Outcome stopped = answer(numbers_file(300, 200, 'x'), decide_odd, true);
  EXPECT_EQ(stopped.exit_status, 106);
  EXPECT_NE(stopped.report.find("Runtime error 106 at 0x"), std::string::npos);
  EXPECT_EQ(answer(numbers_file(300, 150, 'x'), decide_odd_unchecked, true).exit_status, 106);
}

}  // namespace
