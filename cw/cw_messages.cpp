/*
 * Maps function keys to the eleven message slots and builds the text a message is sent as,
 * replacing the wildcards in a single pass. messageCharacter and UpperCaseKey are the key filters
 * for message fields, and both capitalise through capitalKey.
 */
#include "cw/cw_messages.h"

#include "core/number_text.h"
#include "window/key_codes.h"

namespace topband {

std::optional<std::size_t> messageSlotOfKey(int keyCode) {
    // Slots 0 to 8 are the distance from F1, which counts on F1 to F9 having consecutive codes.
    if (keyCode >= kKeyF1 && keyCode <= kKeyF9) return static_cast<std::size_t>(keyCode - kKeyF1);
    if (keyCode == kKeyF10Message) return 9;
    if (keyCode == kKeyF11) return 10;
    return std::nullopt;
}

std::string reportForMessage(std::string_view reportSent) {
    const std::string_view report = trimBlanks(reportSent);
    // A report such as " 599 " is trimmed first, so it still becomes "5NN".
    return report.empty() || report == "599" ? "5NN" : std::string(report);
}

std::string fillWildcards(std::string_view message, const MessageWildcards& values) {
    const std::string_view call = trimBlanks(values.call);
    const std::string_view number = trimBlanks(values.number);
    const std::string report = reportForMessage(values.report);
    std::string filled;
    // The filled text is usually about the message's length, so that much is reserved up front.
    filled.reserve(message.size());
    for (const char c : message) {
        switch (c) {
            case '$': filled += call; break;
            case '#': filled += number; break;
            case '*': filled += report; break;
            default: filled += c;
        }
    }
    return filled;
}

char16_t messageCharacter(char16_t c) {
    if (c < kBlank || c > u'~' || c == kQuote) return 0;
    return static_cast<char16_t>(capitalKey(c));
}

void UpperCaseKey(int& keyAscii) { keyAscii = capitalKey(keyAscii); }

}  // namespace topband
