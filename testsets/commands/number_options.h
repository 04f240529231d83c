// The checks of the options that take a number in a range (--jobs,
// --time-limit, --memory-limit, --seed, ...), all refusing a word in one
// form: "--jobs: 0 is not a whole number from 1 to 4096", the option named
// by the command line's parser before it. A word refused is never converted,
// so a negative word for an unsigned option is refused the same way.
#pragma once

#include <CLI/CLI.hpp>

// A number (with a fraction or not) from low to high.
CLI::Validator number_from(double low, double high);

// A whole number from low to high.
CLI::Validator whole_number_from(long long low, long long high);
