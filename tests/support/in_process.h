// The generators and solvers driven in-process, on files of their own in
// fresh folders: what a generator wrote from a seed and how many draws it
// made, and a solver's answers to a given input file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/random_source.h"

// Writes content as program's input file of test in a fresh folder, answers
// it there with solve (given the file's suffix, ".i07" and so on) and returns
// the answer file.
std::string answer_in_fresh_folder(std::string_view program, int test,
                                   void (*solve)(std::string_view test_suffix),
                                   const std::string& content);

// How many draws were made since rand_seed was set to seed, given the value
// the draw after them returned.
long draws_since(Extended next_value, std::uint32_t seed);

struct WrittenInput {
  std::string text;
  std::vector<std::string> lines;  // text split at its CR LF ends
  long draws;
};

// Sets rand_seed to seed and runs write, which writes into test_input_file,
// on a fresh file; returns what it wrote and how many draws it made.
WrittenInput write_from_seed(std::uint32_t seed, const std::function<void()>& write);
