#pragma once
// Text for files whose readers take plain ASCII only (the contest log checker, general logs).
#include <string>
#include <string_view>

namespace topband {

// The UTF-8 text with every letter written as its plain ASCII letter ("é" as "e", "ß" as "ss")
// and every other character outside ASCII 32-126 (control characters, symbols) left out.
// Invalid UTF-8 bytes are left out too.
std::string plainAscii(std::string_view utf8);

}  // namespace topband
