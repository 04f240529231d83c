// testsets checkpoints on the command line: --out.
#include <memory>

#include "testsets/commands/command.h"
#include "testsets/commands/shared_options.h"
#include "testsets/sets/checkpoints.h"

namespace {

constexpr const char* kUsage = "usage: testsets checkpoints [--out FILE]";

std::function<int()> declare(CLI::App& app) {
  auto out = std::make_shared<std::string>("-");
  app.add_option("--out", *out, "file to write; - for standard output")
      ->check(kPath)
      ->capture_default_str();
  return [out] { return run_checkpoints(*out); };
}

}  // namespace

extern const Command kCheckpointsCommand{
    "checkpoints",
    "Run every program's plans one test after another and write the source file of the table of "
    "the random source's state at the start of each test",
    kUsage, declare};
