// The accepted solution of tree, compiled into the judge fuzz target: its
// source as a judge compiles it, with its main renamed.
#include <cstdio>
#include <string>

#define main judge_tree_main
#include "judge/tree/accepted.cpp"
#undef main

std::string tree_accepted_answers(std::FILE* input) {
  Input read(input);
  return answers(read);
}
