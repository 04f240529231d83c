// testsets: the problem setter's tool over the four test sets: packages in a
// judge's layout, and archived sets checked against the generators.
#include "cli.h"

int main(int argc, char** argv) { return run_command_line(argc, argv); }
