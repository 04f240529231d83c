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
  for (const int fd : {pipe_ends[0], pipe_ends[1], side, terminal_})
    ::posix_spawn_file_actions_addclose(&actions, fd);
  ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  words.insert(words.begin(), PROGRAM_TESTSETS);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  ::close(side);
}

TalkingRun::~TalkingRun() {
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(output_);
  ::close(terminal_);
}

bool TalkingRun::read_until(const std::string& out, const std::string& terminal) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const auto both_seen = [&] {
    return output.find(out) != std::string::npos && shown.find(terminal) != std::string::npos;
  };
  while (!both_seen()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd both[] = {{output_, POLLIN, 0}, {terminal_, POLLIN, 0}};
    if (::poll(both, 2, 100) < 0) return false;
    char block[4096];
    for (int k = 0; k < 2; ++k) {
      if (both[k].revents == 0) continue;
      const ssize_t got = ::read(both[k].fd, block, sizeof block);
      // The run's end closes both; what one read last may be what was awaited.
      if (got <= 0) return both_seen();
      (k == 0 ? output : shown).append(block, static_cast<std::size_t>(got));
    }
  }
  return true;
}

int TalkingRun::stop(int signal) {
  if (signal != 0) ::kill(pid_, signal);
  read_until(std::string(1, '\0'), "");
  ::waitpid(pid_, &status_, 0);
  return status_;
}
