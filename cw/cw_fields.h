#pragma once
// The rules of the CW window's fields, apart from the widgets: which keys each field takes and
// what its text becomes when the operator leaves it or steps it with a button.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cw/keyer.h"

namespace topband {

inline constexpr int kMinWordSpace = -8;
inline constexpr double kLoopFasterFactor = 0.9;
inline constexpr double kLoopSlowerFactor = 1.111111111111;
inline constexpr double kMaxRepeatPauseSeconds = 60;  // the pause stays below a minute

// The port and speed fields: digits and ":" (Backspace passes the key filters too).
char16_t portOrSpeedCharacter(char16_t c);
// The word-space field: "-", ".", "/", the digits and ":".
char16_t wordSpaceCharacter(char16_t c);
// The repeat pause and loop delay fields: the digits and ".".
char16_t decimalCharacter(char16_t c);
// A typed key as `character` keeps it: Backspace passes, a dropped character becomes 0.
int fieldKeyOf(char16_t (*character)(char16_t), int keyAscii);

// The value of a field that holds a number; nothing for any other text.
std::optional<double> fieldNumber(std::string_view text);

// Leaving the port or word-space field: a text that is not a number becomes "0".
std::string numberOrZero(std::string_view text);
// Leaving the speed field: below kMinWpm, or not a number, it becomes kMinWpm; above kMaxWpm,
// kMaxWpm.
std::string speedAfterEditing(std::string_view text);
// Faster / Slower: the speed one WPM up or down, within kMinWpm and kMaxWpm; nothing when the
// field holds no number.
std::optional<std::string> steppedSpeed(std::string_view text, int step);
// The speed keyed: the field's number, within kMinWpm and kMaxWpm.
double keyingWpm(std::string_view speedText);

// The word-space field as typed: a number below -8 becomes "-8", one above kMaxWordSpace becomes that.
std::string wordSpaceWhileTyping(std::string_view text);
// Less / More: one unit less or more; a text that is not a number becomes "0".
std::string steppedWordSpace(std::string_view text, int step);
// The units a word space gains or loses: the field's number rounded (halves to even), within
// -8 and kMaxWordSpace; 0 for any other text.
int wordSpaceUnits(std::string_view text);

struct RepeatPause {
    std::string text;    // what the field then shows
    int intervalMs = 0;  // 0: the message does not repeat
};
// Leaving the repeat-pause field: seconds from 0 to below a minute, in whole milliseconds
// (halves to even); any other text becomes "0" and no repeat.
RepeatPause repeatPauseAfterEditing(std::string_view text);

// Loop delay F / S: the loop count times `factor`, rounded (halves to even); nothing when the
// field holds no number.
std::optional<std::string> steppedLoopOffset(std::string_view text, double factor);

// The port number in the port field, 0 for none.
int portNumber(std::string_view text);

// The timing option's caption as the settings store keeps it, and back; nothing for another text.
const char* waitMethodName(WaitMethod method);
std::optional<WaitMethod> waitMethodNamed(std::string_view name);

}  // namespace topband
