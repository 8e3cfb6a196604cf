#pragma once
// A WinKeyer on the far end of a pseudo-terminal, written from the keyer's published protocol
// (tests/fixtures/winkeyer/winkeyer.md): it answers the echo test and the host open, records
// every command, queues the characters and merged letters and keys them at the set speed, and
// reports each change of its status as a real keyer does (BUSY while sending, XOFF above two
// thirds full, counted in bytes as its buffer holds them).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace topband::testing {

struct WinKeyerEmulatorOptions {
    std::uint8_t version = 23;  // a WinKeyer 2
    bool answerEcho = true;
    bool answerOpen = true;
    // Sends a speed-pot byte and a status byte ahead of each echo and version reply.
    bool strayBytesBeforeReplies = false;
    std::size_t bufferCapacity = 128;
    // Keys this many times faster than the set speed, so that tests need not wait for the Morse.
    double speedup = 1.0;
};

class WinKeyerEmulator {
public:
    explicit WinKeyerEmulator(WinKeyerEmulatorOptions options = {});
    ~WinKeyerEmulator();
    WinKeyerEmulator(const WinKeyerEmulator&) = delete;
    WinKeyerEmulator& operator=(const WinKeyerEmulator&) = delete;

    // The pty the program opens as the keyer's serial port.
    const std::string& device() const { return device_; }

    // Every complete command received, its bytes as sent ("\x02\x12" for 18 WPM; one text
    // character is a command of its own).
    std::vector<std::string> commands() const;
    // What has been keyed, in order; a merged pair of letters shows as "<AR>".
    std::string keyed() const;
    // Characters (or merged pairs) that arrived while the buffer had no room for them and were lost.
    int overruns() const;
    bool hostOpen() const;
    int speed() const;

    // From now on reads and records, but answers nothing and keys nothing.
    void stopAnswering();
    // The device goes away, as when the USB cable is pulled.
    void vanish();
    // An unsolicited speed-pot byte, as when the knob is turned.
    void turnSpeedPot(int wpmAboveMinimum);

    // Waits, up to a generous limit, until `condition` holds; tells whether it did.
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    void run();
    void take(unsigned char byte);
    void act(const std::string& command);
    void keyDue(std::chrono::steady_clock::time_point now);
    void reportStatus();
    void reply(unsigned char byte);
    std::chrono::nanoseconds characterTime() const;

    const WinKeyerEmulatorOptions options_;
    int master_ = -1;
    int slave_ = -1;  // held open so that the pty lives before and after the program opens it
    int wake_[2] = {-1, -1};
    std::string device_;

    struct Queued {
        std::string keyed;  // as keyed() shows it
        std::size_t bytes;  // of the keyer's buffer it takes: a merged pair three
    };

    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::string pending_;        // a command still missing bytes
    std::deque<Queued> buffer_;  // queued for keying
    std::size_t bufferBytes_ = 0;
    std::string current_;  // being keyed
    std::chrono::steady_clock::time_point currentEnds_{};
    std::string keyed_;
    int overruns_ = 0;
    bool hostOpen_ = false;
    bool answering_ = true;
    int speed_ = 0;  // 0: the knob's speed
    unsigned char lastStatus_ = 0xC0;
    std::thread thread_;
};

}  // namespace topband::testing
