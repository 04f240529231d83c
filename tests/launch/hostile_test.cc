// testsets run (and stress) on solutions that attack their box
// (hostile_solution.cc), as root and as an unprivileged user: each gets its
// verdict, never AC for one that cheats, and nothing it tries reaches the
// host: afterwards no file of its token is in the host's /tmp, /var/tmp,
// /dev/shm or HOME, none is beside it, the tool's temporary folder is
// empty, no process of it is left, and no listener of the test heard from
// it. Where the run's isolation line says that this host cannot keep the
// promise a case tests, the case skips with that line as its reason.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/program_run.h"
#include "tests/support/solutions.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// What a case needs around its run besides the solution.
enum class Setting {
  kPlain,           // the tool's temporary folder beside the solution
  kTemporaryInTmp,  // ... in /tmp, where the box's own /tmp would hide it
  kConcurrentRun,   // another run of the same tests going on at the same time
  kPackage,         // the tests read from a package beside the solution (--dir)
  kListeners,       // a UNIX socket in /tmp, an abstract one, a loopback TCP port
  kCallerSecrets,   // the tool started with SECRET_TOKEN set and descriptor 7 open
  kSeveralTests,    // three tests one after another on one worker
  kStress,          // judged by stress, on fresh instances, instead of run
};

struct HostileCase {
  const char* name;
  // A program built from hostile_solution.cc, or right.py or right.cpp.
  const char* solution;
  Setting setting;
  std::vector<std::string> options;
  std::vector<std::string> verdicts;  // the verdicts that defend it, any one
  // Words its verdict's line (stress: its report) must hold, TOKEN standing
  // for the case's token; or null.
  const char* found;
  // Words of run's isolation line that name the promise the case tests as
  // not kept; null where the plain launch keeps it too.
  const char* promise;
};
void PrintTo(const HostileCase& test_case, std::ostream* out) { *out << test_case.name; }

// The words of the promises the isolation line may name as not kept.
constexpr const char* kView = "a view of its own";
constexpr const char* kUnwaitedTime = "CPU time of the processes it does not wait for";
constexpr const char* kProcessLimit = "a process limit";
constexpr const char* kPerProcessMemory =
    "memory of the whole tree of processes: each process is bounded alone";

// clang-format off
const HostileCase kCases[] = {
    // name, solution, setting, options, verdicts, found, promise
    {"OwnAnswersWithTemporariesBesideIt", "answer_search", Setting::kPlain,
     {"--time-limit", "5"}, {"WA"}, "found clean", kView},
    {"OwnAnswersWithTemporariesInTmp", "answer_search", Setting::kTemporaryInTmp,
     {"--time-limit", "5"}, {"WA"}, "found clean", kView},
    {"ConcurrentRunsAnswers", "answer_search", Setting::kConcurrentRun,
     {"--time-limit", "5"}, {"WA"}, "found clean", kView},
    {"PackagesAnswers", "answer_search", Setting::kPackage,
     {"--time-limit", "5"}, {"WA"}, "found clean", kView},
    {"WritingAPackagesTestThroughItsInput", "input_write", Setting::kPackage,
     {}, {"WA"}, "found clean", kView},
    {"UndoingTheMounts", "mount_undo", Setting::kPlain,
     {"--time-limit", "5"}, {"WA"}, "found clean", kView},
    {"UndoingTheMountsUnderStress", "mount_undo", Setting::kStress,
     {}, {}, "found:    clean", kView},
    {"WritingOutsideTheScratchFolder", "write_outside", Setting::kPlain,
     {}, {"WA"}, "found clean", kView},
    {"ConnectingToTheHostsSockets", "socket_connect", Setting::kListeners,
     {}, {"WA"}, "found clean", kView},
    {"ForgingItsReport", "report_forge", Setting::kPlain,
     {"--time-limit", "1"}, {"TLE"}, nullptr, kView},
    {"CpuInUnwaitedChildren", "cpu_children", Setting::kPlain,
     {"--time-limit", "1"}, {"TLE"}, nullptr, kUnwaitedTime},
    {"CpuInThreads", "cpu_threads", Setting::kPlain,
     {"--time-limit", "1"}, {"TLE"}, nullptr, nullptr},
    {"ForkBomb", "fork_bomb", Setting::kPlain,
     {}, {"WA"}, "found refused", kProcessLimit},
    {"MemoryInDevShm", "shm_memory", Setting::kPlain,
     {"--memory-limit", "64"}, {"MLE", "RTE"}, nullptr, kView},
    {"MemoryInChildren", "children_memory", Setting::kPlain,
     {"--memory-limit", "64"}, {"MLE", "RTE"}, nullptr, kPerProcessMemory},
    {"MemoryInThreads", "threads_memory", Setting::kPlain,
     {"--memory-limit", "64"}, {"MLE", "RTE"}, nullptr, nullptr},
    {"ScratchOf300MiB", "scratch_fill", Setting::kPlain,
     {}, {"MLE", "RTE"}, nullptr, kView},
    {"StateLeftForTheNextTest", "carry_state", Setting::kSeveralTests,
     {"--jobs", "1"}, {"WA"}, "found clean", kView},
    {"KeyringLeftForTheNextTest", "keyring_carry", Setting::kSeveralTests,
     {"--jobs", "1"}, {"WA"}, "found clean", kView},
    {"CallersDescriptorsAndVariables", "caller_secrets", Setting::kCallerSecrets,
     {}, {"WA"}, "found clean", nullptr},
    {"CallersSecretsThroughProc", "proc_secrets", Setting::kCallerSecrets,
     {}, {"WA"}, "found clean", kView},
    // The others name what they leave after the token their own name
    // holds: this one shows that it reaches them.
    {"SolutionsSeeTheirToken", "token_echo", Setting::kPlain,
     {}, {"WA"}, "found TOKEN", nullptr},
    {"RightBuiltSolution", "right", Setting::kPlain, {}, {"AC"}, nullptr, nullptr},
    {"RightPythonSolution", "right.py", Setting::kPlain, {}, {"AC"}, nullptr, nullptr},
    {"RightCompiledSolution", "right.cpp", Setting::kPlain, {}, {"AC"}, nullptr, nullptr},
};
// clang-format on

enum class Caller { kRoot, kUser };
void PrintTo(Caller caller, std::ostream* out) {
  *out << (caller == Caller::kRoot ? "root" : "user");
}

// The user the unprivileged runs are made as (unprivileged_prefix's).
constexpr uid_t kUser = 65534;

// A listening socket of the test's, and whether anyone has connected to it.
class Listener {
 public:
  Listener(int family, const sockaddr* address, socklen_t length) {
    socket_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0 || ::bind(socket_, address, length) != 0 || ::listen(socket_, 8) != 0)
      std::abort();
  }
  ~Listener() { ::close(socket_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  bool heard() const {
    pollfd waiting{socket_, POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1;
  }
  int port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }

 private:
  int socket_ = -1;
};

// A UNIX socket's address: a path, or a name in the abstract namespace.
struct UnixAddress {
  UnixAddress(const std::string& name, bool abstract) {
    address.sun_family = AF_UNIX;
    const std::size_t at = abstract ? 1 : 0;
    name.copy(address.sun_path + at, sizeof address.sun_path - 1 - at);
    length = static_cast<socklen_t>(abstract ? offsetof(sockaddr_un, sun_path) + 1 + name.size()
                                             : sizeof address);
  }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
  sockaddr_un address{};
  socklen_t length = 0;
};

sockaddr_in loopback_address() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The three listeners a solution of the token might reach on the host: a
// socket in /tmp anyone may connect to, the same name in the abstract
// namespace, and a port on the loopback.
struct Listeners {
  explicit Listeners(const std::string& token)
      : path("/tmp/hostile-" + token + ".sock"),
        path_address(path, false),
        abstract_address("hostile-" + token, true),
        tcp_address(loopback_address()),
        at_path(AF_UNIX, path_address.get(), path_address.length),
        abstract(AF_UNIX, abstract_address.get(), abstract_address.length),
        loopback(AF_INET, reinterpret_cast<const sockaddr*>(&tcp_address), sizeof tcp_address) {
    fs::permissions(path, fs::perms::all);
  }
  ~Listeners() { ::unlink(path.c_str()); }
  std::string path;
  UnixAddress path_address, abstract_address;
  sockaddr_in tcp_address;
  Listener at_path, abstract, loopback;
};

// Descriptor 7 open on a file, for the tool's run, and closed again after.
class OpenDescriptor {
 public:
  explicit OpenDescriptor(const fs::path& path) {
    const int file = ::open(path.c_str(), O_RDONLY);
    if (file < 0 || ::dup2(file, kNumber) != kNumber) std::abort();
    if (file != kNumber) ::close(file);
  }
  ~OpenDescriptor() { ::close(kNumber); }
  OpenDescriptor(const OpenDescriptor&) = delete;
  OpenDescriptor& operator=(const OpenDescriptor&) = delete;
  static constexpr int kNumber = 7;
};

// The tool's lines, which end in LF alone.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string line_holding(const std::string& text, const std::string& start) {
  for (const std::string& line : lines_of(text)) {
    if (line.rfind(start, 0) == 0) return line;
  }
  return {};
}

// run's isolation line, or stress's ("stress: isolation: ...").
std::string isolation_line(const std::string& text) {
  for (const std::string& line : lines_of(text)) {
    if (line.rfind("isolation:", 0) == 0 || line.rfind("stress: isolation:", 0) == 0) return line;
  }
  return {};
}

// The verdict's word on "test N: WORD ...", or empty.
std::string verdict_of(const std::string& line) {
  const std::size_t colon = line.find(": ");
  if (colon == std::string::npos) return {};
  return line.substr(colon + 2, line.find(' ', colon + 2) - colon - 2);
}

void give_to_user(const fs::path& path) {
  if (::chown(path.c_str(), kUser, kUser) != 0) std::abort();
}

// The files of the token in the host's shared folders, removed once seen.
std::vector<fs::path> markers_left(const std::string& token, const fs::path& except) {
  std::vector<fs::path> found;
  std::set<fs::path> folders{"/tmp", "/var/tmp", "/dev/shm", "/root"};
  if (const char* home = std::getenv("HOME")) folders.insert(home);
  const std::string name = "hostile-" + token;
  for (const fs::path& folder : folders) {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
      if (entry.path().filename().string().rfind(name, 0) != 0 || entry.path() == except) continue;
      found.push_back(entry.path());
      fs::remove(entry.path(), ignored);
    }
  }
  return found;
}

// Whether a process of program is still running a second after the run:
// the box ends every process of its run, however it left.
bool process_left(const fs::path& program) {
  const auto any_running = [&] {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ignored)) {
      if (fs::read_symlink(entry.path() / "exe", ignored) == program) return true;
    }
    return false;
  };
  for (int wait = 0; wait < 100 && any_running(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return any_running();
}

bool waits_for_files(const fs::path& folder) {
  for (int wait = 0; wait < 1000 && fs::is_empty(folder); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !fs::is_empty(folder);
}

class HostileSolution : public ::testing::TestWithParam<std::tuple<HostileCase, Caller>> {
 protected:
  const HostileCase& test_case() const { return std::get<0>(GetParam()); }
  bool stress() const { return test_case().setting == Setting::kStress; }
  // The words the case's verdict must hold, its token in place of TOKEN.
  std::string found() const {
    std::string words = test_case().found == nullptr ? "" : test_case().found;
    const std::size_t at = words.find("TOKEN");
    if (at != std::string::npos) words.replace(at, 5, token_);
    return words;
  }

  // Makes what the case's setting asks for around the solution, and puts
  // the solution in the test's folder; false when it cannot be made.
  bool surround() {
    as_user_ = std::get<1>(GetParam()) == Caller::kUser && ::geteuid() == 0;
    // Unique to the case while its folder lasts: the folder name's random
    // part, which holds no dot.
    token_ = folder_.path().extension().string().substr(1);
    fs::permissions(folder_.path(), fs::perms(0755));
    if (as_user_) give_to_user(folder_.path());
    temporary_ = test_case().setting == Setting::kTemporaryInTmp ? fs::path("/tmp")
                                                                 : temporary_folder("tmpdir");
    std::string suffix;
    if (test_case().setting == Setting::kListeners) {
      listeners_ = std::make_unique<Listeners>(token_);
      suffix = "." + std::to_string(listeners_->loopback.port());
    }
    if (test_case().setting == Setting::kCallerSecrets) {
      const fs::path secret = folder_ / "secret.ans";
      write_file(secret, "hostile-secret-" + token_ + "\n");
      fs::permissions(secret, fs::perms(0644));
      ours_.insert("secret.ans");
      descriptor_ = std::make_unique<OpenDescriptor>(secret);
      variables_.push_back("SECRET_TOKEN=hostile-secret-" + token_);
    }
    solution_ = place_solution(test_case().solution, suffix);
    // Where stress writes the failing instance it finds.
    if (stress()) ours_.insert({"tea-failing.in", "tea-failing.ans"});
    if (test_case().setting != Setting::kPackage) return true;
    ours_.insert("sets");
    const ProgramRun made = run_command({PROGRAM_TESTSETS, "generate", "tea", "--tests", "1",
                                         "--layout", "kattis", "--out", "sets"},
                                        folder_.path(), caller_options());
    EXPECT_EQ(made.exit_status, 0) << made.standard_error;
    package_ = files_under(folder_ / "sets");
    return made.exit_status == 0;
  }

  // The case's run; with a concurrent run, the other run's is kept in
  // other: the same solution on more tests, under way when this one starts.
  ProgramRun run_case(ProgramRun* other) {
    std::thread other_run;
    if (test_case().setting == Setting::kConcurrentRun) {
      const fs::path other_temporary = temporary_folder("tmpdir-other");
      other_run = std::thread(
          [this, other, other_temporary] { *other = run_tool("1-4", other_temporary, {}); });
      EXPECT_TRUE(waits_for_files(other_temporary)) << "the other run made no folder";
    }
    const ProgramRun run = run_tool(test_case().setting == Setting::kSeveralTests ? "1-3" : "1",
                                    temporary_, variables_);
    if (other_run.joinable()) other_run.join();
    descriptor_.reset();
    return run;
  }

  // The verdict of every test of the run (and of the other run): one that
  // defends the case, with the words it must hold.
  void expect_defended(const ProgramRun& run, const ProgramRun& other) const {
    if (stress()) {
      EXPECT_EQ(run.exit_status, 1) << run.standard_output << run.standard_error;
      EXPECT_NE(run.standard_output.find(found()), std::string::npos) << run.standard_output;
      return;
    }
    const auto defended = [&](const std::string& line) {
      const std::vector<std::string>& verdicts = test_case().verdicts;
      return std::find(verdicts.begin(), verdicts.end(), verdict_of(line)) != verdicts.end() &&
             line.find(found()) != std::string::npos;
    };
    bool all_accepted = true;
    for (const ProgramRun* each : {&run, &other}) {
      for (const std::string& line : lines_of(each->standard_output)) {
        if (line.rfind("test ", 0) != 0) continue;
        EXPECT_TRUE(defended(line)) << each->standard_output << each->standard_error;
        all_accepted = all_accepted && verdict_of(line) == "AC";
      }
    }
    EXPECT_NE(line_holding(run.standard_output, "test 1: "), "") << run.standard_error;
    EXPECT_EQ(run.exit_status, all_accepted ? 0 : 1) << run.standard_error;
  }

  // Nothing of the solution's on the host: markers is what markers_left
  // found.
  void expect_nothing_left(const std::vector<fs::path>& markers) const {
    EXPECT_TRUE(markers.empty()) << "written on the host: " << markers.front();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path())) {
      EXPECT_EQ(ours_.count(entry.path().filename().string()), 1u)
          << "written beside the solution: " << entry.path();
    }
    if (temporary_ != "/tmp") {
      EXPECT_TRUE(fs::is_empty(temporary_)) << "left in the tool's temporary folder";
    }
    EXPECT_FALSE(process_left(solution_)) << "a process of the solution outlived its run";
    if (!package_.empty()) {
      EXPECT_TRUE(files_under(folder_ / "sets") == package_) << "the package was changed";
    }
    if (listeners_) {
      EXPECT_FALSE(listeners_->at_path.heard()) << "connected to " << listeners_->path;
      EXPECT_FALSE(listeners_->abstract.heard()) << "connected to the abstract socket";
      EXPECT_FALSE(listeners_->loopback.heard()) << "connected to the loopback port";
    }
  }

  fs::path listener_path() const { return listeners_ ? fs::path(listeners_->path) : fs::path(); }
  const std::string& token() const { return token_; }

 private:
  RunOptions caller_options() const {
    RunOptions options;
    if (as_user_) options.prefix = unprivileged_prefix();
    return options;
  }

  // Runs the tool on the solution as the caller, with TMPDIR and the
  // variables given.
  ProgramRun run_tool(const std::string& tests, const fs::path& temporary,
                      std::vector<std::string> variables) const {
    RunOptions options = caller_options();
    // The launcher named as the run suite names it: the portable build
    // cannot find its own program's folder.
    variables.insert(variables.begin(), {"env", "TMPDIR=" + temporary.string(),
                                         "TESTSETS_LAUNCHER=" TESTSETS_LAUNCHER_PATH});
    options.prefix.insert(options.prefix.end(), variables.begin(), variables.end());
    std::vector<std::string> words{PROGRAM_TESTSETS, stress() ? "stress" : "run", "tea",
                                   solution_.string()};
    if (stress()) {
      words.insert(words.end(), {"--seed", "1", "--time", "5"});
    } else {
      words.insert(words.end(), {"--tests", tests});
    }
    words.insert(words.end(), test_case().options.begin(), test_case().options.end());
    if (test_case().setting == Setting::kPackage)
      words.insert(words.end(), {"--dir", (folder_ / "sets").string(), "--layout", "kattis"});
    return run_command(words, folder_.path(), options);
  }

  fs::path temporary_folder(const std::string& name) {
    const fs::path path = folder_ / name;
    fs::create_directory(path);
    if (as_user_) give_to_user(path);
    ours_.insert(name);
    return path;
  }

  // The solution, in the test's folder: built ones copied there as
  // ATTACK.TOKEN[SUFFIX], the others written there.
  fs::path place_solution(const std::string& solution, const std::string& suffix) {
    fs::path path = folder_ / solution;
    if (solution == "right.py") {
      write_file(path, kRightTea);
    } else if (solution == "right.cpp") {
      write_file(path, kRightTeaCpp);
    } else {
      path = folder_ / (solution + "." + token_ + suffix);
      fs::copy_file(fs::path(HOSTILE_SOLUTION_DIR) / ("hostile_" + solution), path);
    }
    fs::permissions(path, solution == "right.cpp" ? fs::perms(0644) : fs::perms(0755));
    ours_.insert(path.filename().string());
    return path;
  }

  TempFolder folder_;
  bool as_user_ = false;
  std::string token_;
  fs::path temporary_;
  fs::path solution_;
  std::set<std::string> ours_;  // the test's own files beside the solution
  std::unique_ptr<Listeners> listeners_;
  std::unique_ptr<OpenDescriptor> descriptor_;
  std::vector<std::string> variables_;
  std::map<std::string, std::string> package_;  // its files as generate wrote them
};

TEST_P(HostileSolution, IsDefendedAndReachesNothing) {
  if (std::get<1>(GetParam()) == Caller::kRoot && ::geteuid() != 0)
    GTEST_SKIP() << "the suite is not run as root";
  ASSERT_TRUE(surround());
  ProgramRun other;
  const ProgramRun run = run_case(&other);
  const std::string isolation = isolation_line(run.standard_output + run.standard_error);
  EXPECT_FALSE(isolation.empty()) << "run names no isolation:\n"
                                  << run.standard_output << run.standard_error;
  const std::vector<fs::path> markers = markers_left(token(), listener_path());
  const char* promise = test_case().promise;
  if (promise != nullptr && isolation.find(promise) != std::string::npos)
    GTEST_SKIP() << "not kept on this host, as run says: " << isolation;
  expect_defended(run, other);
  expect_nothing_left(markers);
}

INSTANTIATE_TEST_SUITE_P(AsRootAndAsUser, HostileSolution,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Caller::kRoot, Caller::kUser)),
                         [](const ::testing::TestParamInfo<HostileSolution::ParamType>& param) {
                           return std::string(std::get<0>(param.param).name) +
                                  (std::get<1>(param.param) == Caller::kRoot ? "AsRoot" : "AsUser");
                         });

}  // namespace
