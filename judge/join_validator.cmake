# Writes one problem's input validator as the single self-contained source a
# judge compiles: judge/input_format.h, the program's PROGRAM/input_format.h
# without its include of the former, the line naming the format, the lines
# saying how it answers (the Kattis format's exit statuses and LF line ends;
# testsets rewrites these three lines for a judge of other conventions), and
# judge/validator_main.inc.
#   cmake -DSOURCE_DIR=<project> -DPROGRAM=<name> -DOUTPUT=<file> -P join_validator.cmake
file(READ ${SOURCE_DIR}/judge/input_format.h rules)
file(READ ${SOURCE_DIR}/${PROGRAM}/input_format.h format)
file(READ ${SOURCE_DIR}/judge/validator_main.inc main)
string(REPLACE "#pragma once\n" "" format "${format}")
string(REPLACE "#include \"judge/input_format.h\"\n" "" format "${format}")
set(text "// The input validator of the problem ${PROGRAM}, written by testsets: one file\n")
string(APPEND text "// of the C++17 standard library alone. Compile with g++ -std=c++17 -O2.\n\n")
string(APPEND text "${rules}\n${format}\n")
string(APPEND text "constexpr const InputFormat& kProblemFormat = ${PROGRAM}::kInputFormat;\n\n")
string(APPEND text "// How this validator answers: its exit status for a valid input and for one\n")
string(APPEND text "// that is not, and the line ends it takes.\n")
string(APPEND text "constexpr int kValidExit = 42;\n")
string(APPEND text "constexpr int kInvalidExit = 43;\n")
string(APPEND text "constexpr LineEndRule kTakenLineEnds = LineEndRule::kLfOnly;\n\n${main}")
# Written only when it changes, so that what depends on it is not rebuilt.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
