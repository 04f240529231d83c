// standard_streams.h on a POSIX host.
#include "testsets/host/standard_streams.h"

#include <unistd.h>

#include <csignal>

void prepare_standard_streams() { std::signal(SIGPIPE, SIG_IGN); }

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }
