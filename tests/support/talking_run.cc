/*
 * Spawns the tool with its standard output on a pipe and its standard error on a pseudo-terminal.
 * read_until polls the two and appends what comes to output and shown, which grow from call to
 * call. stop records the wait status, by which the destructor knows whether a process is left to
 * kill.
 */
#include "tests/support/talking_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace fs = std::filesystem;

TalkingRun::TalkingRun(std::vector<std::string> words, const fs::path& folder) {
  // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
  terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(terminal_, 0);
  EXPECT_EQ(::grantpt(terminal_), 0);
  EXPECT_EQ(::unlockpt(terminal_), 0);
  const int side = ::open(::ptsname(terminal_), O_RDWR | O_NOCTTY);
  int pipe_ends[2];
  EXPECT_EQ(::pipe(pipe_ends), 0);
  output_ = pipe_ends[0];
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  ::posix_spawn_file_actions_adddup2(&actions, side, 2);
  // The child carries out the actions in the order added, so these closes must come after the
  // duplications onto 1 and 2.
  for (const int fd : {pipe_ends[0], pipe_ends[1], side, terminal_})
    ::posix_spawn_file_actions_addclose(&actions, fd);
  ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  words.insert(words.begin(), PROGRAM_TESTSETS);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // argv points into words, which must stay unchanged until the spawn. The parent then closes its
  // copies of the writing ends: while it held them, neither stream would ever show its end.
  EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  ::close(side);
}

TalkingRun::~TalkingRun() {
  // status_ stays -1 until stop has waited. Without that test, a process already reaped would be
  // signalled by a number the system may have given to another.
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(output_);
  ::close(terminal_);
}

bool TalkingRun::read_until(const std::string& out, const std::string& terminal) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const int fds[] = {output_, terminal_};
  std::string* const texts[] = {&output, &shown};
  const std::string* const wanted[] = {&out, &terminal};
  bool open[] = {true, true};
  // The search covers all text gathered so far, so words read by an earlier call count, and an
  // empty string is found at once.
  while (output.find(out) == std::string::npos || shown.find(terminal) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // A stream that ended without its text will not show it; the other is
    // still read, since the pipe may end before the terminal's last words.
    for (int k = 0; k < 2; ++k)
      if (!open[k] && texts[k]->find(*wanted[k]) == std::string::npos) return false;
    // poll skips a negative descriptor and reports no events for it, so an ended stream is not
    // read again. The 100 ms limit brings the loop back to the deadline when nothing arrives.
    pollfd both[] = {{open[0] ? fds[0] : -1, POLLIN, 0}, {open[1] ? fds[1] : -1, POLLIN, 0}};
    if (::poll(both, 2, 100) < 0) return false;
    char block[4096];
    for (int k = 0; k < 2; ++k) {
      if (both[k].revents == 0) continue;
      const ssize_t got = ::read(fds[k], block, sizeof block);
      if (got <= 0) {
        open[k] = false;  // the end, or EIO: no process holds the terminal
      } else {
        texts[k]->append(block, static_cast<std::size_t>(got));
      }
    }
  }
  return true;
}

int TalkingRun::stop(int signal) {
  if (signal != 0) ::kill(pid_, signal);
  // Both read to their ends: what the tool says of the signal reaches the
  // terminal after its last output.
  read_until(std::string(1, '\0'), std::string(1, '\0'));
  ::waitpid(pid_, &status_, 0);
  return status_;
}
