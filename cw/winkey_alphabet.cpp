/*
 * Maps one keying-buffer character to the bytes a WinKeyer is sent. Plain characters go as
 * themselves, prosigns as the merge-letters command plus two letters, and anything else as
 * nothing.
 */
#include "cw/winkey_alphabet.h"

#include "core/letter_case.h"

namespace topband {
namespace {

struct Prosign {
    char character;
    char first;
    char second;
};
constexpr Prosign kProsigns[] = {{'-', 'B', 'T'}, {'=', 'B', 'T'}, {'[', 'A', 'R'},
                                 {']', 'S', 'K'}, {';', 'K', 'N'}, {'\\', 'C', 'L'}};

constexpr bool keyedAsItself(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '?' || c == '/' || c == ' ';
}

}  // namespace

std::string winKeyerBytes(char character) {
    // Upper-casing first lets lower-case letters pass keyedAsItself.
    const char upper = upperAscii(character);
    if (keyedAsItself(upper)) return std::string(1, upper);
    for (const Prosign& p : kProsigns)
        if (p.character == upper) return {kWinKeyerMergeLetters, p.first, p.second};
    return {};
}

}  // namespace topband
