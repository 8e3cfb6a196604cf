/*
 * Parses the WinKeyer window's number fields and decides what each becomes when left. wholeNumber
 * bounds the parse, winKeyFieldValue adds each rule's range, and the leave functions pair the text
 * to show with the value to send, if any.
 */
#include "cw/winkey_fields.h"

#include "core/number_text.h"
#include "window/key_codes.h"

namespace topband {
namespace {

// Large enough for any text the fields or the settings file hold; beyond it a text is no number.
constexpr std::int64_t kLargestFieldNumber = 999'999'999;

std::optional<int> wholeNumber(std::string_view text) {
    const auto value = parseInteger(text, -kLargestFieldNumber, kLargestFieldNumber);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

std::optional<int> winKeyFieldValue(std::string_view text, const WinKeyFieldRule& rule) {
    const auto value = wholeNumber(text);
    if (!value || *value < rule.low || *value > rule.high) return std::nullopt;
    return value;
}

LeftWinKeyField leaveWinKeyField(std::string_view text, const WinKeyFieldRule& rule) {
    // A non-number is replaced by the fallback, which is itself checked against the range. With
    // the speed rule, "abc" becomes "18" and 18 is sent.
    if (!wholeNumber(text)) return {rule.fallback, winKeyFieldValue(rule.fallback, rule)};
    return {std::string(text), winKeyFieldValue(text, rule)};
}

LeftWinKeyPort leaveWinKeyPort(std::string_view text) {
    const auto value = wholeNumber(text);
    if (!value) return {"0", 0};
    // A number outside 0 to 255, such as 300, stays shown as typed but gives port 0.
    return {std::string(text), *value >= 0 && *value <= 255 ? static_cast<std::uint8_t>(*value) : std::uint8_t{0}};
}

int winKeyDigitKey(int keyAscii) { return passesFieldRule(keyAscii) || isDigitKey(keyAscii) ? keyAscii : kNoKey; }

char16_t winKeyDigit(char16_t c) { return c >= u'0' && c <= u'9' ? c : char16_t{0}; }

std::optional<int> keyerSpeedOf(std::string_view cwSpeedText) { return winKeyFieldValue(cwSpeedText, {"", 5, 99}); }

}  // namespace topband
