#include "testsets/commands/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "testsets/commands/generate.h"
#include "testsets/commands/report.h"
#include "testsets/commands/run_command.h"
#include "testsets/commands/solve.h"
#include "testsets/commands/summary.h"
#include "testsets/commands/validate.h"
#include "testsets/commands/verify.h"
#include "testsets/sets/checkpoints.h"
#include "testsets/sets/programs.h"
#include "testsets/sets/test_list.h"
#include "testsets/sets/test_maker.h"

namespace {

constexpr const char* kGenerateUsage =
    "usage: testsets generate [PROGRAM ...] [--out DIR] [--layout LAYOUT] [--eol crlf|lf] [--zip] "
    "[--tests LIST] [--jobs N]";
constexpr const char* kVerifyUsage =
    "usage: testsets verify [PROGRAM ...] [--dir DIR] [--layout LAYOUT] [--eol crlf|lf] "
    "[--tests LIST] [--jobs N]";
constexpr const char* kSolveUsage = "usage: testsets solve PROGRAM FILE ... [--out FILE]";
constexpr const char* kSummaryUsage =
    "usage: testsets summary [PROGRAM ...] [--format text|csv|json] [--svg FILE]";
constexpr const char* kValidateUsage = "usage: testsets validate PROGRAM FILE ...";
constexpr const char* kCheckpointsUsage = "usage: testsets checkpoints [--out FILE]";
constexpr const char* kToolUsage =
    "usage: testsets generate|verify|solve|validate|summary|checkpoints|run ... (testsets --help "
    "for more)";

// What the two commands share: the programs and the package's form.
struct SetChoice {
  std::vector<std::string> program_names;
  std::string layout = "plain";
  std::string line_ends;             // empty: the layout's default
  std::optional<std::string> tests;  // none: all
  int jobs = default_jobs();
};

// A path option given as the empty word names no file: refused, as CLI11
// refuses a value out of range.
const CLI::Validator kPath(
    [](const std::string& path) {
      return path.empty() ? std::string("an empty path names no file") : std::string();
    },
    "PATH");

// words joined as a sentence lists them: "a, b or c".
std::string listed(const std::vector<std::string>& words, const char* last_joint) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k != 0) text += k + 1 == words.size() ? last_joint : ", ";
    text += words[k];
  }
  return text;
}

std::vector<std::string> layout_names() {
  std::vector<std::string> names;
  for (const Layout* layout : all_layouts()) names.emplace_back(layout->name);
  return names;
}

// "plain (the programs' own names), kattis, ... or hackerrank"
std::string layouts_help() {
  std::vector<std::string> named;
  for (const Layout* layout : all_layouts()) {
    named.emplace_back(layout->name);
    if (!layout->note.empty()) named.back() += " (" + std::string(layout->note) + ")";
  }
  return listed(named, " or ");
}

std::string line_ends_help() {
  std::vector<std::string> lf;
  for (const Layout* layout : all_layouts()) {
    if (layout->default_line_ends == LineEnds::kLf) lf.emplace_back(layout->name);
  }
  return "crlf or lf: line ends of the files; lf turns every CR LF into LF. Default: lf for " +
         listed(lf, " and ") + ", crlf for every other layout";
}

void add_set_options(CLI::App& command, SetChoice& choice) {
  command.add_option("PROGRAM", choice.program_names,
                     "wheel, kestrin, tree or tea; all four when none is named");
  command.add_option("--layout", choice.layout, layouts_help())
      ->check(CLI::IsMember(layout_names()))
      ->capture_default_str();
  command.add_option("--eol", choice.line_ends, line_ends_help())
      ->check(CLI::IsMember({"crlf", "lf"}));
  command.add_option("--tests", choice.tests,
                     "just these tests, each made alone from its checkpoint: numbers and "
                     "ranges such as 57, 5,17-20 or 60-72");
  command.add_option("--jobs", choice.jobs, "tests made at once, each in a process of its own")
      ->check(CLI::Range(1, 4096))
      ->capture_default_str();
}

// The tests chosen, or all of them; nullopt after reporting a bad list.
std::optional<std::vector<int>> chosen_tests(const SetChoice& choice, const char* usage) {
  if (!choice.tests) return all_tests();
  std::string error;
  auto tests = parse_test_list(*choice.tests, &error);
  if (!tests) std::fprintf(stderr, "testsets: --tests: %s\n%s\n", error.c_str(), usage);
  return tests;
}

