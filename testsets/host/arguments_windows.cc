// arguments.h on a Windows host: GetCommandLineW split as the C library
// splits the narrow one (CommandLineToArgvW), each word turned into UTF-8.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// CommandLineToArgvW.
#include <shellapi.h>

#include "testsets/host/arguments.h"
#include "testsets/host/windows_calls.h"

Arguments::Arguments(int argc, char** argv) : count_(argc), words_(argv) {
  int count = 0;
  wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Without the wide words (the system out of memory), main's own serve.
  if (wide == nullptr) return;
  texts_.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) texts_.push_back(narrow_text(wide[k]));
  ::LocalFree(wide);
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
  count_ = count;
  words_ = pointers_.data();
}
