// What SIGINT, SIGTERM and SIGHUP do to a run of the tool: whatever it was
// doing, it leaves no temporary file or folder and no package half-written,
// says so in one line and ends by the same signal (exit status 128 + its
// number to a shell). Work that keeps temporaries only C++ code can remove
// (staging folders, the sets made in a private folder) notes the signal and
// stops at its next safe point; in-process work without one ends at once,
// after removing the one file it may name.
//
// On Windows the three are the console's control events: Ctrl-C (noted as
// SIGINT), Ctrl-Break (SIGBREAK) and the console closed, the user logged off
// or the system shut down (SIGTERM). The run that one ends at once says so as
// on POSIX and ends with exit status 0xC000013A (STATUS_CONTROL_C_EXIT), the
// status a Windows program ended by Ctrl-C gives. A closed console gives a
// deferred run about five seconds (the system's own limit) to stop and
// remove its temporaries. interruption_posix.cc, interruption_windows.cc.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

// Installed once, at the start: from now on each of the three signals that
// was not ignored when the run started (as under nohup) ends the run at
// once, after removing the file given to remove_at_interruption, if any.
void catch_interruptions();

// From now on a signal is only noted: interruption() gives it and
// interruption_descriptor() becomes readable (interruption_event() is set,
// on Windows), and the work stops itself.
void defer_interruptions();

// A signal ending the run at once removes path first (nullptr: none). The
// text must stay unchanged while it is named.
void remove_at_interruption(const char* path);

// The signal caught, or 0.
int interruption();

#ifdef _WIN32
// A manual-reset event HANDLE, set once an interruption has been noted and
// never reset: for a wait on children (WaitForMultipleObjects with the
// child's handles). Made by catch_interruptions; null before.
void* interruption_event();
#else
// Readable once a signal has been noted: for a wait on children's output.
int interruption_descriptor();

// Holds the three signals back for the life of the object (as around the
// start of a child, which must not run the run's own handler).
class InterruptionsHeld {
 public:
  InterruptionsHeld();
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

  // In a child started while they were held: the three signals as the run
  // found them, then let through, so that the child ends by a signal sent
  // to it.
  void restore_defaults_in_child();

 private:
  sigset_t before_;
};
#endif

// Says that the run was stopped by signal, then ends it by that signal (on
// Windows, with STATUS_CONTROL_C_EXIT).
[[noreturn]] void end_by_interruption(int signal);
