#pragma once
// Code practice without its window: the practice characters, random five-letter groups and
// the rules of the fields that ask for them, the cleaning of text pasted or typed for sending,
// and the sending itself, one character at a time through the CW buffer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cw/keying_control.h"
#include "platform/clock.h"

namespace topband {

// The practice characters by index: letters 1-26, digits 27-36, ". , ? / -" 37-41; 0 and
// 42-45 are empty.
inline constexpr std::array<std::string_view, 46> kPracticeTable = {
    "",  "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", ",", "?", "/", "-", "",  "",  "",  ""};

enum class PracticeInclude { LettersOnly, All };
// How many table entries, from index 1 on, the groups draw from.
inline constexpr int practiceChoices(PracticeInclude include) {
    return include == PracticeInclude::LettersOnly ? 26 : 41;
}

// A group field: the default that replaces a text that is not a number, and the largest
// value taken, so that no typed figure can make the generation run for ever.
struct GroupField {
    int fallback;
    int largest;
};
inline constexpr GroupField kGroupCountField{10, 1000};
inline constexpr GroupField kGroupLengthField{5, 20};

// The text to send holds at most the largest generation, some three hours of Morse at 20 WPM:
// each character sent redraws the whole text, so a larger one would slow the window down.
inline constexpr std::size_t kMaxPracticeTextLength = static_cast<std::size_t>(kGroupCountField.largest) *
                                                      static_cast<std::size_t>(kGroupLengthField.largest + 1);
// The text sent keeps its last characters, a quarter of an hour of Morse at 20 WPM; each added
// character lays out the whole box again.
inline constexpr std::size_t kMaxSentTextLength = 2000;
// Characters typed into the keyboard box may run this far ahead of the keying; a held-down
// key must not queue an hour of Morse.
inline constexpr std::size_t kMaxKeyboardTypeAhead = 500;

// The value a group field stands for: when the text reads as a number, its whole part brought
// into 1..largest; otherwise the field's fallback.
int groupFieldValue(std::string_view text, const GroupField& field);

// Draws uniformly from [0, 1).
using UniformSource = std::function<double()>;
// A uniform source from a seed; the window seeds it from the clock at every generation.
UniformSource seededUniformSource(std::uint64_t seed);
// A seed that differs from one generation to the next: the monotonic clock and the date.
std::uint64_t clockSeed(const Clock& clock);

// `groups` groups of `length` practice characters, each group followed by a blank; a draw r
// picks table entry floor(n * r) + 1 of the n characters `include` allows.
std::string randomGroups(int groups, int length, PracticeInclude include, const UniformSource& uniform);

// Text as the practice box holds it: letters in capitals, a line end (CR, LF or CR LF) or a tab
// one blank, every other control character and anything outside ASCII dropped, and no longer
// than kMaxPracticeTextLength.
std::string cleanPracticeText(std::string_view text);

// Sends the practice text: before each character it reads the text again, so edits made while
// sending take effect. It hands the keying one character ahead, the next once the last has been
// begun, so that the gaps are timed by the keying thread. The window is told of a character as
// it is handed over, so that what it shows as sent keeps the keying order when keys typed
// meanwhile are keyed after it.
class PracticeSender {
public:
    // What the sending needs of the window around it.
    class Window {
    public:
        virtual const std::string& textToSend() const = 0;
        // `character`, the `position`th of the text (1-based), is about to be keyed.
        virtual void sendingCharacter(char character, std::size_t position) = 0;
        // Lets the operator's clicks and keys run, waiting for the next of them or of the
        // keying's events.
        virtual void processEvents() = 0;

    protected:
        virtual ~Window() = default;
    };

    explicit PracticeSender(KeyingControl& keying) : keying_(keying) {}

    // Sends the window's text to its end or until stopped. Refused (false) while a sending runs:
    // a second Send would start the text again inside the first, and text typed into the
    // keyboard box and still being drained would be overwritten character by character.
    bool send(Window& window);
    // Ends the sending after the character being keyed, and drops what waits in the buffer.
    void stop();
    bool sending() const { return sending_; }

private:
    KeyingControl& keying_;
    bool sending_ = false;
    bool stopped_ = false;
};

}  // namespace topband
