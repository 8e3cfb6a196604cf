#pragma once
// One Morse alphabet for both ways of keying: what a WinKeyer is sent for a character of the
// keying buffer, so that it keys exactly what the program's own engine (elementBits) keys.
// The keyer's own punctuation differs from the engine's ("-" is its hyphen, ";" its semicolon),
// so the engine's prosigns go as the keyer's merge-letters command and anything the engine does
// not key is not sent at all.
#include <string>

namespace topband {

// The keyer's buffered command that keys two letters run together as one character.
inline constexpr char kWinKeyerMergeLetters = 0x1B;

// The bytes for one character: letters upper-cased, digits, ". , ? /" and the space as
// themselves; "-" and "=" as B and T merged, "[" as AR, "]" as SK, ";" as KN, "\" as CL (three
// bytes each, written together); empty for every character the engine does not key ("!", the
// marker that logs the contact, included).
std::string winKeyerBytes(char character);

}  // namespace topband
