// The operating system's side of work done in a child process: the child is
// started in its folder with its standard output on a terminal of its own
// (so that whatever the program's frame writes there, a run-time error's
// report above all, is written out as it is made), and the parent reads it
// and the exit status.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct ChildProcess {
  int pid = -1;
  int output = -1;  // the child's standard output, read end
  int detail = -1;  // the system's error number behind a stop, if any
};

// Starts work in a child process in folder; the child ends with the exit
// status work returns, or where work ends the process itself. On failure
// returns a child with pid -1 and sets error.
ChildProcess start_child(const std::function<int()>& work, const std::string& folder,
                         std::string* error);

// Waits until one of the descriptors (-1 entries skipped) has something to
// read or has ended; returns the indices of those.
std::vector<std::size_t> wait_readable(const std::vector<int>& descriptors);

// Reads what is there (at most size bytes); 0 at the end of the output.
std::size_t read_some(int descriptor, char* buffer, std::size_t size);

// Ends the child (when it still runs) and collects it; returns its exit
// status, or -1 when a signal ended it. Closes its descriptors; the system's
// error number it reported, or 0, goes to system_error.
int finish_child(ChildProcess& child, bool stop, int* system_error);
