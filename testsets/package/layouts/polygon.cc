// polygon: a Polygon package: problem.xml (the name, standard input and
// output, the testset with its limits, count, path patterns and its list of
// tests, the statement, the validator and the solutions with their tags),
// the tests under tests/ as NN and NN.a, the sample first (tests/01, flagged
// as the sample, as Polygon's own packages have it) and test N as N + 1,
// the statement with its sample under statements/english/. LF by default, as a Linux package; --eol
// crlf makes the Windows one. Its validator answers as testlib's do (0 for a valid input), taking
// the package's line ends.
#include "common/test_set.h"
#include "testsets/package/judge_package.h"
#include "testsets/package/layouts/layouts.h"
#include "testsets/programs/judge_files.h"

namespace {

// Each parent stands before the folders inside it. The paths in this file sit at the package root
// or in one of these folders, so a new path elsewhere needs its folder added here.
constexpr std::string_view kFolders[] = {
    "tests", "statements", "statements/english", "statements/.pdf", "statements/.pdf/english",
    "files", "solutions"};

std::string testset_path(int number, FileKind kind) {
  return "tests/" + zero_padded(number, 2) + (kind == FileKind::kInput ? "" : ".a");
}

std::string test_path(const ProblemFacts&, int test, FileKind kind) {
  return testset_path(test + 1, kind);
}

// The testset's tests: the sample, then the package's.
std::string tests_xml(const ProblemFacts& problem) {
  std::string xml = "      <tests>\n        <test method=\"manual\" sample=\"true\"/>\n";
  for (int test = 1; test <= problem.test_count; ++test)
    xml += "        <test method=\"manual\"/>\n";
  return xml + "      </tests>\n";
}

// Each character is looked at once, so the & of an escape just written is not escaped again. Bytes
// outside the four cases pass unchanged, which leaves UTF-8 text whole. The single quote is not
// escaped, so the result fits element text and attributes in double quotes.
std::string xml_escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// path goes in as it stands, so it must hold no character that XML reserves.
std::string source_line(const std::string& path) {
  return "<source path=\"" + path + "\" type=\"cpp.g++17\"/>";
}

// The accepted solution comes first, then one line for each wrong solution of the program. The
// paths repeat the ones package_files gives to judge_program_files; a folder renamed in one place
// must be renamed in the other.
std::string solutions_xml(std::string_view program) {
  std::string xml =
      "      <solution tag=\"main\">" + source_line("solutions/accepted.cpp") + "</solution>\n";
  for (const JudgeFile* wrong : wrong_solutions(program)) {
    xml += "      <solution tag=\"wrong-answer\">" +
           source_line("solutions/" + std::string(wrong->name)) + "</solution>\n";
  }
  return xml;
}

std::string problem_xml(const ProblemFacts& problem, const PackageForm& form) {
  const std::string name(problem.name);
  const int time_ms = 1000 * time_limit_seconds(form.metadata, problem.name);
  const long long memory_bytes = static_cast<long long>(form.metadata.memory_limit) << 20;
  return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"
         "<problem revision=\"1\" short-name=\"" +
         name +
         "\">\n"
         "  <names>\n"
         "    <name language=\"english\" value=\"" +
         xml_escaped(problem_title(problem.name)) +
         "\"/>\n"
         "  </names>\n"
         "  <statements>\n"
         "    <statement charset=\"UTF-8\" language=\"english\" path=\"statements/english/"
         "problem.tex\" type=\"application/x-tex\"/>\n"
         "    <statement language=\"english\" path=\"statements/.pdf/english/problem.pdf\" "
         "type=\"application/pdf\"/>\n"
         "  </statements>\n"
         "  <judging input-file=\"\" output-file=\"\">\n"
         "    <testset name=\"tests\">\n"
         "      <time-limit>" +
         std::to_string(time_ms) +
         "</time-limit>\n"
         "      <memory-limit>" +
         std::to_string(memory_bytes) +
         "</memory-limit>\n"
         "      <test-count>" +
         std::to_string(problem.test_count + 1) +
         "</test-count>\n"
         "      <input-path-pattern>tests/%02d</input-path-pattern>\n"
         "      <answer-path-pattern>tests/%02d.a</answer-path-pattern>\n" +
         tests_xml(problem) +
         "    </testset>\n"
         "  </judging>\n"
         "  <assets>\n"
         "    <validators>\n"
         "      <validator>" +
         source_line("files/validator.cpp") +
         "</validator>\n"
         "    </validators>\n"
         "    <solutions>\n" +
         solutions_xml(problem.name) +
         "    </solutions>\n"
         "  </assets>\n"
         "</problem>\n";
}

std::vector<PackageFile> package_files(const ProblemFacts& problem, const PackageForm& form) {
  std::vector<PackageFile> files = {
      {"problem.xml", problem_xml(problem, form)},
      {"statements/english/problem.tex",
       statement_latex(problem.name, StatementStyle::kSections, form.metadata), true}};
  append_files(files, sample_files(problem.name, "statements/english/example.01",
                                   "statements/english/example.01.a"));
  append_files(files, sample_files(problem.name, testset_path(1, FileKind::kInput),
                                   testset_path(1, FileKind::kAnswer)));
  // Polygon runs its validator in testlib's convention, on the tests as the
  // package holds them.
  append_files(files,
               judge_program_files(
                   problem.name,
                   {"files/validator.cpp",
                    validator_source(problem.name, ValidatorConvention::kTestlib, form.line_ends)},
                   "solutions/accepted.cpp", "solutions"));
  give_line_ends(files, form);
  // Set from the package's own problem.tex (setter_statement.h).
  files.push_back(statement_pdf_file(problem, form, "statements/.pdf/english/problem.pdf"));
  files.back().is_default = true;
  return files;
}

}  // namespace

constexpr Layout kPolygonLayout{
    .name = "polygon",
    .default_line_ends = LineEnds::kLf,
    .folders = kFolders,
    .test_path = test_path,
    .package_files = package_files,
    .statement_source = "statements/english/problem.tex",
    .statement_pdf = "statements/.pdf/english/problem.pdf",
};
