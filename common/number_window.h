// Reading a line's short numbers many at a time: the numbers of a window of
// 64 bytes are found from masks of its digits and blanks (window_masks.h), so
// that where one number starts never waits on the value of the one before.
// Pure on the bytes given; the text layer decides when a window may be read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/window_masks.h"

// Numbers taken from one window: twelve of up to four digits and their blanks
// always fit, so a long line of them takes a whole window at every step.
constexpr int kWindowNumbers = 12;
// Bytes a window reads: a token's four bytes are loaded even at its end.
constexpr std::ptrdiff_t kWindowReach = kWindowBytes + 8;

// Takes the plain numbers at the start of window, at most kWindowNumbers, into
// values, and returns how many; used is set to the bytes they take (0 when
// none). A number is plain when it has one to four digits, blanks before it
// and a blank, CR or LF after it, all inside the window: exactly the numbers
// that read_int_before_eoln would give there. It stops before anything else
// (a tab, a prefix, a longer number, a number the window cuts), which the
// single reads then take. window must start with a blank and have
// kWindowReach bytes readable; values needs kWindowNumbers slots, all of
// which are written.
int read_window(const char* window, std::uint32_t* values, std::size_t& used);
