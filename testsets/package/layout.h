// A judge's layout of a package: where each test's two files stand, the
// files it adds beside them, the folders they need, the line ends it takes
// and the shape of its archive. Each layout is one Layout, defined in a file
// of its own under package/layouts/ and listed once in the table of
// layout.cc; generate and verify ask the layout and never look at which one
// it is, so a new judge's format is one new file (with its line in the table
// and its name in layouts/layouts.h).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/test_set.h"
#include "testsets/inputs/line_ends.h"
#include "testsets/package/metadata_edit.h"
#include "testsets/programs/problem_metadata.h"
#include "testsets/programs/program_files.h"
#include "testsets/sets/figures.h"

struct Layout;

// The user's choices for a package, as the command line gives them
// (commands/shared_options.cc). A choice a layout's files need (a license,
// a time limit) is a field here.
struct PackageForm {
  const Layout* layout = nullptr;  // set before any use
  LineEnds line_ends = LineEnds::kCrLf;
  bool zip = false;               // written as an archive (always, for a layout that says so)
  PackageMetadata metadata = {};  // what the layout's own files say of the problem
};

// What the files a layout adds tell of the problem whose package they are
// in, as facts_of (set_files.h) gathers them. A fact a judge's metadata
// needs (a title, a uuid, the limits) is a field here, filled there.
struct ProblemFacts {
  std::string_view name;  // the program's: "wheel"
  // The tests of the package: the set's 72, then any the setter or the
  // small-tests group adds (extra_tests.h), numbered on from 73.
  int test_count = kTestCount;
};

// A file a layout adds beside the tests, with its whole content.
struct PackageFile {
  std::string path;  // relative to the package's folder
  std::string content;
  // A default a setter may make their own (problem.yaml, the statement):
  // written only where the package has none, unless the user forces it.
  bool is_default = false;
  bool text = true;  // false for bytes that no line-end conversion touches
};

// What stands at the root of a package's archive: the package's files
// themselves ("data/secret/01.in"), or its folder holding them
// ("wheel/data/secret/01.in").
enum class ArchiveRoot { kContents, kPackageFolder };

// A field of a default file (problem.yaml) set in place where the package
// holds the setter's own version of it: one the command line gives, or one
// the tool keeps true (a test count).
struct DefaultFieldEdit {
  std::string path;  // the file's, relative to the package's folder
  FieldEdit field;
};

// The defaults of a layout that adds nothing.
std::vector<PackageFile> no_package_files(const ProblemFacts& problem, const PackageForm& form);
std::vector<std::string> no_test_note_paths(int test);
std::vector<std::string> no_test_notes(const ProblemFacts& problem, const TestFigures& figures);
std::vector<DefaultFieldEdit> no_field_edits(const ProblemFacts& problem, const PackageForm& form);

struct Layout {
  std::string_view name;  // as the command line takes it: "kattis"
  // Said of it in --help after its name, where the name alone does not
  // tell: "the programs' own names".
  std::string_view note = {};
  // The line ends its files get unless the user asks for others, and
  // whether it takes CR LF at all (where its judges refuse any CR).
  LineEnds default_line_ends = LineEnds::kCrLf;
  bool takes_crlf = true;
  // The folders of the package that hold its files, parents first.
  std::span<const std::string_view> folders = {};
  ArchiveRoot archive_root = ArchiveRoot::kContents;
  bool always_archived = false;  // as if --zip were given

  // The path of a file of test (1 ... the test count) in the package,
  // relative to its folder: "data/secret/07.in", "tests/08.a",
  // "input/input7.txt".
  std::string (*test_path)(const ProblemFacts& problem, int test, FileKind kind) = nullptr;
  // The files the layout adds beside the tests, once per package
  // ("problem.yaml").
  std::vector<PackageFile> (*package_files)(const ProblemFacts& problem,
                                            const PackageForm& form) = no_package_files;
  // The paths of the files it adds beside each test ("data/secret/07.desc"),
  // and their texts in the same order, made from what the test holds as its
  // two files show it (the same whatever the package's line ends).
  std::vector<std::string> (*test_note_paths)(int test) = no_test_note_paths;
  std::vector<std::string> (*test_notes)(const ProblemFacts& problem,
                                         const TestFigures& figures) = no_test_notes;
  // A PDF of the statement set from a LaTeX source the package holds
  // beside it, both among the layout's files (setter_statement.h).
  std::string_view statement_source = {};
  std::string_view statement_pdf = {};
  // The fields to set in the defaults the package holds already.
  std::vector<DefaultFieldEdit> (*field_edits)(const ProblemFacts& problem,
                                               const PackageForm& form) = no_field_edits;
};

// Every layout, in the order --help names them; the first is the default.
std::span<const Layout* const> all_layouts();

// The layout of that name, or nullptr.
const Layout* layout_named(std::string_view name);

// Every layout's name, in the same order.
std::vector<std::string> layout_names();
