// The process that forks the tool's children on a POSIX host: a fork of the
// tool made at its start, while the tool has one thread and little memory,
// which then forks each child on request and reports its end. A fork of the
// tool at work would copy a process whose other threads may hold a lock the
// child then waits on for ever (the allocator's, under a sanitizer), and
// would copy the page tables of every thread's memory for each test.
#pragma once

#include <cstdint>
#include <string>

#include "testsets/host/child_process.h"

// Starts the server, once; the later calls do nothing. Best made before any
// thread is started (main does so); start_served_child makes it where no
// one has.
bool start_child_server(std::string* error);

// Has the server fork a child that, in work.folder with terminal as its
// standard output and detail as the descriptor for the system's error
// number, runs task(work) and ends with the status it returns. The two
// descriptors are the caller's still. Returns at once, before the fork, the
// child's number for the calls below; 0 with error set where the server
// cannot be asked. A fork that fails is told as a child not started, its
// reason written on the terminal.
std::uint64_t start_served_child(ChildTask task, const ChildWork& work, int terminal, int detail,
                                 std::string* error);

// Has the server end the child, if it has not ended yet.
void stop_served_child(std::uint64_t child);

// How a child ended, as the server tells it.
struct ServedEnd {
  enum How { kEnded, kNotStarted, kServerGone } how;
  int status;  // kEnded: the wait status, as waitpid gives it
};

// Waits for the child's end. Where the server has gone, so have its children.
ServedEnd wait_served_child(std::uint64_t child);
