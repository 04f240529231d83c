/*
 * Turns a list of UTF-8 words into a running Windows process. The caller first opens the standard
 * handles, for which open_inheritable() and open_null_device() set the inherit flag that the
 * handle list demands. start_process() then joins the words with command_line() and hands
 * CreateProcessW the line together with that list. The handles returned in process are left for
 * the caller to close, and failures come back as text from system_words().
 */
#include "testsets/judging/process_start_windows.h"

#include <algorithm>

#include "testsets/host/windows_calls.h"

namespace {

// One word as the C runtime reads it back: quoted where it is empty or holds
// a space, a tab or a quote; backslashes doubled only before a quote.
std::wstring quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  // Backslashes are held back until the next character shows whether they stand before a quote.
  // For one backslash and then a quote the count is 1, so 2 * 1 + 1 = 3 backslashes go out before
  // the quote, which the parser reads back as one backslash and a literal quote.
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    text += c;
    backslashes = 0;
  }
  // The closing quote comes next, so backslashes at the end are doubled; otherwise the last one
  // would escape that quote and the word would run on into the next.
  text.append(2 * backslashes, L'\\');
  return text + L"\"";
}

}  // namespace

std::wstring wide(const std::string& text) {
  std::wstring converted;
  return wide_text(text, &converted) ? converted : std::wstring();
}

std::wstring command_line(const std::vector<std::string>& words) {
  std::wstring line;
  for (const std::string& word : words) {
    if (!line.empty()) line += L' ';
    // An empty word, or one that wide() cannot convert, still comes out as a pair of quotes, so
    // the words after it keep their positions.
    line += quoted(wide(word));
  }
  return line;
}

bool file_is_there(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string program_on_path(const std::string& name) {
  const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring folders(size, L'\0');
  // The first call's size counts the terminating null, the second call's result does not, so this
  // resize drops it. Without a PATH both are 0 and the loop below does not run.
  folders.resize(::GetEnvironmentVariableW(L"PATH", folders.data(), size));
  const std::wstring file = L"\\" + wide(name) + L".exe";
  for (std::size_t start = 0; start < folders.size();) {
    // For the last folder find() gives npos, which min() turns into the end of the string.
    const std::size_t end = std::min(folders.find(L';', start), folders.size());
    const std::wstring candidate = folders.substr(start, end - start) + file;
    // An empty entry, as in ";;", is skipped: its candidate would be a path from the root of the
    // current drive.
    if (end > start && file_is_there(candidate)) return narrow_text(candidate);
    start = end + 1;
  }
  return {};
}

HANDLE open_inheritable(const std::string& path, bool for_writing) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Shared every way: the tool reads the output while it grows and removes
  // the files after, whatever the solution holds.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  return ::CreateFileW(wide(path).c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ, share,
                       &inherited, for_writing ? CREATE_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE open_null_device() {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       OPEN_EXISTING, 0, nullptr);
}

std::string system_words(DWORD error) {
  wchar_t* text = nullptr;
  // The system allocates the buffer, hence the cast of the pointer's address and the LocalFree
  // below. Inserts are ignored because there are no arguments to put in place of a "%1".
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string words = length > 0 ? utf8_text(std::wstring(text, length)) : std::string();
  if (text != nullptr) ::LocalFree(text);
  // System messages usually end in a full stop and a line break, which would split the line the
  // words are put into.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
    words.pop_back();
  return words.empty() ? "error " + std::to_string(error) : words;
}

bool start_process(const std::vector<std::string>& words, const std::string& folder,
                   const StandardHandles& handles, DWORD flags, PROCESS_INFORMATION* process,
                   std::string* error) {
  // Only the three handles are inherited: the tool's other runs, started
  // from other threads at the same time, hold inheritable handles too.
  // The list names each once: the same handle may stand for two of them.
  std::vector<HANDLE> inherited;
  for (HANDLE handle : {handles.input, handles.output, handles.errors}) {
    if (std::find(inherited.begin(), inherited.end(), handle) == inherited.end())
      inherited.push_back(handle);
  }
  // This first call is expected to fail: it only stores in size the bytes that a list of one
  // attribute needs.
  SIZE_T size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes(size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  // The attribute keeps a pointer to the handles, not a copy, so inherited must stay alive and
  // unchanged until the list is deleted.
  if (!::InitializeProcThreadAttributeList(list, 1, 0, &size) ||
      !::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                   inherited.size() * sizeof(HANDLE), nullptr, nullptr)) {
    *error = system_words(::GetLastError());
    return false;
  }
  STARTUPINFOEXW start{};
  // The size of the extended structure, which together with EXTENDED_STARTUPINFO_PRESENT makes the
  // system read lpAttributeList.
  start.StartupInfo.cb = sizeof start;
  start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  start.StartupInfo.hStdInput = handles.input;
  start.StartupInfo.hStdOutput = handles.output;
  start.StartupInfo.hStdError = handles.errors;
  start.lpAttributeList = list;
  // words must hold at least the program, as at(0) throws on an empty list.
  const std::wstring program = wide(words.at(0));
  // Not const, because CreateProcessW may write into the command line buffer it is given.
  std::wstring line = command_line(words);
  const std::wstring in_folder = wide(folder);
  bool started = false;
  // A failed start is tried again for as long as start_again_after() agrees, given the number of
  // attempts made so far, counted from 1.
  for (int attempt = 1; !started; ++attempt) {
    started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                               flags | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                               folder.empty() ? nullptr : in_folder.c_str(), &start.StartupInfo,
                               process) != 0;
    if (!started && !start_again_after(attempt)) break;
  }
  if (!started) *error = system_words(::GetLastError());
  ::DeleteProcThreadAttributeList(list);
  return started;
}
