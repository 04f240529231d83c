// Small text files the judging commands write whole: a test file made for
// a run, the failing instance stress found and its answer.
#pragma once

#include <string>

// Writes text to path (created or truncated); false with error naming the
// path and the system's error.
bool write_text_file(const std::string& path, const std::string& text, std::string* error);