// The program of that name; nullptr after reporting an unknown name.
const ProblemProfile* named_program(const std::string& name, const char* usage) {
  const ProblemProfile* program = program_named(name);
  if (program == nullptr) {
    std::fprintf(stderr, "testsets: unknown program '%s'\n%s\n", name.c_str(), usage);
  }
  return program;
}

// The programs named, each once in the order first named, or all four;
// nullopt after reporting an unknown name. (A set made twice at once would
// share its folder of files being made.)
std::optional<std::vector<const ProblemProfile*>> chosen_programs(const SetChoice& choice,
                                                                  const char* usage) {
  std::vector<const ProblemProfile*> programs;
  for (const std::string& name : choice.program_names) {
    const ProblemProfile* program = named_program(name, usage);
    if (program == nullptr) return std::nullopt;
    if (std::find(programs.begin(), programs.end(), program) == programs.end())
      programs.push_back(program);
  }
  if (programs.empty()) programs.assign(all_programs().begin(), all_programs().end());
  return programs;
}

// The package's form; nullopt after reporting line ends the layout refuses.
std::optional<PackageForm> chosen_form(const SetChoice& choice, bool zip, const char* usage) {
  PackageForm form;
  form.layout = layout_named(choice.layout);
  form.line_ends = choice.line_ends.empty() ? form.layout->default_line_ends
                                            : *line_ends_named(choice.line_ends);
  form.zip = zip || form.layout->always_archived;
  if (form.line_ends == LineEnds::kCrLf && !form.layout->takes_crlf) {
    report_usage_error(
        "--eol crlf: the " + std::string(form.layout->name) + " layout takes LF line ends only",
        usage);
    return std::nullopt;
  }
  return form;
}

struct ParsedCommand {
  CLI::App* app;
  const char* usage;
};

// The commands of the table (command.h), until every command is one.
const ::Command* const kTabled[] = {&kRunCommand};

// The usage line of the command that failed to parse.
const char* usage_for(const std::vector<ParsedCommand>& commands) {
  for (const ParsedCommand& command : commands) {
    if (command.app->parsed()) return command.usage;
  }
  return kToolUsage;
}

}  // namespace

