#pragma once
// A WinKeyer: an external keyer on a serial port that times and keys the Morse itself. The
// program hands it characters and settings and reads its status. The calls keep the names and
// result codes the keyer's setup window is written against; SerialWinKeyer speaks the keyer's
// serial protocol (1200 baud, 8N2, DTR high and RTS low).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace topband {

// Result codes of wk_open.
enum WinKeyResult : int {
    kWkSuccess = 0,
    kWkNoEchoResponse = 1,
    kWkEchoMismatch = 2,
    kWkNoOpenResponse = 3,
    kWkComOpenFailed = 4,
    kWkGetComStFailed = 5,
    kWkSetComStFailed = 6,
    kWkAlreadyOpen = 8,
    kWkNotOpen = 9,
};

// What wk_getstatus returns: 0 idle, above 0 sending, kWkStatusFull or more: feed no more.
inline constexpr int kWkStatusIdle = 0;
inline constexpr int kWkStatusBusy = 1;
inline constexpr int kWkStatusFull = 5;

// The ranges the keyer accepts. Values outside are clamped to the nearest valid one before they
// are sent (a speed of 0 would hand the speed to the keyer's knob).
inline constexpr int kWkMinWpm = 5;
inline constexpr int kWkMaxWpm = 99;
inline constexpr int kWkMinWeight = 10;
inline constexpr int kWkMaxWeight = 90;
inline constexpr int kWkMinRatio = 33;
inline constexpr int kWkMaxRatio = 66;
inline constexpr int kWkMaxLeadTail = 250;  // in 10 ms steps

class WinKeyer {
public:
    virtual ~WinKeyer() = default;

    // Opens the keyer on `device` (the serial port the port number maps to): echo test, then host
    // open. Sets `version` to the keyer's version, or 0 when no keyer answered (a reply of 0 is
    // no version and fails as kWkNoOpenResponse); the port is closed again on failure. kWkAlreadyOpen
    // leaves `version` untouched and sends nothing. Waits at most about two seconds.
    virtual int wk_open(std::uint8_t& version, const std::string& device) = 0;
    // Clears the keyer's buffer (it stops sending), returns it to standalone operation and
    // closes the port; nothing when not open.
    virtual void wk_close() = 0;
    // Queues text already in the keyer's own terms: bytes 0x20 to 0x5A, which it keys as its own
    // characters, and merged letters (0x1B and two capitals), all written at once so that no
    // other command falls inside a merge. Text holding anything else (a control byte would be a
    // command) is refused whole. Ignored when the keyer is not open.
    virtual void sendText(const std::string& text) = 0;
    virtual void wk_clearbuf() = 0;
    virtual void wk_backspace() = 0;
    // Never waits for the keyer: the last status it reported, kept by the reader. 0 when the
    // keyer is not open or has been lost (see lostReason).
    virtual int wk_getstatus() = 0;
    virtual void wk_wpm(int wpm) = 0;
    virtual void wk_weight(int weight) = 0;
    virtual void wk_ditdah_ratio(int ratio) = 0;
    virtual void wk_ptt_leadtail(int leadIn, int tail) = 0;
    virtual void wk_pincfg(int pinConfig) = 0;
    virtual void wk_setmode(int mode) = 0;

    virtual bool isOpen() const = 0;
    // Why an open keyer was lost (it stopped answering status requests, the device went away or
    // a write failed): the port has been closed then. Empty while nothing went wrong; cleared by
    // the next wk_open.
    virtual std::string lostReason() const = 0;
};

struct WinKeyerTimeouts {
    std::chrono::milliseconds echoReply{500};
    std::chrono::milliseconds openReply{1000};
    // An open keyer that leaves a status request unanswered this long is taken as lost.
    std::chrono::milliseconds statusReply{800};
    // How often wk_getstatus asks the keyer for its status while it is open.
    std::chrono::milliseconds statusPoll{100};
};

// The bytes from the keyer, sorted by their top bits as they arrive: a status byte (110xxxxx)
// becomes the latest status, a speed-pot byte (10xxxxxx) goes unused (the program sets the
// speed itself), and any other byte is a reply (to the echo test, to the host open) while
// replies are awaited, else the echo of a sent character. Replies are awaited one at a time:
// past kMaxWaitingReplies the rest are dropped, so that a babbling device cannot make them grow.
class WinKeyerInput {
public:
    static constexpr std::size_t kMaxWaitingReplies = 8;
    enum class Kind { Status, SpeedPot, Other };

    Kind sort(std::uint8_t byte);
    // Starts or stops keeping replies; either way the replies kept so far are dropped.
    void awaitReplies(bool awaiting);
    std::optional<std::uint8_t> takeReply();
    std::size_t waitingReplies() const { return replies_.size(); }
    // The latest status byte; an idle keyer's until one arrives.
    std::uint8_t status() const { return status_; }

private:
    std::deque<std::uint8_t> replies_;
    bool awaiting_ = false;
    std::uint8_t status_ = 0xC0;
};

// The WinKeyer protocol over a serial device, with a reader thread that sorts every byte from
// the keyer as WinKeyerInput does.
std::unique_ptr<WinKeyer> makeSerialWinKeyer(WinKeyerTimeouts timeouts = {});

// The text shown for a result of wk_open ("WK Success!", "No Echo Response", ...); empty for a
// code that has none.
std::string winKeyerResultText(int result);

// The status integer for a status byte from the keyer (110 WAIT KEYDOWN BUSY BREAKIN XOFF).
int winKeyerStatusValue(std::uint8_t statusByte);

}  // namespace topband
