#include "testsets/commands/checkpoints.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "common/text_file.h"
#include "testsets/host/error_report.h"
#include "testsets/host/file.h"
#include "testsets/host/replacing.h"
#include "testsets/programs/registry.h"
#include "testsets/sets/frame_run.h"
#include "testsets/sets/run_time_words.h"

namespace {

// The state of a fresh source once the program has stored its seed.
RandomState seeded_state(std::uint32_t seed) {
  return {.first = seed, .second = 0, .third = 0, .first_as_drawn = 0, .reseed_pending = true};
}

std::string state_text(const RandomState& state) {
  char text[96];
  std::snprintf(text, sizeof text,
                "{0x%08" PRIx32 ", 0x%08" PRIx32 ", 0x%08" PRIx32 ", 0x%08" PRIx32 ", %s}",
                state.first, state.second, state.third, state.first_as_drawn,
                state.reseed_pending ? "true" : "false");
  return text;
}

// "the start of test 5", "the end of test 72".
std::string checkpoint_name(int index) {
  return index < kTestCount ? "the start of test " + std::to_string(index + 1)
                            : "the end of test " + std::to_string(kTestCount);
}

}  // namespace

std::optional<ProgramCheckpoints> compute_checkpoints(const ProblemProfile& program,
                                                      std::string* error) {
  constexpr const char* kNullDevice = "/dev/null";
  ProgramCheckpoints checkpoints{};
  checkpoints.program = program.name;
  set_random_state(seeded_state(program.seed));
  for (std::uint16_t test = 1; test <= kTestCount; ++test) {
    checkpoints.states[test - 1] = random_state();
    const std::uint64_t draws_before = random_draw_count();
    const std::optional<std::uint16_t> stopped = run_in_frame(
        [&] {
          create_for_writing(test_input_file, kNullDevice);
          io_check();
          write_instances(program, test);
          close_file(test_input_file);
          io_check();
        },
        {&test_input_file});
    if (stopped) {
      *error = path_error(kNullDevice, "cannot be written", run_time_error_words(*stopped));
      return std::nullopt;
    }
    checkpoints.draws[test - 1] = random_draw_count() - draws_before;
  }
  checkpoints.states[kTestCount] = random_state();
  return checkpoints;
}

std::string first_difference(const ProgramCheckpoints& expected, const ProgramCheckpoints& found) {
  const std::string program(expected.program);
  if (found.program != expected.program) {
    return "the table's entry for " + program + " names " + std::string(found.program);
  }
  for (int index = 0; index <= kTestCount; ++index) {
    if (expected.states[index] != found.states[index]) {
      return program + ": the random source at " + checkpoint_name(index) + " is " +
             state_text(found.states[index]) + ", not " + state_text(expected.states[index]);
    }
    if (index < kTestCount && expected.draws[index] != found.draws[index]) {
      return program + ": test " + std::to_string(index + 1) + " makes " +
             std::to_string(found.draws[index]) + " draws, not " +
             std::to_string(expected.draws[index]);
    }
  }
  return {};
}

std::string checkpoint_table_source(std::span<const ProgramCheckpoints> table) {
  std::string source =
      "// The random source at the start of every test of each program and after\n"
      "// its last test, and the draws each test makes. Written by `testsets\n"
      "// checkpoints` from a sequential run of the plans; the suite checks it\n"
      "// against another. Do not edit by hand. Included by the registry alone,\n"
      "// which points each program's entry at its row.\n"
      "#pragma once\n\n"
      "#include \"testsets/programs/checkpoints.h\"\n\n"
      "inline constexpr ProgramCheckpoints kCheckpointTable[] = {\n";
  for (const ProgramCheckpoints& entry : table) {
    source += "    {\"" + std::string(entry.program) + "\",\n     {\n";
    for (const RandomState& state : entry.states) source += "         " + state_text(state) + ",\n";
    source += "     },\n     {";
    for (int test = 0; test < kTestCount; ++test) {
      source += (test % 6 == 0 ? "\n         " : " ") + std::to_string(entry.draws[test]) + "u,";
    }
    source += "\n     }},\n";
  }
  source += "};\n";
  return source;
}

int run_checkpoints(const std::string& out_path) {
  std::vector<ProgramCheckpoints> table;
  std::string error;
  for (const ProblemProfile* program : all_programs()) {
    std::optional<ProgramCheckpoints> checkpoints = compute_checkpoints(*program, &error);
    if (!checkpoints) {
      report_error(error);
      return 1;
    }
    table.push_back(*checkpoints);
  }
  const std::string source = checkpoint_table_source(table);
  if (out_path == "-") {
    std::fwrite(source.data(), 1, source.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Written beside the file it replaces; a signal ends the run at once and
  // removes it.
  ReplacingFile table_file(out_path);
  if (!table_file.write(source, &error) || !table_file.commit(&error)) {
    report_error(error);
    return 1;
  }
  return 0;
}
