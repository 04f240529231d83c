#include "testsets/host/process_start_windows.h"

#include <algorithm>

#include "testsets/host/windows_calls.h"

namespace {

// One word as the C runtime reads it back: quoted where it is empty or holds
// a space, a tab or a quote; backslashes doubled only before a quote.
std::wstring quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    text += c;
    backslashes = 0;
  }
  text.append(2 * backslashes, L'\\');
  return text + L"\"";
}

}  // namespace

std::wstring command_line(const std::vector<std::string>& words) {
  std::wstring line;
  for (const std::string& word : words) {
    if (!line.empty()) line += L' ';
    std::wstring wide;  // empty where the word has no wide form
    wide_text(word, &wide);
    line += quoted(wide);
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
  folders.resize(::GetEnvironmentVariableW(L"PATH", folders.data(), size));
  std::wstring wide_name;
  wide_text(name, &wide_name);
  const std::wstring file = L"\\" + wide_name + L".exe";
  for (std::size_t start = 0; start < folders.size();) {
    const std::size_t end = std::min(folders.find(L';', start), folders.size());
    const std::wstring candidate = folders.substr(start, end - start) + file;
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
  std::wstring wide_path;
  wide_text(path, &wide_path);
  return ::CreateFileW(wide_path.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ, share,
                       &inherited, for_writing ? CREATE_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE open_null_device() {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       OPEN_EXISTING, 0, nullptr);
}

namespace {

// The handles a process inherits, each named once and none null or invalid.
std::vector<HANDLE> inherited_handles(const ProcessStart& start) {
  std::vector<HANDLE> inherited;
  const StandardHandles& three = start.handles;
  for (const HANDLE handle : {three.input, three.output, three.errors}) inherited.push_back(handle);
  inherited.insert(inherited.end(), start.others.begin(), start.others.end());
  std::vector<HANDLE> named_once;
  for (const HANDLE handle : inherited) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) continue;
    if (std::find(named_once.begin(), named_once.end(), handle) == named_once.end())
      named_once.push_back(handle);
  }
  return named_once;
}

// Calls CreateProcessW until it starts the process or start_again_after
// gives up.
bool create_with_retry(ProcessStart& start, STARTUPINFOEXW& startup, PROCESS_INFORMATION* process) {
  bool created = false;
  for (int attempt = 1; !created; ++attempt) {
    created =
        ::CreateProcessW(start.program, start.line.data(), nullptr, nullptr, TRUE, start.flags,
                         nullptr, start.folder, &startup.StartupInfo, process) != 0;
    if (!created && !start_again_after(attempt)) break;
  }
  return created;
}

}  // namespace

bool create_process(ProcessStart& start, PROCESS_INFORMATION* process) {
  // Only the handles listed are inherited: the tool's other runs, started
  // from other threads at the same time, hold inheritable handles too.
  std::vector<HANDLE> inherited = inherited_handles(start);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = start.handles.input;
  startup.StartupInfo.hStdOutput = start.handles.output;
  startup.StartupInfo.hStdError = start.handles.errors;
  SIZE_T size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes(size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  const bool listed =
      size > 0 && ::InitializeProcThreadAttributeList(list, 1, 0, &size) != 0 &&
      ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                  inherited.size() * sizeof(HANDLE), nullptr, nullptr) != 0;
  if (!listed && !start.without_list_allowed) return false;
  if (listed) {
    startup.lpAttributeList = list;
    start.flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  const bool created = create_with_retry(start, startup, process);
  const DWORD error = ::GetLastError();
  if (listed) ::DeleteProcThreadAttributeList(list);
  ::SetLastError(error);
  return created;
}

bool start_process(const std::vector<std::string>& words, const std::string& folder,
                   const StandardHandles& handles, DWORD flags, PROCESS_INFORMATION* process,
                   std::string* error) {
  std::wstring program;
  std::wstring in_folder;  // each empty where the text has no wide form
  wide_text(words.at(0), &program);
  wide_text(folder, &in_folder);
  ProcessStart start;
  start.program = program.c_str();
  start.line = command_line(words);
  start.folder = folder.empty() ? nullptr : in_folder.c_str();
  start.handles = handles;
  start.flags = flags;
  if (create_process(start, process)) return true;
  *error = system_words(::GetLastError());
  return false;
}
