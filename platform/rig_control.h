#pragma once
// The radio, through Hamlib's rigctld: the frequency it is on, read again and again, and the
// frequency to tune it to. Events come on the thread that owns the rig control, from its event
// loop; an event left empty is ignored.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace topband {

inline constexpr int kRigctldPort = 4532;

struct RigAddress {
    std::string host = "127.0.0.1";
    int port = kRigctldPort;
    friend bool operator==(const RigAddress&, const RigAddress&) = default;
};

// "HOST:PORT", "HOST" (the port 4532), "[::1]:4532"; nothing, with `error` saying why, for
// anything else (no host, a port outside 1..65535, blanks inside, more than 253 characters).
std::optional<RigAddress> parseRigAddress(std::string_view text, std::string& error);
// The address as parseRigAddress reads it back.
std::string rigAddressText(const RigAddress& address);

struct RigMode {
    std::string mode;  // as Hamlib names it: "CW", "USB"
    int passbandHz = 0;
};

struct RigTimings {
    std::chrono::milliseconds poll{250};
    // A reply that has not ended this long after its request: rigctld is not answering.
    std::chrono::milliseconds replyTimeout{700};
    std::chrono::milliseconds reconnectDelay{1000};
};

class RigControl {
public:
    virtual ~RigControl() = default;
    // Connects to rigctld at `address` and reads the frequency every poll period until stop();
    // a lost or silent connection is given up and made again by itself.
    virtual void start(const RigAddress& address) = 0;
    virtual void stop() = 0;
    virtual bool started() const = 0;
    // rigctld answered its last request.
    virtual bool answering() const = 0;
    // The frequency last read; nothing while none is known.
    virtual std::optional<std::int64_t> frequencyHz() const = 0;
    // Sets the radio's frequency after what is queued; a tune still queued is replaced.
    virtual void tune(std::int64_t hz) = 0;
    // Reads the mode and passband once; the answer comes as modeRead.
    virtual void readMode() = 0;

    // A new frequency was read, or none is known any more.
    std::function<void(std::optional<std::int64_t> hz)> frequencyChanged;
    // rigctld began or stopped answering: once each way. `why` says what happened when it stopped.
    std::function<void(bool answering, const std::string& why)> answeringChanged;
    // The radio or rigctld refused a request (RPRT with an error), said once; never retried.
    std::function<void(const std::string& text)> radioError;
    std::function<void(std::int64_t hz)> tuned;
    std::function<void(const RigMode& mode)> modeRead;
};

// The rigctld client over TCP: one connection, one request at a time from a queue, in rigctld's
// extended-response protocol, never waiting on the calling thread.
std::unique_ptr<RigControl> makeRigctldClient(RigTimings timings = {});

}  // namespace topband
