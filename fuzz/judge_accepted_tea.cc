// The accepted solution of tea, compiled into the judge fuzz target: its
// source as a judge compiles it, with its main renamed.
#include <cstdio>
#include <string>

#define main judge_tea_main
#include "judge/tea/accepted.cpp"
#undef main

std::string tea_accepted_answers(std::FILE* input) {
  Input read(input);
  return answers(read);
}
