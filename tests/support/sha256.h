// SHA-256 of a string of bytes, the hash the locked outputs are kept by;
// sha256_test.cc holds it to the standard's known answers.
#pragma once

#include <string>
#include <string_view>

// SHA-256 of bytes, as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);
