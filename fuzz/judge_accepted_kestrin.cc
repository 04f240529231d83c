// The accepted solution of kestrin, compiled into the judge fuzz target: its
// source as a judge compiles it, with its main renamed.
#include <cstdio>
#include <string>

#define main judge_kestrin_main
#include "judge/kestrin/accepted.cpp"
#undef main

std::string kestrin_accepted_answers(std::FILE* input) {
  Input read(input);
  return answers(read);
}
