// interruption.h on a POSIX host: the three signals' handler, and the
// self-pipe a wait hears it by.
#include "testsets/host/interruption.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "testsets/host/posix_calls.h"

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t caught_signal = 0;
volatile sig_atomic_t deferred = 0;
const char* volatile path_to_remove = nullptr;
bool installed[3] = {};
// The self-pipe: a byte is written at each signal, for poll() to see.
int wake_pipe[2] = {-1, -1};

// A literal, so that the handler can name the signal.
const char* signal_name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

void write_text(const char* text) {
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// Only async-signal-safe calls from here on.
void say_stopped(int signal) {
  write_text("testsets: stopped by ");
  write_text(signal_name(signal));
  write_text("\n");
}

[[noreturn]] void end_now(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(signal);
  _exit(128 + signal);  // should the signal not end the run
}

void on_signal(int signal) {
  const int saved_errno = errno;
  if (!deferred) {
    if (const char* path = path_to_remove) ::unlink(path);
    say_stopped(signal);
    end_now(signal);
  }
  if (caught_signal == 0) caught_signal = signal;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

}  // namespace

void catch_interruptions() {
  assert(wake_pipe[0] < 0);  // once
  if (!open_pipe(wake_pipe, true)) wake_pipe[0] = wake_pipe[1] = -1;
  for (std::size_t k = 0; k < std::size(kCaught); ++k) {
    struct sigaction before;
    if (::sigaction(kCaught[k], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (const int other : kCaught) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    installed[k] = ::sigaction(kCaught[k], &action, nullptr) == 0;
  }
}

void defer_interruptions() {
  // Without the pipe, a wait could not hear of the signal: stay with ending at once.
  if (wake_pipe[0] >= 0) deferred = 1;
}

void remove_at_interruption(const char* path) { path_to_remove = path; }

int interruption() { return caught_signal; }

int interruption_descriptor() { return wake_pipe[0]; }

InterruptionsHeld::InterruptionsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : kCaught) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before_);
}

InterruptionsHeld::~InterruptionsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void InterruptionsHeld::restore_defaults_in_child() {
  for (std::size_t k = 0; k < std::size(kCaught); ++k) {
    if (installed[k]) ::signal(kCaught[k], SIG_DFL);
  }
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

void end_by_interruption(int signal) {
  assert(signal != 0);
  say_stopped(signal);
  end_now(signal);
}
