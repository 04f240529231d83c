/*
 * Runs generator and solver code inside the test process, through the globals rand_seed,
 * test_input_file and io_result, each time in a fresh temporary folder.
 */
#include "tests/support/in_process.h"

#include <gtest/gtest.h>

#include <utility>

#include "common/test_set.h"
#include "common/text_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/program_output.h"
#include "tests/support/temp_folder.h"

std::string answer_in_fresh_folder(std::string_view program, int test,
                                   void (*solve)(std::string_view test_suffix),
                                   const std::string& content) {
  TempFolder folder;
  const std::string input = test_file_name(program, "i", test);
  write_file(folder / input, content);
  WorkingFolder here(folder.path());
  // For tea and test 7 the name is tea.i07, and cutting the three letters leaves .i07.
  solve(std::string_view(input).substr(program.size()));
  EXPECT_EQ(io_result, 0);
  return read_file(folder / test_file_name(program, "o", test));
}

long draws_since(Extended next_value, std::uint32_t seed) {
  rand_seed = seed;
  // After three draws next_value is the fourth: the replay misses three times, then matches,
  // giving 3. The count holds as long as no earlier draw had the same value.
  long draws = 0;
  while (random_real() != next_value) ++draws;
  return draws;
}

WrittenInput write_from_seed(std::uint32_t seed, const std::function<void()>& write) {
  TempFolder folder;
  rand_seed = seed;
  create_for_writing(test_input_file, (folder / "lines").string());
  write();
  close_file(test_input_file);
  EXPECT_EQ(io_result, 0);
  const Extended next = random_real();
  std::string text = read_file(folder / "lines");
  std::vector<std::string> lines = split_lines(text);
  return {std::move(text), std::move(lines), draws_since(next, seed)};
}
