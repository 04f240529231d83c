// The accepted solution of wheel, compiled into the judge fuzz target: its
// source as a judge compiles it, with its main renamed.
#include <cstdio>
#include <string>

#define main judge_wheel_main
#include "judge/wheel/accepted.cpp"
#undef main

std::string wheel_accepted_answers(std::FILE* input) {
  Input read(input);
  return answers(read);
}
