// The frame run inside the tool: a stop comes back as its code and leaves
// the frame as a fresh run needs it.
#include "testsets/sets/frame_run.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/answers.h"
#include "common/run_time_error.h"
#include "tests/support/temp_folder.h"

namespace {

TextFile input, output;

void write_text(const std::filesystem::path& path, const char* text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the numbers of path into output, one a line.
void copy_numbers(const std::filesystem::path& path, const std::filesystem::path& out, int count) {
  open_test_input(input, path.string());
  create_for_writing(output, out.string());
  io_check();
  for (int k = 0; k < count; ++k) {
    write_int(output, read_int(input));
    end_line(output);
  }
  close_test_input(input);
  close_file(output);
  io_check();
}

TEST(FrameRun, AStopComesBackWithTheFilesClosedAndTheNextRunGoesAhead) {
  const TempFolder folder;
  write_text(folder / "bad.in", "1 x 3\n");
  write_text(folder / "good.in", "4 5\n");
  bool stopped_seen = false;
  const std::optional<std::uint16_t> stopped = run_in_frame(
      [&] { copy_numbers(folder / "bad.in", folder / "bad.out", 3); }, {&input, &output},
      [&] {
        // The stop is seen before the files go: where the reading stopped.
        stopped_seen = input.mode == FileMode::kInput && read_offset(input) > 0;
      });
  ASSERT_TRUE(stopped.has_value());
  EXPECT_EQ(*stopped, kInvalidNumericFormat);
  EXPECT_TRUE(stopped_seen);
  EXPECT_EQ(input.mode, FileMode::kClosed);
  EXPECT_EQ(output.mode, FileMode::kClosed);
  EXPECT_EQ(io_result, 0);

  bool called = false;
  EXPECT_EQ(run_in_frame([&] { copy_numbers(folder / "good.in", folder / "good.out", 2); },
                         {&input, &output}, [&] { called = true; }),
            std::nullopt);
  EXPECT_FALSE(called);
  std::ifstream written(folder / "good.out", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "4\r\n5\r\n");
}

TEST(FrameRun, AFileThatCannotBeOpenedIsAStop) {
  const TempFolder folder;
  EXPECT_EQ(run_in_frame([&] { copy_numbers(folder / "none.in", folder / "none.out", 1); },
                         {&input, &output}),
            kFileNotFound);
  EXPECT_EQ(io_result, 0);
}

}  // namespace
