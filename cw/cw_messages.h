#pragma once
// The function-key messages: which message a key sends and the wildcards filled into it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "window/key_codes.h"

namespace topband {

constexpr bool isFunctionKey(int keyCode) { return keyCode >= kKeyF1 && keyCode <= kKeyF12; }
// The code a pressed function key sends its message with.
constexpr int messageKeyCode(int keyCode) { return keyCode == kKeyF10 ? kKeyF10Message : keyCode; }

// The message of a key code, as an index into the eleven messages (F1 to F9, F10, F11);
// nothing for F12, an unchanged F10 and every other code.
std::optional<std::size_t> messageSlotOfKey(int keyCode);

// The report "*" stands for: "5NN" for "599" or no report, else the report without the
// blanks around it.
std::string reportForMessage(std::string_view reportSent);

struct MessageWildcards {
    std::string_view call;    // "$"
    std::string_view number;  // "#"
    std::string_view report;  // "*", as the report field holds it
};

// The message with each "$", "#" and "*" replaced by the call, the number (both without the
// blanks around them) and reportForMessage of the report. One pass over the stored message:
// text put in is never scanned again, so a call holding a wildcard is sent as it stands.
std::string fillWildcards(std::string_view message, const MessageWildcards& values);

// The characters a message may hold: printable ASCII but the double quote, which CW.txt
// cannot store; lower-case letters become capitals. 0 drops the character.
char16_t messageCharacter(char16_t c);

// Keys typed into a message field: a lower-case letter becomes its capital, every other key passes.
void UpperCaseKey(int& keyAscii);

}  // namespace topband
