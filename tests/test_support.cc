/*
 * Helpers shared by the tests: scoped folders, running a program and catching its output, reading
 * and splitting files, and calling a solver or writer inside the test process. run_command does
 * the work of every program run; WholeRun keeps one such run and its folder, and can compare its
 * files with those of a second run by SHA-256. The in-process helpers go through the global state
 * of the program's own code, rand_seed, io_result and test_input_file, and the working folder, so
 * they must not run at the same time in one process.
 */
#include "tests/test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "common/test_set.h"
#include "common/text_file.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "test_sets.XXXXXX").string();
  // mkdtemp replaces the X's in pattern with the name it made, so the path is taken from pattern
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // Errors go into this variable instead of being thrown, since an exception leaving a destructor
  // ends the program.
  std::error_code ignored;
  // Folders a test made read-only must become writable to be removed.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // A folder is opened up while the iterator stands on it, before the next increment descends
    // into it. Links are skipped, because the change would reach their target outside this folder.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// The old folder is noted before the change. The working folder belongs to the whole process, so
// nested objects must go in reverse order of their making.
WorkingFolder::WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
  fs::current_path(folder);
}

WorkingFolder::~WorkingFolder() { fs::current_path(previous_); }

ProgramRun run_program(const std::string& program, const fs::path& folder,
                       const RunOptions& options) {
  return run_command({program}, folder, options);
}

