/*
 * Starts a command in a child process, captures what it prints and records how it ended. Standard
 * output comes back through a pipe and standard error through a temporary file, which is read and
 * removed once the child has gone. run_program is the case of a single word, and the two prefix
 * functions give words for RunOptions::prefix to run a command as user 65534.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "tests/support/file_contents.h"

namespace fs = std::filesystem;

ProgramRun run_program(const std::string& program, const fs::path& folder,
                       const RunOptions& options) {
  return run_command({program}, folder, options);
}

ProgramRun run_command(const std::vector<std::string>& command, const fs::path& folder,
                       const RunOptions& options) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) std::abort();
  // Standard error goes to a file of its own, read back after the exit, so
  // that neither stream waits on the other.
  std::string error_path = (fs::temp_directory_path() / "test_sets_stderr.XXXXXX").string();
  const int error_file = ::mkstemp(error_path.data());
  if (error_file < 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const int input = ::open("/dev/null", O_RDONLY);
    ::dup2(input, STDIN_FILENO);
    if (options.standard_output_path.empty()) {
      ::dup2(pipe_ends[1], STDOUT_FILENO);
    } else {
      const int output =
          ::open(options.standard_output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(output, STDOUT_FILENO);
    }
    ::dup2(error_file, STDERR_FILENO);
    ::close(pipe_ends[1]);
    // The folder is changed only after the output file is opened, so a relative
    // standard_output_path counts from the test's own folder.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<std::string> words = options.prefix;
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(error_file);
  ::close(pipe_ends[1]);
  ProgramRun run;
  std::array<char, 4096> chunk;
  ssize_t count;
  // Reading comes before waitpid: a child that fills the pipe would block for ever if nobody
  // emptied it. The loop ends when the last write end closes.
  while ((count = ::read(pipe_ends[0], chunk.data(), chunk.size())) > 0) {
    run.standard_output.append(chunk.data(), static_cast<std::size_t>(count));
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.standard_error = read_file(error_path);
  ::unlink(error_path.c_str());
  return run;
}

std::vector<std::string> unprivileged_prefix() {
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

std::vector<std::string> unprivileged_wine_prefix(const std::filesystem::path& wine_prefix) {
  std::filesystem::create_directories(wine_prefix);
  // Giving a folder to another user needs privilege; the empty list tells the caller it failed.
  if (::chown(wine_prefix.c_str(), 65534, 65534) != 0) return {};
  std::vector<std::string> words = unprivileged_prefix();
  words.insert(words.end(), {"env", "HOME=/nonexistent", "WINEPREFIX=" + wine_prefix.string()});
  return words;
}
