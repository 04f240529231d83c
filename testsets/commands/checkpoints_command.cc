// testsets checkpoints on the command line: --out.
#include <memory>

#include "testsets/commands/checkpoints.h"
#include "testsets/commands/command.h"
#include "testsets/commands/shared_options.h"

namespace {

constexpr const char* kUsage = "usage: testsets checkpoints [--out FILE]";

// What --help ends with: the exit statuses, and what becomes of what is there.
constexpr const char* kFooter =
    "Exit status: 0 when the table is written; 1 when a plan stops or FILE cannot be written; 2 on "
    "bad usage.\n"
    "With --out FILE, an existing FILE is replaced only once the table is complete.";

std::function<int()> declare(CLI::App& app) {
  app.footer(kFooter);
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
