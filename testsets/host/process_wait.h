// Waiting for a child process of the tool to end, through the signals the
// tool takes meanwhile: the wait goes on where a signal interrupts it. Kept
// apart from the rest of host/ so that the small launcher program can be
// built with it alone.
#pragma once

#include <sys/resource.h>

// Waits until the child pid ends and collects it: its wait status to
// status, and its resource usage to usage where usage is not null. False
// with errno set when the wait fails (no such child).
bool wait_for_exit(int pid, int* status, rusage* usage = nullptr);
