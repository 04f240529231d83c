// Inputs the problem's input validator must refuse, each breaking one rule of
// the input format and otherwise the sample: the invalid inputs a package
// holds for a judge's check of its validator (the Kattis format's
// data/invalid_input/). Made from the sample and the format's own limits, so
// that each stays invalid for exactly its reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct InvalidInput {
  std::string name;         // "vertex_zero": the file's name without its extension
  std::string text;         // the whole file, LF line ends but where the fault is a CR
  std::string description;  // one line: what is wrong with it
};

// The program's invalid inputs, in a fixed order.
std::vector<InvalidInput> invalid_inputs(std::string_view program);
