// A solution that starts a second process of itself, which sleeps, writes
// that process's id on its standard output and ends at once: what is left
// behind must end with the run. The second one has no console, so that the
// end of the first one's console ends nothing.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char**) {
  if (argc > 1) {
    ::Sleep(60000);
    return 0;
  }
  wchar_t program[MAX_PATH];
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(program) + L"\" sleeper";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &start, &process))
    return 4;
  std::printf("%lu\n", static_cast<unsigned long>(process.dwProcessId));
  return 0;
}
