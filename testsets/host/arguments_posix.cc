// arguments.h on a POSIX host: the bytes of main's words are the names.
#include "testsets/host/arguments.h"

#include "testsets/host/posix_calls.h"

Arguments::Arguments(int argc, char** argv) : count_(argc), words_(argv) {
  if (argc > 0) note_program_word(argv[0]);
}