// Runs command in folder and waits for its end. The child gets the pipe or a file as standard
// output and a temporary file as standard error; the parent empties the pipe, waits, then reads
// the error file back.
ProgramRun run_command(const std::vector<std::string>& command, const fs::path& folder,
                       const RunOptions& options) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) std::abort();
  // Standard error goes to a file of its own, read back after the exit, so
  // that neither stream waits on the other.
  std::string error_path = (fs::temp_directory_path() / "test_sets_stderr.XXXXXX").string();
  // mkstemp fills in the name, needed later to read and unlink the file; the child inherits the
  // open descriptor.
  const int error_file = ::mkstemp(error_path.data());
  if (error_file < 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    // A program that reads its input meets the end at once instead of waiting on the terminal.
    const int input = ::open("/dev/null", O_RDONLY);
    ::dup2(input, STDIN_FILENO);
    // With a path given, nothing is written to the pipe and standard_output stays empty. The file
    // is opened before the chdir, so a relative path counts from the test's working folder, not
    // from folder.
    if (options.standard_output_path.empty()) {
      ::dup2(pipe_ends[1], STDOUT_FILENO);
    } else {
      const int output =
          ::open(options.standard_output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(output, STDOUT_FILENO);
    }
    ::dup2(error_file, STDERR_FILENO);
    ::close(pipe_ends[1]);
    // 126 tells of a folder that could not be entered, 127 of a program that could not be started.
    // _exit skips the exit handlers and stream buffers copied from the test process.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    // Words of the prefix come first, so with a prefix its first word is the program started, and
    // command becomes its arguments.
    std::vector<std::string> words = options.prefix;
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    // The pointers lead into words, which must not change from here on; execvp needs the null at
    // the end.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(error_file);
  ::close(pipe_ends[1]);
  ProgramRun run;
  std::array<char, 4096> chunk;
  ssize_t count;
  // The read ends only when no write end is open, which is why the parent closed its own above.
  // Emptying the pipe before waiting matters: a child with more output than the pipe holds would
  // otherwise block while the parent waits for it.
  while ((count = ::read(pipe_ends[0], chunk.data(), chunk.size())) > 0) {
    run.standard_output.append(chunk.data(), static_cast<std::size_t>(count));
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only one of the two applies; the other field keeps its initial value.
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.standard_error = read_file(error_path);
  ::unlink(error_path.c_str());
  return run;
}

namespace {

// Takes lead, eight upper-case hex digits and CR LF off the front of text.
bool take_address_line(std::string_view& text, std::string_view lead) {
  if (!text.starts_with(lead)) return false;
  text.remove_prefix(lead.size());
  // Eight digits and CR LF make ten characters, so the substr calls below stay in range.
  if (text.size() < 10) return false;
  for (char c : text.substr(0, 8)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  if (text.substr(8, 2) != "\r\n") return false;
  text.remove_prefix(10);
  return true;
}

}  // namespace

// Gives the code of a report that ends the output, or -1 if there is none or its form is wrong.
// "Runtime error 103 at 0x0040A000", "  0x0040A000" and an empty line, each ended by CR LF, give
// 103. report_start is set either way, to npos when the lead is not found.
int reported_code(const std::string& output, std::size_t& report_start) {
  constexpr std::string_view kLead = "Runtime error ";
  report_start = output.find(kLead);
  if (report_start == std::string::npos) return -1;
  std::string_view rest = std::string_view(output).substr(report_start + kLead.size());
  int code = 0;
  std::size_t digits = 0;
  // Five digits at most keep the code far inside an int; a sixth would fail the check for " at 0x"
  // that follows.
  while (digits < rest.size() && digits < 5 && rest[digits] >= '0' && rest[digits] <= '9') {
    code = code * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0) return -1;
  rest.remove_prefix(digits);
  if (!take_address_line(rest, " at 0x")) return -1;
  if (!take_address_line(rest, "  0x")) return -1;
  while (take_address_line(rest, "  0x")) {
  }
  return rest == "\r\n" ? code : -1;
}

// Each test before the failing one shows as "-", a backspace and "+"; the failing one stops at
// "-". For test 3 that is "-\b+-\b+-", for test 1 just "-".
std::string progress_before_failure_in(int test) {
  std::string marks;
  for (int k = 1; k < test; ++k) marks += "-\b+";
  return marks + "-";
}

// Words for RunOptions::prefix: setpriv changes the user and group, drops the other groups and
// runs what follows "--". Changing ids takes privilege, so a test process without it cannot use
// this prefix.
std::vector<std::string> unprivileged_prefix() {
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

// Binary mode keeps CR LF as it stands. A file that cannot be opened gives an empty string, just
// as an empty file does.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const fs::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// CR LF ends a line rather than parting two: "a\r\n" is one line, "a\r\n\r\nb" is three with an
// empty one in the middle. A lone LF stays inside its line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // The last line may lack its end; start then passes the size and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> read_lines(const fs::path& path) { return split_lines(read_file(path)); }

::testing::AssertionResult holds_instances(const std::vector<std::string>& input,
                                           const std::vector<std::string>& answers, int count) {
  // One count line and count instances against count answers. Once this succeeds, input[1] to
  // input[count] and answers[0] to answers[count - 1] can be used without further checks.
  const auto expected = static_cast<std::size_t>(count);
  if (input.size() != expected + 1) {
    return ::testing::AssertionFailure()
           << input.size() << " input lines where " << expected + 1 << " belong";
  }
  if (input[0] != std::to_string(count)) {
    return ::testing::AssertionFailure()
           << "count line \"" << input[0] << "\" where " << count << " belongs";
  }
  if (answers.size() != expected) {
    return ::testing::AssertionFailure()
           << answers.size() << " answers where " << expected << " belong";
  }
  return ::testing::AssertionSuccess();
}

std::string test_file_name(std::string_view program, std::string_view kind, int test) {
  // Room for any int: eleven characters at most and the null. "tea", "i" and 7 give tea.i07.
  char number[12];
  std::snprintf(number, sizeof number, "%02d", test);
  std::string name(program);
  name += '.';
  name += kind;
  name += number;
  return name;
}

// The run uses path_ and folder_, and members are initialised in the order of their declaration,
// so both must be declared before run_.
WholeRun::WholeRun(std::string_view program, std::string path)
    : program_(program), path_(std::move(path)), run_(run_program(path_, folder_.path())) {}

void WholeRun::expect_second_run_writes_the_same_files() const {
  TempFolder again;
  // Stale files of the same names are overwritten.
  write_file(again / name("i", 1), std::string(100000, 'q'));
  // The stale input is long and this one short, so bytes left behind an overwritten file's new end
  // would change its hash.
  write_file(again / name("o", 72), "stale");
  const ProgramRun second = run_program(path_, again.path());
  ASSERT_EQ(second.exit_status, 0);
  for (int test = 1; test <= 72; ++test) {
    for (const char* kind : {"i", "o"}) {
      // Hashes keep a failure message short where the files themselves would fill it.
      ASSERT_EQ(sha256_hex(read_file(again / name(kind, test))),
                sha256_hex(read_file(file(kind, test))))
          << name(kind, test);
    }
  }
}

std::string answer_in_fresh_folder(std::string_view program, int test,
                                   void (*solve)(std::string_view test_suffix),
                                   const std::string& content) {
  TempFolder folder;
  const std::string input = test_file_name(program, "i", test);
  write_file(folder / input, content);
  // Declared after the temporary folder and so destroyed before it: the process has left the
  // folder by the time it is removed.
  WorkingFolder here(folder.path());
  // solve gets the name without the program, ".i07" for tea.i07. The view points into input, which
  // outlives the call.
  solve(std::string_view(input).substr(program.size()));
  EXPECT_EQ(io_result, 0);
  return read_file(folder / test_file_name(program, "o", test));
}

// Starts again from seed and counts the draws that come before next_value; the matching draw is
// not counted. The value must occur in the sequence of that seed, or the loop has no end.
// rand_seed is left advanced.
long draws_since(Extended next_value, std::uint32_t seed) {
  rand_seed = seed;
  long draws = 0;
  while (random_real() != next_value) ++draws;
  return draws;
}

// write must put its text into test_input_file, which is open only during the call.
WrittenInput write_from_seed(std::uint32_t seed, const std::function<void()>& write) {
  TempFolder folder;
  rand_seed = seed;
  create_for_writing(test_input_file, (folder / "lines").string());
  write();
  close_file(test_input_file);
  EXPECT_EQ(io_result, 0);
  // One draw beyond those of write marks where it stopped: if write drew twice, this is the third
  // value and draws_since counts 2. It must be taken before draws_since sets the seed back.
  const Extended next = random_real();
  std::string text = read_file(folder / "lines");
  std::vector<std::string> lines = split_lines(text);
  // The lines are strings of their own, so moving text away does not touch them.
  return {std::move(text), std::move(lines), draws_since(next, seed)};
}

namespace {

// One constant for each of the 64 rounds in compress.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie in 1 to 31, as a shift by 32 is undefined for 32 bits.
std::uint32_t rotate_right(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Works one block of 64 bytes into the state h. All sums wrap modulo 2^32, which SHA-256 requires
// and unsigned arithmetic gives.
void compress(std::array<std::uint32_t, 8>& h, const unsigned char* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // Bytes join with the highest first, whatever the machine's own order: 61 62 63 80 in hex
    // becomes 0x61626380.
    w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
           (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
  }
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 =
        rotate_right(w[i - 15], 7) ^ rotate_right(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 =
        rotate_right(w[i - 2], 17) ^ rotate_right(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // k is the eighth working variable, since h already names the state.
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25);
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t t1 = k + s1 + choice + kRoundConstants[i] + w[i];
    const std::uint32_t s0 = rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + majority;
    // The values move down one place, starting from the last, so that each is read before it is
    // overwritten.
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding to the old state, not replacing it, links each block to those before it.
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
  std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // Size rounded down to full blocks: 150 bytes give 128, leaving 22 for the tail.
  std::size_t whole = bytes.size() / 64 * 64;
  for (std::size_t offset = 0; offset < whole; offset += 64) compress(h, data + offset);
  // Starts as zeros, which serve as the padding between the marker byte and the length.
  std::array<unsigned char, 128> tail{};
  const std::size_t rest = bytes.size() - whole;
  std::copy(data + whole, data + bytes.size(), tail.begin());
  tail[rest] = 0x80;
  // The rest, the marker byte and eight length bytes must fit: 55 + 1 + 8 = 64 just does, while a
  // rest of 56 needs a second block.
  const std::size_t tail_size = rest < 56 ? 64 : 128;
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  // The length in bits fills the last eight bytes, lowest byte at the very end.
  for (int i = 0; i < 8; ++i) tail[tail_size - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  compress(h, tail.data());
  if (tail_size == 128) compress(h, tail.data() + 64);
  std::string hex;
  char digits[9];
  for (std::uint32_t word : h) {
    // Eight digits with leading zeros for each word, so the result has 64 digits.
    std::snprintf(digits, sizeof digits, "%08x", word);
    hex += digits;
  }
  return hex;
}

// What a run of all 72 tests prints: each "-" is stepped back over and replaced by "+".
std::string complete_run_output() {
  std::string bytes;
  for (int test = 1; test <= 72; ++test) bytes += "-\b+";
  return bytes + "\r\nComplete\r\n";
}

// Each line holds a name and then its hash, parted by white space; empty lines and those starting
// with # are skipped. If a name comes twice, the later hash stands.
std::map<std::string, std::string> read_hash_list(const fs::path& path) {
  std::ifstream in(path);
  std::map<std::string, std::string> hashes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hash;
    fields >> name >> hash;
    hashes[name] = hash;
  }
  return hashes;
}
