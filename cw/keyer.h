#pragma once
// The Morse keying engine: the element table, the unit length, and the keying thread that
// times the elements of one character at a time on a 64-bit monotonic clock. The window
// hands over one character and processes events while it waits, so a stop, a speed change or
// a new message takes effect at the next character boundary.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "cw/element_clock.h"
#include "platform/key_line.h"

namespace topband {

inline constexpr double kMinWpm = 1;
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

// One unit in nanoseconds: 1200 / WPM ms; a speed below kMinWpm (or not a number) is kMinWpm.
std::int64_t unitNanoseconds(double wpm);

struct KeyTiming {
    double wpm = 13;
    WaitMethod method = WaitMethod::Timer;
    // Delay-loop iterations that take 60 ms (one unit at 20 WPM). 0 means not calibrated: the
    // Loop method then times by the clock, as Timer does, rather than key at full speed.
    double loopOffset = 0;
};

// Keys the bits of one character on `line` (nullptr: the character takes its time with no
// output, as for port "0"), each bit one unit after the last, measured from the character's
// start so that no error adds up; an edge more than a tenth of a unit late (the thread was held
// up) shifts the rest of the character rather than shorten what follows. The Sleep method's
// unit is whole milliseconds (halves to even).
// The line is written only when its level changes and ends key-up; the first failing write
// stops the character (key-up is still tried) and is returned.
IoResult keyCharacter(std::string_view bits, const KeyTiming& timing, KeyLine* line, ElementClock& clock);

// The keying thread. start() hands over one character and returns at once; wait() or done()
// tell when it has been keyed. The thread asks for the lowest real-time priority and keys at
// normal priority when that is not allowed.
class Keyer {
public:
    // `onDone`, when given, runs on the keying thread each time a character is done, after done()
    // has become true: a window can wake its event loop with it rather than poll done().
    explicit Keyer(ElementClock& clock, std::function<void()> onDone = {});
    // Abandons a character being keyed at its next bit, with the line up, and ends the thread.
    // The line of that character must still be valid.
    ~Keyer();
    Keyer(const Keyer&) = delete;
    Keyer& operator=(const Keyer&) = delete;

    // Meant to be called when done(); otherwise it first waits for the character being keyed.
    // `line` must stay valid until the character is done.
    void start(std::string bits, KeyTiming timing, KeyLine* line);
    bool done() const;
    // Blocks until the character is keyed; the result of keyCharacter.
    IoResult wait();

private:
    void run();

    ElementClock& clock_;
    const std::function<void()> onDone_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string bits_;
    KeyTiming timing_;
    KeyLine* line_ = nullptr;
    bool pending_ = false;               // a character handed over and not yet keyed
    std::atomic<bool> stopping_{false};  // read between the bits of a character
    IoResult result_;
    std::thread thread_;  // last: started once the members above exist
};

}  // namespace topband
