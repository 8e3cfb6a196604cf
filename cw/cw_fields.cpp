/*
 * Holds the CW window's field rules as functions on text that share no state. The key filters keep
 * or drop a typed character. The conversions decide what a field becomes when it is left, stepped
 * by a button, or read for keying. Every conversion starts from fieldNumber, so any text
 * parseNumber rejects is handled the same way everywhere. Every rounding goes through
 * roundedHalfEven.
 */
#include "cw/cw_fields.h"

#include <algorithm>
#include <cmath>

#include "core/number_text.h"
#include "window/key_codes.h"

namespace topband {
namespace {

// Rounds to a whole number, halves to even, as every rounding of these fields does.
double roundedHalfEven(double value) { return std::nearbyint(value); }

}  // namespace

char16_t portOrSpeedCharacter(char16_t c) { return c >= u'0' && c <= u':' ? c : 0; }

char16_t wordSpaceCharacter(char16_t c) { return c >= u'-' && c <= u':' ? c : 0; }

char16_t decimalCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.' ? c : 0; }

// A key that passesFieldRule accepts comes back unchanged before any filtering. A key outside 1 to
// 0x7F becomes kNoKey without calling `character`, so the filter only ever sees ASCII.
int fieldKeyOf(char16_t (*character)(char16_t), int keyAscii) {
    if (passesFieldRule(keyAscii)) return keyAscii;
    if (keyAscii <= 0 || keyAscii > 0x7F) return kNoKey;
    return character(static_cast<char16_t>(keyAscii));
}

std::optional<double> fieldNumber(std::string_view text) { return parseNumber(text); }

// A text that parses is kept exactly as typed, not reformatted.
std::string numberOrZero(std::string_view text) { return fieldNumber(text) ? std::string(text) : "0"; }

std::string speedAfterEditing(std::string_view text) {
    const auto wpm = fieldNumber(text);
    if (!wpm || *wpm < kMinWpm) return formatNumber(kMinWpm);
    if (*wpm > kMaxWpm) return formatNumber(kMaxWpm);
    return std::string(text);
}

std::optional<std::string> steppedSpeed(std::string_view text, int step) {
    const auto wpm = fieldNumber(text);
    if (!wpm) return std::nullopt;
    return formatNumber(std::clamp(*wpm + step, kMinWpm, kMaxWpm));
}

double keyingWpm(std::string_view speedText) {
    return std::clamp(fieldNumber(speedText).value_or(kMinWpm), kMinWpm, kMaxWpm);
}

// A text that is not a number yet, such as a lone "-" typed before a negative value, is left alone
// so typing can go on. "-9" becomes "-8".
std::string wordSpaceWhileTyping(std::string_view text) {
    const auto units = fieldNumber(text);
    if (units && *units < kMinWordSpace) return formatInteger(kMinWordSpace);
    if (units && *units > kMaxWordSpace) return formatInteger(kMaxWordSpace);
    return std::string(text);
}

std::string steppedWordSpace(std::string_view text, int step) {
    const auto units = fieldNumber(text);
    if (!units) return "0";
    // The stepped value goes through the typing clamp: "-8" with step -1 gives "-9", which then
    // becomes "-8".
    return wordSpaceWhileTyping(formatNumber(*units + step));
}

int wordSpaceUnits(std::string_view text) {
    const auto units = fieldNumber(text);
    if (!units) return 0;
    // Worked cases: "2.5" rounds to 2, "3.5" rounds to 4, and "-12" is held at -8.
    return static_cast<int>(std::clamp(roundedHalfEven(*units), double{kMinWordSpace}, double{kMaxWordSpace}));
}

RepeatPause repeatPauseAfterEditing(std::string_view text) {
    const auto seconds = fieldNumber(text);
    // "60" is refused because the pause must stay below a minute. "1.5" keeps its text and gives
    // 1500 ms. "0.0005" keeps its text, but its 0.5 ms rounds to 0, so the message does not
    // repeat.
    if (!seconds || *seconds < 0 || *seconds >= kMaxRepeatPauseSeconds) return {"0", 0};
    return {std::string(text), static_cast<int>(roundedHalfEven(*seconds * 1000))};
}

std::optional<std::string> steppedLoopOffset(std::string_view text, double factor) {
    const auto loops = fieldNumber(text);
    if (!loops) return std::nullopt;
    // With kLoopFasterFactor, "5" gives 4.5, which rounds to "4". "0" stays 0 under either factor.
    return formatNumber(roundedHalfEven(*loops * factor));
}

int portNumber(std::string_view text) {
    const auto number = fieldNumber(text);
    // A fractional port rounds: "3.5" gives 4.
    if (!number || *number < 1 || *number > 999) return 0;
    return static_cast<int>(roundedHalfEven(*number));
}

const char* waitMethodName(WaitMethod method) {
    switch (method) {
        case WaitMethod::Timer: return "Timer";
        case WaitMethod::Loop: return "Loop";
        case WaitMethod::Sleep: return "Sleep";
    }
    // Reached only for a value outside the three enumerators.
    return "Timer";
}

std::optional<WaitMethod> waitMethodNamed(std::string_view name) {
    // The comparison is exact and case-sensitive against the captions waitMethodName gives.
    for (const WaitMethod method : {WaitMethod::Timer, WaitMethod::Loop, WaitMethod::Sleep})
        if (name == waitMethodName(method)) return method;
    return std::nullopt;
}

}  // namespace topband
