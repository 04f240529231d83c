// Putting a complete folder in the place of another in one step: where the
// system can exchange two names atomically it does (Linux's renameat2), so
// that the destination is at every moment either the old folder or the new
// one. Elsewhere (the portable POSIX path, a file system without the
// exchange) the old folder is renamed aside and the new one renamed in: for
// the moment between the two renames the destination is absent, and a power
// cut then leaves the old folder beside it, at the staging name.
#pragma once

#include <string>

// Moves the folder staging to target. When target is a folder already, the
// two are exchanged and the old one is left at staging for the caller to
// remove. On failure both are as before and error names the path and the
// system's error.
bool put_in_place(const std::string& staging, const std::string& target, std::string* error);
