// How the end of a solution's run reads, in the host's own terms: the
// signal that ended it on a POSIX host ("SIGSEGV"), the exception status a
// Windows process ended with ("access violation (0xC0000005)"), its exit
// status, and which endings are the host's own limits taking effect.
#pragma once

#include <string>

// The name of what ended the run (RunFigures::signal).
std::string signal_words(int signal);

// "exit status 3", for a run that ended by its own exit.
std::string exit_status_words(int exit_status);

// Whether the host's CPU-time limit ended the run (SIGXCPU).
bool ended_by_cpu_limit(int signal);

// Whether the host's file-size limit ended the run (SIGXFSZ).
bool ended_by_file_size_limit(int signal);