int run_command_line(int argc, char** argv) {
  CLI::App tool(
      "testsets: the four test sets as judges' packages, and archived sets checked "
      "against the generators.");
  tool.require_subcommand(1);

  SetChoice generate_choice;
  GenerateOptions generate_options;
  CLI::App* generate = tool.add_subcommand(
      "generate", "Write each program's set to DIR/PROGRAM (or DIR/PROGRAM.zip) in a layout");
  add_set_options(*generate, generate_choice);
  generate->add_option("--out", generate_options.out_folder, "folder to write into")
      ->check(kPath)
      ->capture_default_str();
  bool generate_zip = false;
  generate->add_flag("--zip", generate_zip, "write each package as DIR/PROGRAM.zip");

  SetChoice verify_choice;
  VerifyOptions verify_options;
  CLI::App* verify = tool.add_subcommand(
      "verify", "Compare the sets in DIR/PROGRAM with what the generators make, writing nothing");
  add_set_options(*verify, verify_choice);
  verify->add_option("--dir", verify_options.folder, "folder the packages stand in")
      ->check(kPath)
      ->capture_default_str();

  std::string validate_program;
  ValidateOptions validate_options;
  CLI::App* validate =
      tool.add_subcommand("validate",
                          "Check test input files against the problem's input format; report the "
                          "first fault of each as FILE:LINE:COLUMN: what is wrong");
  validate->add_option("PROGRAM", validate_program, "wheel, kestrin, tree or tea")->required();
  validate->add_option("FILE", validate_options.files, "test input files")->required();

  std::string solve_program;
  SolveOptions solve_options;
  CLI::App* solve = tool.add_subcommand(
      "solve",
      "Answer test input files with the program's reference solver, as the program "
      "answers its own files");
  solve->add_option("PROGRAM", solve_program, "wheel, kestrin, tree or tea")->required();
  solve->add_option("FILE", solve_options.files, "test input files, answered in order")->required();
  solve
      ->add_option(
          "--out", solve_options.out_file,
          "write the answers to this file (once all are answered) instead of standard output")
      ->check(kPath);

  std::string checkpoints_out = "-";
  CLI::App* checkpoints = tool.add_subcommand(
      "checkpoints",
      "Run every program's plans one test after another and write the source file of the "
      "table of the random source's state at the start of each test");
  checkpoints->add_option("--out", checkpoints_out, "file to write; - for standard output")
      ->check(kPath)
      ->capture_default_str();

  std::vector<std::string> summary_programs;
  std::string summary_format = "text";
  SummaryOptions summary_options;
  CLI::App* summary =
      tool.add_subcommand("summary",
                          "Make the sets afresh and show what each test holds: instances, bytes, "
                          "smallest and largest n, YES and NO, with totals per program");
  summary->add_option("PROGRAM", summary_programs,
                      "wheel, kestrin, tree or tea; all four when none is named");
  summary->add_option("--format", summary_format, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}))
      ->capture_default_str();
  summary
      ->add_option("--svg", summary_options.svg_file,
                   "also draw it into this SVG file: per program, the share of YES and the range "
                   "of n per test")
      ->check(kPath);

  std::vector<ParsedCommand> commands{{generate, kGenerateUsage}, {verify, kVerifyUsage},
                                      {solve, kSolveUsage},       {validate, kValidateUsage},
                                      {summary, kSummaryUsage},   {checkpoints, kCheckpointsUsage}};
  std::vector<std::function<int()>> tabled_runs;
  for (const ::Command* command : kTabled) {
    CLI::App* app = tool.add_subcommand(command->name, command->description);
    tabled_runs.push_back(command->declare(*app));
    commands.push_back({app, command->usage});
  }
  // CLI11 takes a word it does not know as a stray argument; name it as
  // the unknown command it is.
  if (argc > 1 && argv[1][0] != '-' &&
      std::none_of(commands.begin(), commands.end(), [&](const ParsedCommand& command) {
        return command.app->check_name(argv[1]);
      })) {
    std::fprintf(stderr, "testsets: unknown command '%s'\n%s\n", argv[1], kToolUsage);
    return 2;
  }
  try {
    tool.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return tool.exit(help);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return tool.exit(error);
    std::fprintf(stderr, "testsets: %s\n%s\n", error.what(), usage_for(commands));
    return 2;
  }

  for (std::size_t k = 0; k < tabled_runs.size(); ++k) {
    if (commands[commands.size() - tabled_runs.size() + k].app->parsed()) return tabled_runs[k]();
  }
  if (checkpoints->parsed()) return run_checkpoints(checkpoints_out);
  if (solve->parsed()) {
    solve_options.program = named_program(solve_program, kSolveUsage);
    if (solve_options.program == nullptr) return 2;
    return run_solve(solve_options);
  }
  if (summary->parsed()) {
    SetChoice summary_choice;
    summary_choice.program_names = summary_programs;
    const auto programs = chosen_programs(summary_choice, kSummaryUsage);
    if (!programs) return 2;
    summary_options.programs = *programs;
    summary_options.format = summary_format == "csv"    ? SummaryFormat::kCsv
                             : summary_format == "json" ? SummaryFormat::kJson
                                                        : SummaryFormat::kText;
    return run_summary(summary_options);
  }
  if (validate->parsed()) {
    validate_options.program = named_program(validate_program, kValidateUsage);
    if (validate_options.program == nullptr) return 2;
    return run_validate(validate_options);
  }

  if (generate->parsed()) {
    const auto programs = chosen_programs(generate_choice, kGenerateUsage);
    if (!programs) return 2;
    const auto tests = chosen_tests(generate_choice, kGenerateUsage);
    if (!tests) return 2;
    const auto form = chosen_form(generate_choice, generate_zip, kGenerateUsage);
    if (!form) return 2;
    if (form->zip && tests->size() != kTestCount) {
      std::fprintf(stderr,
                   "testsets: --tests cannot go with --zip: an archive is written whole\n%s\n",
                   kGenerateUsage);
      return 2;
    }
    generate_options.programs = *programs;
    generate_options.form = *form;
    generate_options.tests = *tests;
    generate_options.jobs = generate_choice.jobs;
    return run_generate(generate_options);
  }
  const auto programs = chosen_programs(verify_choice, kVerifyUsage);
  if (!programs) return 2;
  const auto tests = chosen_tests(verify_choice, kVerifyUsage);
  if (!tests) return 2;
  const auto form = chosen_form(verify_choice, false, kVerifyUsage);
  if (!form) return 2;
  verify_options.programs = *programs;
  verify_options.form = *form;
  verify_options.tests = *tests;
  verify_options.jobs = verify_choice.jobs;
  return run_verify(verify_options);
}
