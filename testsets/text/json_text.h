// Text as a JSON document's string holds it, for every report the tool
// writes in JSON (run's, verify's, summary's): the text between the quotes.
#pragma once

#include <string>

// text with '"', '\\' and control bytes escaped for a JSON string, and any
// bytes that are not UTF-8 (a solution's output need not be) as U+FFFD.
std::string json_escaped(const std::string& text);
