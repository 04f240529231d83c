// The command line of testsets: its commands, their options and --help,
// parsed with CLI11. Bad usage gets one line naming what was wrong, the
// usage, and exit status 2.
#pragma once

// Runs the command the arguments name; returns the exit status.
int run_command_line(int argc, char** argv);
