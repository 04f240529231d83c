// The tool's standard streams made ready at its start, the one thing main
// asks of the host before the command line: a reader of the report that goes
// away must not end the run before its temporaries are removed (POSIX's
// SIGPIPE, ignored), and the bytes written are those the tool writes (on
// Windows the C library's streams are made binary, so that no "\n" becomes
// "\r\n": a report, a set piped on or a file list read back by a script is
// then byte for byte what the tool gives on every host), and whether
// standard error is a terminal, for progress shown in place.
// standard_streams_posix.cc, standard_streams_windows.cc.
#pragma once

void prepare_standard_streams();

// Whether standard error is a terminal that takes the progress line's
// "\r\033[K" (on Windows, a console with its terminal sequences turned on).
bool standard_error_is_terminal();
