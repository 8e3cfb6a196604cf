#pragma once
// Keying ports that record everything done to them, each line write stamped with the element
// clock's time. Opens can be made to fail, and writes after a chosen number of them.
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "cw/keyer.h"
#include "platform/key_line.h"

namespace topband::testing {

struct KeyPortEvent {
    enum class Kind { Opened, Closed, Dtr, Rts, Control };
    std::int64_t atNs = 0;
    std::string device;
    Kind kind = Kind::Opened;
    int value = 0;  // the line's level (0 or 1) or the control byte; 0 for Opened and Closed
    friend bool operator==(const KeyPortEvent&, const KeyPortEvent&) = default;
};

inline void PrintTo(const KeyPortEvent& event, std::ostream* out) {
    static const char* const kinds[] = {"opened", "closed", "DTR", "RTS", "control"};
    *out << event.atNs << " ns " << event.device << " " << kinds[static_cast<int>(event.kind)] << " " << event.value;
}

// Ports and their events are shared by every port it opened; it must outlive them. Line writes
// come from the keying thread, so the record is locked.
class RecordingKeyPorts : public KeyPorts {
public:
    explicit RecordingKeyPorts(const ElementClock& clock) : clock_(clock) {}

    std::string failOpens;  // when set, every open fails with this text
    // Line writes (setLine, writeControl) that succeed before `failingWrites` fail with
    // `writeError`, unrecorded; the writes after those succeed again. Negative: none fails.
    int writesBeforeFailure = -1;
    int failingWrites = std::numeric_limits<int>::max();
    std::string writeError = "Input/output error";
    std::vector<std::string> devices;  // what serialDevices() lists

    // A serial port opens with DTR and RTS low, recorded as two writes that cannot fail.
    std::unique_ptr<SerialKeyPort> openSerial(const std::string& device, std::string& error) override {
        if (!failOpens.empty()) {
            error = failOpens;
            return nullptr;
        }
        record(device, KeyPortEvent::Kind::Opened, 0);
        record(device, KeyPortEvent::Kind::Dtr, 0);
        record(device, KeyPortEvent::Kind::Rts, 0);
        return std::make_unique<Serial>(*this, device);
    }
    std::unique_ptr<ParallelKeyPort> openParallel(int baseAddress, std::string& error) override {
        if (!failOpens.empty()) {
            error = failOpens;
            return nullptr;
        }
        const std::string device = "parallel " + std::to_string(baseAddress);
        record(device, KeyPortEvent::Kind::Opened, 0);
        return std::make_unique<Parallel>(*this, device);
    }
    std::vector<std::string> serialDevices() const override { return devices; }

    std::vector<KeyPortEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<KeyPortEvent> eventsOf(KeyPortEvent::Kind kind) const {
        std::vector<KeyPortEvent> chosen;
        for (const KeyPortEvent& event : events())
            if (event.kind == kind) chosen.push_back(event);
        return chosen;
    }

private:
    class Serial : public SerialKeyPort {
    public:
        Serial(RecordingKeyPorts& ports, std::string device) : ports_(ports), device_(std::move(device)) {}
        ~Serial() override { ports_.record(device_, KeyPortEvent::Kind::Closed, 0); }
        std::string device() const override { return device_; }
        IoResult setLine(SerialLine line, bool high) override {
            return ports_.write(device_, line == SerialLine::Dtr ? KeyPortEvent::Kind::Dtr : KeyPortEvent::Kind::Rts,
                                high ? 1 : 0);
        }

    private:
        RecordingKeyPorts& ports_;
        std::string device_;
    };

    class Parallel : public ParallelKeyPort {
    public:
        Parallel(RecordingKeyPorts& ports, std::string device) : ports_(ports), device_(std::move(device)) {}
        ~Parallel() override { ports_.record(device_, KeyPortEvent::Kind::Closed, 0); }
        std::string device() const override { return device_; }
        IoResult writeControl(unsigned char value) override {
            return ports_.write(device_, KeyPortEvent::Kind::Control, value);
        }

    private:
        RecordingKeyPorts& ports_;
        std::string device_;
    };

    void record(const std::string& device, KeyPortEvent::Kind kind, int value) {
        std::lock_guard lock(mutex_);
        events_.push_back({clock_.nowNs(), device, kind, value});
    }
    IoResult write(const std::string& device, KeyPortEvent::Kind kind, int value) {
        {
            std::lock_guard lock(mutex_);
            const int write = writes_++;
            if (writesBeforeFailure >= 0 && write >= writesBeforeFailure && write - writesBeforeFailure < failingWrites)
                return IoResult::failure(writeError);
        }
        record(device, kind, value);
        return {};
    }

    const ElementClock& clock_;
    mutable std::mutex mutex_;
    std::vector<KeyPortEvent> events_;
    int writes_ = 0;
};

}  // namespace topband::testing
