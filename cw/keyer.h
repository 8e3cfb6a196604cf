#pragma once
// The Morse keying engine: the element table, the unit length, and the keying of one character
// against absolute deadlines of a 64-bit monotonic clock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cw/element_clock.h"
#include "platform/key_line.h"

namespace topband {

// The speeds keyed, the WinKeyer's range: a slower unit would hold the line down for seconds.
inline constexpr double kMinWpm = 5;
inline constexpr double kMaxWpm = 99;
// Word-space units beyond this are not a word space; longer values are keyed as this.
inline constexpr int kMaxWordSpace = 99;
// Far more delay-loop iterations per 60 ms than any machine counts; a larger offset (a typing
// slip in the loop field) is taken as this, so that no character can last for hours.
inline constexpr double kMaxLoopOffset = 1e9;

// The unit bits of a character: "1" key down for a unit, "0" key up; every character ends
// with "00" after its last element (3 units of gap). Lower case keys as upper case; a space is
// 8 units of silence, changed by `wordSpace` units (at most kMaxWordSpace more, never below
// nothing); a character not in the table, "!" included, is empty.
std::string elementBits(char character, int wordSpace);

// One unit in nanoseconds: 1200 / WPM ms; the speed is brought within kMinWpm and kMaxWpm (not a
// number is kMinWpm).
std::int64_t unitNanoseconds(double wpm);

struct KeyTiming {
    double wpm = 13;
    WaitMethod method = WaitMethod::Timer;
    // Delay-loop iterations that take 60 ms (one unit at 20 WPM). 0 means not calibrated: the
    // Loop method then times by the clock, as Timer does, rather than key at full speed.
    double loopOffset = 0;
};

struct KeyedCharacter {
    IoResult result;
    // When the character's last unit ended: the next character, handed over in time, starts here.
    std::int64_t endNs = 0;
};

// Keys the bits of one character on `line` (nullptr: the character takes its time with no
// output, as for port "0"), bit i at `startNs` + i units, so that no error adds up from one
// character to the next; an edge more than a tenth of a unit late (the thread was held up)
// shifts the rest of the character rather than shorten what follows. The Sleep method's unit is
// whole milliseconds (halves to even).
// The line is written only when its level changes and ends key-up; the first failing write
// stops the character (key-up is still tried) and is returned. `abandon` ends the character at
// once, the line released. `afterFirstEdge`, when given, runs once the character's first level is
// on the line, or its write failed (at its start when there is no line): what the thread does
// besides keying waits until the edge it would otherwise delay has gone out.
KeyedCharacter keyCharacter(std::string_view bits, const KeyTiming& timing, KeyLine* line, ElementClock& clock,
                            std::int64_t startNs, const std::atomic<bool>& abandon,
                            const std::function<void()>& afterFirstEdge = {});

}  // namespace topband
