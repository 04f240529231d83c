// The endings of a POSIX host: the signals by their names.
#include <signal.h>

#include "testsets/launch/exit_words.h"

std::string signal_words(int signal) {
  // Numbers come from the host's own macros, since some differ between systems: SIGBUS is 7 on x86
  // Linux and 10 on macOS.
  static const struct {
    int number;
    const char* name;
  } kNames[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},
                {SIGBUS, "SIGBUS"},   {SIGILL, "SIGILL"},   {SIGKILL, "SIGKILL"},
                {SIGTERM, "SIGTERM"}, {SIGPIPE, "SIGPIPE"}, {SIGXCPU, "SIGXCPU"},
                {SIGXFSZ, "SIGXFSZ"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},
                {SIGTRAP, "SIGTRAP"}, {SIGSYS, "SIGSYS"},   {SIGQUIT, "SIGQUIT"},
                {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}};
  for (const auto& known : kNames) {
    if (known.number == signal) return known.name;
  }
  // Reached by signals outside the table, real-time ones among them: 40 reads "signal 40".
  return "signal " + std::to_string(signal);
}

std::string exit_status_words(int exit_status) {
  return "exit status " + std::to_string(exit_status);
}

// Only SIGXCPU counts here; a run ended by SIGKILL answers false, whatever led to the kill.
bool ended_by_cpu_limit(int signal) { return signal == SIGXCPU; }

bool ended_by_file_size_limit(int signal) { return signal == SIGXFSZ; }
