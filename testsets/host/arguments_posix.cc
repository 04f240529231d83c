// arguments.h on a POSIX host: the bytes of main's words are the names.
#include "testsets/host/arguments.h"

Arguments::Arguments(int argc, char** argv) : count_(argc), words_(argv) {}
