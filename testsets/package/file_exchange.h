// Putting a complete folder in the place of another in one step: where the
// system can exchange two names atomically it does, so that the destination
// is at every moment either the old folder or the new one.
#pragma once

#include <string>

// Moves the folder staging to target. When target is a folder already, the
// two are exchanged and the old one is left at staging for the caller to
// remove. On failure both are as before and error names the path and the
// system's error.
bool put_in_place(const std::string& staging, const std::string& target, std::string* error);
