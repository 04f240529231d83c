// interruption.h on a Windows host: the console's control events, heard by a
// handler the system runs on a thread of its own while the run goes on.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <cassert>
#include <csignal>
#include <cstring>
#include <string>

#include "testsets/host/interruption.h"
#include "testsets/host/windows_calls.h"

namespace {

// The status of a Windows program ended by Ctrl-C (STATUS_CONTROL_C_EXIT).
constexpr UINT kInterruptedStatus = 0xC000013A;

std::atomic<int> caught_signal{0};
std::atomic<bool> deferred{false};
std::atomic<const char*> path_to_remove{nullptr};
HANDLE noted_event = nullptr;  // manual-reset, set once an event is noted

// The C signal number each event is noted as.
int signal_for(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return SIGINT;
    case CTRL_BREAK_EVENT:
      return SIGBREAK;
    default:  // the console closed, a log-off, a shut-down
      return SIGTERM;
  }
}

const char* event_name(int signal) {
  switch (signal) {
    case SIGINT:
      return "Ctrl-C";
    case SIGBREAK:
      return "Ctrl-Break";
    default:
      return "the console closing";
  }
}

void write_text(const char* text) {
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)),
              &written, nullptr);
}

void say_stopped(int signal) {
  write_text("testsets: stopped by ");
  write_text(event_name(signal));
  write_text("\n");
}

// From the handler's thread as from the main one: the process ends at once,
// its other threads with it, as a signal's default action ends it on POSIX.
[[noreturn]] void end_now() {
  ::TerminateProcess(::GetCurrentProcess(), kInterruptedStatus);
  ::ExitProcess(kInterruptedStatus);  // should the first not end it
}

// Removes the path, named as the rest of the tool names it
// (windows_calls.h). This thread is not the one stopped, so it may take the
// heap.
void remove_named(const char* path) {
  std::wstring wide;
  if (wide_text(path, &wide)) ::DeleteFileW(wide.c_str());
}

BOOL WINAPI on_console_event(DWORD event) {
  const int signal = signal_for(event);
  if (!deferred) {
    if (const char* path = path_to_remove) remove_named(path);
    say_stopped(signal);
    end_now();
  }
  int none = 0;
  caught_signal.compare_exchange_strong(none, signal);
  ::SetEvent(noted_event);
  // The system ends a process once its handler returns from these three;
  // it waits (about five seconds) while the handler does not, for the run
  // to stop by itself and remove its temporaries.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    ::Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

void catch_interruptions() {
  assert(noted_event == nullptr);  // once
  noted_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

void defer_interruptions() {
  // Without the event, a wait could not hear of the interruption: stay with
  // ending at once.
  if (noted_event != nullptr) deferred = true;
}

void remove_at_interruption(const char* path) { path_to_remove = path; }

int interruption() { return caught_signal; }

void* interruption_event() { return noted_event; }

void end_by_interruption(int signal) {
  assert(signal != 0);
  say_stopped(signal);
  end_now();
}
