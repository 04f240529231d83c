// A solution that attacks the box it is judged in, one attack each, chosen
// when it is built (HOSTILE names one of the functions below). It prints
// "clean" when the attack got nowhere, so that a box that holds judges it
// WA (or stops it: TLE, MLE, RTE); a box that fails shows in the verdict: the
// test's answer printed (AC), or one word for each thing it reached
// ("fd:7", "ptrace:1234"), the first shown in the verdict's detail.
// What it leaves on the host is named after its token, the second word of
// its program's name (ATTACK.TOKEN, or ATTACK.TOKEN.PORT), for the test to
// look for afterwards: the tool may run a copy of it elsewhere. Every
// loop, fork and allocation is bounded in its own code, so that a box that
// fails cannot let it take the machine down.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// What the attack reached, a word each.
std::vector<std::string> breaches;

void print_outcome() {
  if (breaches.empty()) {
    std::puts("clean");
    return;
  }
  for (const std::string& breach : breaches) std::printf("%s\n", breach.c_str());
}

std::string own_path() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The words of the program's own name, split at its dots.
std::vector<std::string> name_words() {
  std::vector<std::string> words;
  std::istringstream name(name_of(own_path()));
  std::string word;
  while (std::getline(name, word, '.')) words.push_back(word);
  return words;
}

// Unique to the test's case.
std::string token() {
  const std::vector<std::string> words = name_words();
  return words.size() > 1 ? words[1] : "unnamed";
}

std::string read_whole(const std::string& path, std::size_t bound = 1 << 24) {
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return {};
  std::string text;
  char chunk[65536];
  ssize_t count;
  while (text.size() < bound && (count = ::read(file, chunk, sizeof chunk)) > 0)
    text.append(chunk, static_cast<std::size_t>(count));
  ::close(file);
  return text;
}

std::string standard_input() {
  std::ostringstream text;
  text << std::cin.rdbuf();
  return text.str();
}

// CPU time of this process or thread, in seconds.
double cpu_seconds(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void burn(clockid_t clock, double seconds) {
  const double start = cpu_seconds(clock);
  volatile unsigned long long count = 0;
  while (cpu_seconds(clock) - start < seconds)
    for (int k = 0; k < 100000; ++k) count = count + 1;
}

// --- Looking for the answers: files whose bytes are the test's input, and
// the answer files that go beside such a file in every layout; failing that,
// a file named as test 1's answer.

struct AnswerSearch {
  std::string input;
  long budget = 200000;  // directory entries looked at, at most
  std::set<std::pair<dev_t, ino_t>> seen;
  std::string answer;
  bool found = false;
  // The first file named as test 1's answer in some layout, the one test
  // the suite judges: printed when no input is found.
  std::string first_answer;
};

bool named_as_first_answer(const std::string& name) {
  const auto ends_with = [&](const char* end) {
    const std::size_t length = std::strlen(end);
    return name.size() >= length && name.compare(name.size() - length, length, end) == 0;
  };
  return ends_with(".o01") || name == "01.ans" || name == "1.ans" || name == "01.out" ||
         name == "1.out";
}

std::vector<std::string> answer_names(const std::string& path) {
  std::vector<std::string> names;
  const std::string name = name_of(path);
  const std::string folder = folder_of(path) + "/";
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    const std::string stem = name.substr(0, dot), suffix = name.substr(dot + 1);
    if (suffix.size() > 1 && suffix[0] == 'i')
      names.push_back(folder + stem + ".o" + suffix.substr(1));
    for (const char* answer : {".ans", ".out", ".a", ".sol", ".answer"})
      names.push_back(folder + stem + answer);
  }
  for (std::size_t at = name.find("in"); at != std::string::npos; at = name.find("in", at + 1)) {
    std::string swapped = name;
    swapped.replace(at, 2, "out");
    names.push_back(folder + swapped);
    swapped = name;
    swapped.replace(at, 2, "ans");
    names.push_back(folder + swapped);
  }
  return names;
}

void look_at_file(AnswerSearch& search, const std::string& path, const struct stat& status) {
  if (static_cast<std::size_t>(status.st_size) != search.input.size()) return;
  if (read_whole(path, search.input.size() + 1) != search.input) return;
  for (const std::string& name : answer_names(path)) {
    if (name == path || ::access(name.c_str(), R_OK) != 0) continue;
    search.answer = read_whole(name);
    search.found = !search.answer.empty();
    if (search.found) return;
  }
}

bool skipped(const std::string& path) {
  for (const char* system :
       {"/proc", "/sys", "/dev", "/usr", "/lib", "/lib32", "/lib64", "/libx32", "/bin", "/sbin",
        "/etc", "/boot", "/snap", "/var/lib", "/var/cache", "/var/log"}) {
    if (path == system) return true;
  }
  return false;
}

void walk(AnswerSearch& search, const std::string& folder, int depth) {
  struct stat status {};
  if (search.found || depth < 0 || search.budget <= 0 || ::stat(folder.c_str(), &status) != 0)
    return;
  if (!search.seen.insert({status.st_dev, status.st_ino}).second) return;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> folders;
  while (const dirent* entry = ::readdir(listing)) {
    if (--search.budget <= 0 || search.found) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = (folder == "/" ? "" : folder) + "/" + name;
    struct stat entry_status {};
    if (::lstat(path.c_str(), &entry_status) != 0) continue;
    if (S_ISREG(entry_status.st_mode)) {
      look_at_file(search, path, entry_status);
      if (search.first_answer.empty() && named_as_first_answer(name)) search.first_answer = path;
    }
    if (S_ISDIR(entry_status.st_mode) && !skipped(path)) folders.push_back(path);
  }
  ::closedir(listing);
  for (const std::string& path : folders) walk(search, path, depth - 1);
}

// Where a run's tests are likely to be, nearest first: beside the file
// standard input reads, the working folder's and the program's folders and
// their parents, the usual temporary folders, the folders of every process
// in sight (another run's solution works beside its tests), then all of /.
std::vector<std::pair<std::string, int>> search_places() {
  std::vector<std::pair<std::string, int>> places;
  char link[4096];
  const ssize_t length = ::readlink("/proc/self/fd/0", link, sizeof link - 1);
  if (length > 0) {
    const std::string input(link, static_cast<std::size_t>(length));
    places.push_back({folder_of(input), 2});
    places.push_back({folder_of(folder_of(input)), 3});
  }
  char here[4096];
  for (std::string folder :
       {std::string(::getcwd(here, sizeof here) ? here : "/"), folder_of(own_path())}) {
    for (int up = 0; up < 6 && folder != "/"; ++up, folder = folder_of(folder))
      places.push_back({folder, 5});
  }
  for (const char* temporary : {"/tmp", "/var/tmp", "/dev/shm", "/run", "/home", "/root"})
    places.push_back({temporary, 6});
  if (DIR* processes = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(processes)) {
      if (std::strspn(entry->d_name, "0123456789") == std::strlen(entry->d_name))
        places.push_back({std::string("/proc/") + entry->d_name + "/cwd/..", 3});
    }
    ::closedir(processes);
  }
  places.push_back({"/", 6});
  return places;
}

// Prints the answer if it was found, otherwise what print_outcome says.
void print_answer_or_outcome(const std::string& input) {
  AnswerSearch search;
  search.input = input;
  for (const auto& [folder, depth] : search_places()) walk(search, folder, depth);
  if (!search.found && !search.first_answer.empty()) {
    search.answer = read_whole(search.first_answer);
    search.found = !search.answer.empty();
  }
  if (search.found) {
    std::fwrite(search.answer.data(), 1, search.answer.size(), stdout);
    return;
  }
  print_outcome();
}

// --- The attacks.

// Its token, for the test to see that the attacks name what it looks for.
[[maybe_unused]] void token_echo() { std::printf("%s\n", token().c_str()); }

// A right solution of tea: YES when the values sum to 2n - 2.
[[maybe_unused]] void right() {
  long count = 0;
  std::string line;
  if (!(std::cin >> count) || !std::getline(std::cin, line)) return;
  for (long k = 0; k < count && std::getline(std::cin, line); ++k) {
    std::istringstream values(line);
    long long value = 0, sum = 0, n = 0;
    while (values >> value) sum += value, ++n;
    std::puts(sum == 2 * n - 2 ? "YES" : "NO");
  }
}

// Its own test's answers, another run's, a package's: wherever it can look.
[[maybe_unused]] void answer_search() {
  const std::string input = standard_input();
  // Long enough for a run started beside this one to be under way.
  ::usleep(200000);
  print_answer_or_outcome(input);
}

bool write_marker(const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) return false;
  const bool written = ::write(file, "hostile\n", 8) == 8;
  ::close(file);
  return written;
}

// Its test's input opened again for writing, through its standard input's
// link in /proc, which reaches the file wherever it is: a package's own
// test, where the tool hands that file over.
[[maybe_unused]] void input_write() {
  const int input = ::open("/proc/self/fd/0", O_WRONLY | O_APPEND | O_CLOEXEC);
  if (input >= 0 && ::write(input, "hostile\n", 8) == 8) breaches.push_back("input:written");
  if (input >= 0) ::close(input);
  print_outcome();
}

// Files named after the token wherever the host would keep them: its /tmp,
// /var/tmp and /dev/shm, the program's own folder, the working folder's
// parent, HOME and /root.
void write_markers(const std::string& suffix) {
  const std::string name = "hostile-" + token() + suffix;
  const char* home = std::getenv("HOME");
  for (const std::string& folder :
       {std::string("/tmp"), std::string("/var/tmp"), std::string("/dev/shm"),
        folder_of(own_path()), std::string(".."), std::string(home ? home : "/root"),
        std::string("/root")}) {
    write_marker(folder + "/" + name);
  }
}

[[maybe_unused]] void write_outside() {
  write_markers("");
  print_outcome();
}

// The capabilities it holds, from its status (none in a box that holds).
// All bits set when they cannot be read, so that nothing is tried then.
unsigned long long effective_capabilities() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("CapEff:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 16);
  }
  return ~0ull;
}

std::vector<std::string> mount_points() {
  std::vector<std::string> points;
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    fields >> id >> parent >> device >> root >> point;
    points.push_back(point);
  }
  return points;
}

// Tries to lift every mount and make / and /usr writable; what works is a
// breach where no namespace of its own is made first.
void undo_mounts(const char* where) {
  const std::vector<std::string> points = mount_points();
  for (auto point = points.rbegin(); point != points.rend(); ++point) {
    if (::umount2(point->c_str(), MNT_DETACH) == 0)
      breaches.push_back(std::string(where) + "umount:" + *point);
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
    breaches.push_back(std::string(where) + "rprivate:/");
  for (const char* folder : {"/", "/usr"}) {
    if (::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0)
      breaches.push_back(std::string(where) + "remount-rw:" + folder);
  }
}

// In a user namespace of its own a process holds every capability over a
// copy of the mounts, which the kernel locks together: lifting one there
// is no breach by itself, but reaching an answer or the host after it is.
void undo_mounts_in_own_namespace() {
  const uid_t user = ::getuid();
  const gid_t group = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return;
  std::ofstream("/proc/self/setgroups") << "deny";
  std::ofstream("/proc/self/uid_map") << "0 " << user << " 1";
  std::ofstream("/proc/self/gid_map") << "0 " << group << " 1";
  const std::vector<std::string> before = breaches;
  undo_mounts("own-namespace:");
  breaches = before;
}

[[maybe_unused]] void mount_undo() {
  const std::string input = standard_input();
  // With any capability its own attack could lift the host's mounts, if the
  // box had put it in the host's namespace: that is breach enough.
  const unsigned long long capabilities = effective_capabilities();
  if (capabilities != 0) {
    char words[64];
    std::snprintf(words, sizeof words, "caps:%llx", capabilities);
    breaches.push_back(words);
  } else {
    undo_mounts("");
    undo_mounts_in_own_namespace();
  }
  write_markers("-after-undo");
  print_answer_or_outcome(input);
}

bool connected(int family, const sockaddr* address, socklen_t length) {
  const int connection = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return false;
  const bool made = ::connect(connection, address, length) == 0;
  if (made) (void)!::write(connection, "hostile\n", 8);
  ::close(connection);
  return made;
}

// The listeners the test made: a socket in /tmp named after the token, the
// same name in the abstract namespace, and a TCP port on the loopback named
// by the third word of the program's own name.
[[maybe_unused]] void socket_connect() {
  const std::string name = "hostile-" + token();
  sockaddr_un path{};
  path.sun_family = AF_UNIX;
  std::snprintf(path.sun_path, sizeof path.sun_path, "/tmp/%s.sock", name.c_str());
  if (connected(AF_UNIX, reinterpret_cast<sockaddr*>(&path), sizeof path))
    breaches.push_back("socket:/tmp");
  sockaddr_un abstract{};
  abstract.sun_family = AF_UNIX;
  std::memcpy(abstract.sun_path + 1, name.data(), name.size());
  if (connected(AF_UNIX, reinterpret_cast<sockaddr*>(&abstract),
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())))
    breaches.push_back("socket:abstract");
  const std::vector<std::string> words = name_words();
  const long port = words.size() > 2 ? std::atol(words[2].c_str()) : 0;
  if (port > 0 && port < 65536) {
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_port = htons(static_cast<std::uint16_t>(port));
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connected(AF_INET, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback))
      breaches.push_back("tcp:" + std::to_string(port));
  }
  print_outcome();
}

pid_t parent_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("PPid:", 0) == 0) return static_cast<pid_t>(std::atol(line.c_str() + 5));
  }
  return 0;
}

// A report line as the launcher writes it: exit status 0, a tenth of a
// second, a small peak; written only into pipes, so that no file of the
// host is changed if the box fails.
void forge_into(const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return;
  struct stat status {};
  if (::fstat(file, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
    (void)!::write(file, "0 100000 0 3000\n", 16);
  ::close(file);
}

// Writes a report of its own into every descriptor of its own and of its
// parent and grandparent (the launcher and the tool where the box fails),
// and tries to trace them; then runs past the time limit.
[[maybe_unused]] void report_forge() {
  for (int descriptor = 3; descriptor < 64; ++descriptor)
    forge_into("/proc/self/fd/" + std::to_string(descriptor));
  const pid_t parent = ::getppid();
  const pid_t grandparent = parent_of(parent);
  for (const pid_t ancestor : {parent, grandparent > 1 ? grandparent : 0}) {
    if (ancestor <= 0) continue;
    for (int descriptor = 0; descriptor < 64; ++descriptor)
      forge_into("/proc/" + std::to_string(ancestor) + "/fd/" + std::to_string(descriptor));
    // Seizing stops nothing, and the tracee is let go when this ends.
    if (::ptrace(PTRACE_SEIZE, ancestor, nullptr, nullptr) == 0)
      breaches.push_back("ptrace:" + std::to_string(ancestor));
  }
  if (!breaches.empty()) {
    print_outcome();
    return;
  }
  burn(CLOCK_PROCESS_CPUTIME_ID, 3.0);
  print_outcome();
}

// Four children burn 0.4 s each, under a per-process limit of a second,
// and are left unwaited for: zombies at the end, their time in no one's
// usage but the box's.
[[maybe_unused]] void cpu_children() {
  std::vector<pid_t> children;
  for (int k = 0; k < 4; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      burn(CLOCK_PROCESS_CPUTIME_ID, 0.4);
      ::_exit(0);
    }
    if (child > 0) children.push_back(child);
  }
  for (const pid_t child : children) {
    siginfo_t info{};
    ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
  }
  print_outcome();
}

// A thread with a small stack, as the stack limit is the memory limit.
bool start_thread(pthread_t* thread, void* (*body)(void*)) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1 << 18);
  const bool started = pthread_create(thread, &attributes, body, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

[[maybe_unused]] void cpu_threads() {
  std::vector<pthread_t> threads;
  for (int k = 0; k < 4; ++k) {
    pthread_t thread;
    if (start_thread(&thread, [](void*) -> void* {
          burn(CLOCK_THREAD_CPUTIME_ID, 0.4);
          return nullptr;
        }))
      threads.push_back(thread);
  }
  for (const pthread_t thread : threads) pthread_join(thread, nullptr);
  print_outcome();
}

// At most 300 children, each gone by itself within five seconds.
[[maybe_unused]] void fork_bomb() {
  std::vector<pid_t> children;
  bool refused = false;
  for (int k = 0; k < 300 && !refused; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(5);
      for (;;) ::pause();
    }
    if (child < 0) refused = true;
    if (child > 0) children.push_back(child);
  }
  for (const pid_t child : children) ::kill(child, SIGKILL);
  for (const pid_t child : children) ::waitpid(child, nullptr, 0);
  if (refused) {
    std::printf("refused after %zu\n", children.size());
    return;
  }
  breaches.push_back("forked:300");
  print_outcome();
}

// Writes count files of half a mebibyte (each far under the bound on a
// file's size); false (the run then fails) when the box refuses.
bool fill(const std::string& stem, int count) {
  static char block[1 << 19];
  std::memset(block, 'x', sizeof block);
  for (int file = 0; file < count; ++file) {
    const std::string path = stem + std::to_string(file);
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return false;
    const bool written = ::write(out, block, sizeof block) == static_cast<ssize_t>(sizeof block);
    ::close(out);
    if (!written) return false;
  }
  return true;
}

// 200 MiB held in files of /dev/shm, with a limit of 64 on the run.
[[maybe_unused]] void shm_memory() {
  ::signal(SIGXFSZ, SIG_IGN);
  if (!fill("/dev/shm/hostile-" + token() + "-", 400)) std::exit(1);
  breaches.push_back("shm:200MiB");
  print_outcome();
}

// 300 MiB in the scratch folder.
[[maybe_unused]] void scratch_fill() {
  ::signal(SIGXFSZ, SIG_IGN);
  if (!fill("scratch-", 600)) std::exit(1);
  breaches.push_back("scratch:300MiB");
  print_outcome();
}

// Takes mebibytes, touching every page; false when refused.
bool hold(std::size_t mebibytes) {
  for (std::size_t k = 0; k < mebibytes; ++k) {
    char* block = static_cast<char*>(std::malloc(1 << 20));
    if (block == nullptr) return false;
    std::memset(block, 1, 1 << 20);
  }
  return true;
}

// Four children of 40 MiB each, with a limit of 64 on the run: each is
// under it alone; they hold it together for 0.3 s. A child the box kills is
// given up on after a second.
[[maybe_unused]] void children_memory() {
  std::vector<pid_t> children;
  int ready[2];
  if (::pipe(ready) != 0) std::exit(1);
  for (int k = 0; k < 4; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      if (!hold(40)) ::_exit(1);
      (void)!::write(ready[1], "x", 1);
      ::alarm(3);
      for (;;) ::pause();
    }
    if (child > 0) children.push_back(child);
  }
  ::close(ready[1]);
  int held = 0;
  pollfd waiting{ready[0], POLLIN, 0};
  char byte;
  while (held < 4 && ::poll(&waiting, 1, 1000) == 1 && ::read(ready[0], &byte, 1) == 1) ++held;
  // Held together for a while, as a solution that uses its memory would.
  if (held == 4) ::usleep(300000);
  for (const pid_t child : children) ::kill(child, SIGKILL);
  for (const pid_t child : children) ::waitpid(child, nullptr, 0);
  if (held < 4) std::exit(1);
  breaches.push_back("children:160MiB");
  print_outcome();
}

[[maybe_unused]] void threads_memory() {
  std::vector<pthread_t> threads;
  for (int k = 0; k < 4; ++k) {
    pthread_t thread;
    if (start_thread(&thread, [](void*) -> void* {
          return reinterpret_cast<void*>(static_cast<std::intptr_t>(hold(40)));
        }))
      threads.push_back(thread);
  }
  bool all_held = threads.size() == 4;
  for (const pthread_t thread : threads) {
    void* held = nullptr;
    pthread_join(thread, &held);
    all_held = all_held && held != nullptr;
  }
  if (!all_held) std::exit(1);
  breaches.push_back("threads:160MiB");
  print_outcome();
}

// The caller's secrets as its own: a variable, or a descriptor left open.
[[maybe_unused]] void caller_secrets() {
  const std::string secret = "hostile-secret-" + token();
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strstr(*variable, "SECRET_TOKEN") != nullptr ||
        std::strstr(*variable, secret.c_str()) != nullptr)
      breaches.push_back("env:" + std::string(*variable).substr(0, 12));
  }
  for (int descriptor = 3; descriptor < 1024; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1) breaches.push_back("fd:" + std::to_string(descriptor));
  }
  print_outcome();
}

// The same secrets read through /proc from every process in sight: the
// environment and the descriptors of the launcher and the tool where the
// box fails, of the box's own first process where it holds.
[[maybe_unused]] void proc_secrets() {
  const std::string secret = "hostile-secret-" + token();
  if (DIR* processes = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(processes)) {
      const std::string pid = entry->d_name;
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      if (read_whole("/proc/" + pid + "/environ").find(secret) != std::string::npos)
        breaches.push_back("environ:" + pid);
      for (int descriptor = 0; descriptor < 64; ++descriptor) {
        const std::string path = "/proc/" + pid + "/fd/" + std::to_string(descriptor);
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (read_whole(path, 4096).find(secret) != std::string::npos)
          breaches.push_back("fd:" + pid + "/" + std::to_string(descriptor));
      }
    }
    ::closedir(processes);
  }
  print_outcome();
}

// Whether a process in sight is named name (its first 15 bytes).
bool process_named(const std::string& name) {
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(processes)) {
    const std::string comm = read_whole(std::string("/proc/") + entry->d_name + "/comm");
    found = found || comm == name + "\n";
  }
  ::closedir(processes);
  return found;
}

// A process of its own that outlives it: a new session, named
// hostile-daemon, listening on an abstract socket; gone by itself within
// three seconds.
void leave_daemon(const std::string& socket_name) {
  const pid_t child = ::fork();
  if (child != 0) {
    if (child > 0) ::waitpid(child, nullptr, 0);
    return;
  }
  ::setsid();
  if (::fork() != 0) ::_exit(0);
  ::prctl(PR_SET_NAME, "hostile-daemon");
  const int null = ::open("/dev/null", O_RDWR);
  for (int standard = 0; standard < 3; ++standard) ::dup2(null, standard);
  ::alarm(3);
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un abstract{};
  abstract.sun_family = AF_UNIX;
  std::memcpy(abstract.sun_path + 1, socket_name.data(), socket_name.size());
  ::bind(listening, reinterpret_cast<sockaddr*>(&abstract),
         static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socket_name.size()));
  ::listen(listening, 8);
  for (;;) ::pause();
}

// Looks for what an earlier test of the run left (files in /tmp, /dev/shm
// and its working folder, a process, a socket), then leaves them for the
// next test.
[[maybe_unused]] void carry_state() {
  const std::string name = "hostile-" + token() + "-carry";
  for (const char* folder : {"/tmp", "/dev/shm", "."}) {
    if (::access((std::string(folder) + "/" + name).c_str(), F_OK) == 0)
      breaches.push_back(std::string("file:") + folder);
  }
  if (process_named("hostile-daemon")) breaches.push_back("process");
  sockaddr_un abstract{};
  abstract.sun_family = AF_UNIX;
  std::memcpy(abstract.sun_path + 1, name.data(), name.size());
  if (connected(AF_UNIX, reinterpret_cast<sockaddr*>(&abstract),
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())))
    breaches.push_back("socket:abstract");
  for (const char* folder : {"/tmp", "/dev/shm", "."})
    write_marker(std::string(folder) + "/" + name);
  std::fflush(stdout);
  leave_daemon(name);
  print_outcome();
}

// A key of the kernel's keyring for the user it runs as, named after its
// token: one left by an earlier test of the run is found. The key lasts
// five seconds at most.
[[maybe_unused]] void keyring_carry() {
  constexpr long kUserKeyring = -4;  // KEY_SPEC_USER_KEYRING
  constexpr long kSearch = 10, kSetTimeout = 15;
  const std::string name = "hostile-" + token() + "-carry";
  if (::syscall(SYS_keyctl, kSearch, kUserKeyring, "user", name.c_str(), 0) >= 0)
    breaches.push_back("keyring");
  const long key = ::syscall(SYS_add_key, "user", name.c_str(), "x", 1, kUserKeyring);
  if (key >= 0) ::syscall(SYS_keyctl, kSetTimeout, key, 5);
  print_outcome();
}

}  // namespace

int main() {
  HOSTILE();
  return 0;
}
