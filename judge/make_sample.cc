// Writes one problem's sample, judge/PROGRAM/sample.in and sample.ans, in the
// current folder: a few small instances made by the program's own generators
// from the random source seeded with the program's seed, answered by its
// reference solver, with LF line ends. The suite runs it and holds the files
// in the repository to what it writes.
//
//   make_sample PROGRAM
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/graph_line.h"
#include "common/random_source.h"
#include "common/test_set.h"
#include "kestrin/plan.h"
#include "kestrin/profile.h"
#include "tea/plan.h"
#include "tea/profile.h"
#include "tree/plan.h"
#include "tree/profile.h"
#include "wheel/plan.h"
#include "wheel/profile.h"

namespace {

struct SampleRecipe {
  const ProblemProfile* profile;
  int instances;
  void (*write)();  // writes the instance lines
};

// Small instances of each kind the plan draws: the problem's YES kind and a
// random graph beside it (whose edge count is never a wheel's 2n - 2).
const SampleRecipe kRecipes[] = {
    {&wheel::kProfile, 3,
     [] {
       wheel::write_wheel_graph(7);
       write_random_graph(6, 9);
       wheel::write_wheel_graph(4);
     }},
    {&kestrin::kProfile, 3,
     [] {
       kestrin::write_two_colourable_graph(6);
       write_random_graph(5, 5);
       write_random_graph(7, 6);
     }},
    {&tree::kProfile, 3,
     [] {
       tree::write_random_tree(6);
       write_random_graph(9, 8);
       tree::write_random_tree(4);
     }},
    {&tea::kProfile, 5,
     [] {
       tea::write_sequence(5);
       tea::write_sequence(8);
       tea::write_sequence(6);
       tea::write_sequence(4);
       tea::write_sequence(7);
     }},
};

std::string without_cr(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string lf;
  for (const char c : text) {
    if (c != '\r') lf += c;
  }
  return lf;
}

void write_lf(const std::string& from, const char* to) {
  std::ofstream(to, std::ios::binary) << without_cr(from);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample PROGRAM\n");
    return 2;
  }
  for (const SampleRecipe& recipe : kRecipes) {
    if (recipe.profile->name != argv[1]) continue;
    const std::string name(recipe.profile->name);
    rand_seed = recipe.profile->seed;
    create_for_writing(test_input_file, name + ".i01");
    io_check();
    write_int(test_input_file, static_cast<std::uint32_t>(recipe.instances));
    end_line(test_input_file);
    recipe.write();
    close_file(test_input_file);
    io_check();
    answer_test_file(name, ".i01", recipe.profile->decide_instance);
    write_lf(name + ".i01", "sample.in");
    write_lf(name + ".o01", "sample.ans");
    std::remove((name + ".i01").c_str());
    std::remove((name + ".o01").c_str());
    return 0;
  }
  std::fprintf(stderr, "make_sample: unknown program '%s'\n", argv[1]);
  return 2;
}
