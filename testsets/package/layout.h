// Where each file of a test set stands in a judge's package, and the line
// ends it gets there: the names are mapped per layout, and LF line ends are
// the program's CR LF pairs turned into LF, nothing else changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Layout { kPlain, kKattis, kPolygon, kCms, kHackerrank };
enum class LineEnds { kCrLf, kLf };
enum class FileKind { kInput, kAnswer };

std::optional<Layout> layout_named(std::string_view name);
std::optional<LineEnds> line_ends_named(std::string_view name);
// The layouts' names, as the command line takes them.
std::vector<std::string> layout_names();

// LF for the layout whose judges warn on any CR, CR LF for the others.
LineEnds default_line_ends(Layout layout);

// The program's own name of a file of test (1 ... 72): "wheel.i07".
std::string program_file_name(std::string_view program, int test, FileKind kind);

// The path of the same file in a package of the layout, relative to the
// package's folder: "data/secret/07.in", "tests/07.a", "input/input6.txt".
std::string layout_path(Layout layout, std::string_view program, int test, FileKind kind);

// The path of test's one-line description in a package of the layout, for
// the layout whose judges show one beside each test ("data/secret/07.desc");
// nullopt for the others.
std::optional<std::string> layout_description_path(Layout layout, int test);

// The folders of the package that hold its files, parents first.
std::vector<std::string> layout_folders(Layout layout);

// A file the layout adds besides the tests.
struct PackageFile {
  std::string path;
  std::string content;
};
std::vector<PackageFile> layout_extra_files(Layout layout, std::string_view program);

// Turns CR LF pairs into LF across any split of a stream into pieces: a CR
// at the end of one piece waits for the next.
class LfConverter {
 public:
  // Converts size bytes of in into out, which must hold size + 1 bytes;
  // returns the bytes written.
  std::size_t convert(const char* in, std::size_t size, char* out);
  // At the end of the stream: writes a CR still waiting (at most one byte).
  std::size_t finish(char* out);

 private:
  bool pending_cr_ = false;
};
