#pragma once
// Numbers for fixtures, with "." as the decimal separator whatever the locale: the tests run
// under a comma-decimal locale, where printf's "%.1f" writes "1801,0".
#include <charconv>
#include <string>

namespace topband::testing {

// `value` with `decimals` places, right-aligned in at least `width` characters.
inline std::string fixedPoint(double value, int decimals, std::size_t width = 0) {
    char digits[64];
    const auto [end, failed] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    std::string text = failed == std::errc() ? std::string(digits, end) : std::string("?");
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace topband::testing
