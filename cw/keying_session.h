#pragma once
// The keying session: what is sent while the program runs. It owns the text still to be keyed
// (its wildcards already filled), the calling loop and its pause, the speed and word space, the
// interface and its ports, and the markers inside a message ("!" logs the contact when the
// keying reaches it). A keying thread takes the characters from the queue itself, so every
// element and every gap is timed on that thread against absolute deadlines; the windows, the
// main window's keys and `topband key` only hand it text and settings. What the thread does is
// told as events on the thread; the window side posts them to its own.
//
// Everything a caller changes (a new message, Esc, the speed, the port) takes effect at the
// next character boundary; only a second Esc within one character cuts that character short.
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "cw/cw_state.h"
#include "cw/key_output.h"
#include "cw/keyer.h"

namespace topband {

// What keys the transmitter. Rts and Dtr key a line of `serialDevice` (empty: the characters
// take their time and key nothing, as port 0 does); Printer keys the parallel port at
// `parallelAddress`; WinKey hands the characters to the WinKeyer's feed; None sends nothing.
struct KeyInterface {
    CwInterfaceKind kind = CwInterfaceKind::None;
    std::string serialDevice;
    int parallelAddress = 0;
    friend bool operator==(const KeyInterface&, const KeyInterface&) = default;
};

struct KeyingSettings {
    KeyTiming timing;
    int wordSpace = 0;  // units added to (or taken from) a word space
};

struct KeyingEvent {
    enum class Kind {
        CharacterStarted,  // `character` goes on the air
        CharacterEnded,    // and is done, the line up
        Marker,            // a "!" was reached
        Idle,              // nothing waits, no loop is pending
        PortFailed,        // the port could not be opened: nothing of the message is keyed
        KeyingFailed,      // a line write failed: the rest of the message is dropped
        RealTimeRefused,   // the thread keys at normal priority (told once, as keying begins)
        KeyerFeed,         // the loop's text waits again for the WinKeyer's feed
    };
    Kind kind = Kind::Idle;
    char character = 0;
    std::string waiting;  // CharacterStarted: what still waits behind it
    std::string error;    // PortFailed, KeyingFailed
};

// A mutex whose holder inherits the priority of a thread waiting for it: the keying thread runs
// at real-time priority and takes the session's lock at every character boundary, and a window
// thread preempted while holding it must not hold the keying up.
class PriorityInheritingMutex {
public:
    PriorityInheritingMutex();
    ~PriorityInheritingMutex();
    PriorityInheritingMutex(const PriorityInheritingMutex&) = delete;
    PriorityInheritingMutex& operator=(const PriorityInheritingMutex&) = delete;
    void lock();
    void unlock();
    bool try_lock();

private:
    pthread_mutex_t mutex_;
};

class KeyingSession {
public:
    // `onEvent` runs on the keying thread; it must not call back into the session's waits.
    KeyingSession(KeyPorts& ports, ElementClock& clock, std::function<void(const KeyingEvent&)> onEvent);
    // Abandons a character being keyed, releases the line and closes the ports.
    ~KeyingSession();
    KeyingSession(const KeyingSession&) = delete;
    KeyingSession& operator=(const KeyingSession&) = delete;

    // The interface and port, opened by the keying thread before the next character; a port of
    // the same device stays open.
    void useInterface(KeyInterface keyInterface);
    // The WinKeyer is to open a port this session may hold: cuts a character on the air short,
    // keeps what waits for the keyer's feed, and returns once every port is closed.
    void letGoOfPorts();
    void useSettings(const KeyingSettings& settings);
    KeyingSettings settings() const;

    // A new message: it replaces the text still to be sent and ends a loop. `through`, when
    // given, is the interface it goes out on, taken with the text at once: a port that cannot
    // be opened is then told once for the message.
    void send(std::string_view text, const std::optional<KeyInterface>& through = std::nullopt);
    // The calling loop: `text` is sent now, and again each time it has been keyed and
    // `pauseMs` has passed with nothing else sent.
    void sendRepeating(std::string_view text, std::int64_t pauseMs,
                       const std::optional<KeyInterface>& through = std::nullopt);
    // Typed text, keyed after what waits.
    void append(std::string_view text, const std::optional<KeyInterface>& through = std::nullopt);
    // Backspace: takes back the last character not yet begun; false when none waits.
    bool takeBackLast();
    // Esc: drops what waits and the loop; the character on the air ends normally. A second Esc
    // while that character is keyed cuts it short with the line released at once.
    void stop();
    // Any other key ends a calling loop, with what waits of it.
    void endLoop();

    bool looping() const;
    // A character on the air, one waiting, or a loop's pause running.
    bool sending() const;
    std::string waitingText() const;

    // The WinKeyer's feed: the next character to hand the keyer (markers are skipped; the
    // contact was logged as the message was handed over).
    std::optional<char> takeForKeyer();

    // For a caller without an event loop: waits until nothing is sent and a new interface has
    // been opened, at most `timeoutMs`; true when idle.
    bool waitUntilIdle(std::int64_t timeoutMs);
    // Ends everything now, as a second Esc does: the line released, nothing left to send.
    void abandon();

private:
    void run();
    // With the lock held: `through` becomes the interface when it is another one.
    void takeInterface(const std::optional<KeyInterface>& through);
    // With the lock held; false when the port could not be opened (the message is dropped).
    bool openInterface(std::unique_lock<PriorityInheritingMutex>& lock);
    // With the lock held: the loop's text again once its pause has passed; false when the pause
    // was cut short.
    bool waitForTheLoop(std::unique_lock<PriorityInheritingMutex>& lock);
    void dropEverything();
    // Tells the listener with the lock let go meanwhile; the session is not idle until it has.
    void tell(std::unique_lock<PriorityInheritingMutex>& lock, KeyingEvent::Kind kind, char character = 0,
              std::string waiting = {}, std::string error = {});

    ElementClock& clock_;
    const std::function<void(const KeyingEvent&)> onEvent_;
    KeyOutput output_;  // used on the keying thread only

    mutable PriorityInheritingMutex mutex_;
    std::condition_variable_any changed_;
    std::string waiting_;
    KeyInterface interface_;
    bool interfaceChanged_ = false;
    bool opening_ = false;
    KeyingSettings settings_;
    std::string loopText_;
    std::int64_t loopPauseNs_ = 0;
    bool onAir_ = false;         // a character is being keyed
    bool stoppedOnAir_ = false;  // one Esc came during that character
    bool pausing_ = false;       // the loop's pause runs
    bool idleTold_ = true;
    int telling_ = 0;  // events being handed to the listener
    bool ending_ = false;
    std::atomic<bool> cutShort_{false};  // the character on the air, or the pause, ends now
    std::thread thread_;                 // last: started once the members above exist
};

}  // namespace topband
