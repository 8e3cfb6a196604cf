#pragma once
// The rules of the WinKeyer window's fields, apart from the widgets: what a field becomes when
// the operator leaves it, and whether its value goes to the keyer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace topband {

// The setting fields hold up to three digits.
inline constexpr int kWinKeyFieldLength = 3;

struct WinKeyFieldRule {
    const char* fallback;  // what a text that is no whole number becomes
    int low;               // the values sent, both ends included
    int high;
};

inline constexpr WinKeyFieldRule kWinKeySpeedRule{"18", 0, 99};
inline constexpr WinKeyFieldRule kWinKeyWeightRule{"50", 0, 99};
inline constexpr WinKeyFieldRule kWinKeyRatioRule{"50", 32, 67};
// Lead-in and tail are sent together whenever both are whole numbers.
inline constexpr WinKeyFieldRule kWinKeyLeadTailRule{"0", 0, 999};

// The field's value when it is a whole number within the rule's range.
std::optional<int> winKeyFieldValue(std::string_view text, const WinKeyFieldRule& rule);

struct LeftWinKeyField {
    std::string text;         // what the field shows afterwards
    std::optional<int> sent;  // the value to send; nothing when it is out of range
};

// Leaving a setting field: a text that is no whole number becomes the rule's fallback (and
// that is sent); a number outside the range stays in the field and is not sent.
LeftWinKeyField leaveWinKeyField(std::string_view text, const WinKeyFieldRule& rule);

struct LeftWinKeyPort {
    std::string text;
    std::uint8_t port;  // 0 when the number does not fit in a byte
};
LeftWinKeyPort leaveWinKeyPort(std::string_view text);

// The key filter of the number fields: Backspace and the digits pass, every other key is 0.
int winKeyDigitKey(int keyAscii);
// The same for text arriving otherwise (pasted): the digit, or 0 to drop it.
char16_t winKeyDigit(char16_t c);

// The CW window's speed goes to an open keyer only from 5 to 99 WPM.
std::optional<int> keyerSpeedOf(std::string_view cwSpeedText);

}  // namespace topband
