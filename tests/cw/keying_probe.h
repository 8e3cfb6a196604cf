#pragma once
// What the keying tests read and steer: the text the recorded key edges spell, and ports that
// hold the keying thread at a chosen key-down while the user-interface thread does something,
// as an operator pressing a key in the middle of that character.
#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cw/keyer.h"
#include "tests/fakes/recording_key_ports.h"

namespace topband::testing {

// Whether a recorded line write puts the key down: a serial line high, or 3 in a parallel
// port's control register.
inline bool keyDownEvent(const KeyPortEvent& event) {
    return event.kind == KeyPortEvent::Kind::Control ? event.value == 3 : event.value == 1;
}

// The characters the edges of `line` spell at `wpm`, read back through the element table: a
// gap of 3 units ends a character, one of 7 or more is also a word space.
inline std::string keyedText(const std::vector<KeyPortEvent>& events, KeyPortEvent::Kind line, double wpm) {
    static const std::map<std::string, char> characters = [] {
        std::map<std::string, char> table;
        for (const char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/[];\\=")) table[elementBits(c, 0)] = c;
        return table;
    }();
    const std::int64_t unit = unitNanoseconds(wpm);
    std::string text, bits;
    const auto endCharacter = [&] {
        if (bits.empty()) return;
        const auto found = characters.find(bits + "000");
        text += found == characters.end() ? '?' : found->second;
        bits.clear();
    };
    bool down = false, started = false;
    std::int64_t since = 0;
    for (const KeyPortEvent& event : events) {
        if (event.kind != line || keyDownEvent(event) == down) continue;
        const auto units = static_cast<std::size_t>((event.atNs - since + unit / 2) / unit);
        if (down) {
            bits += std::string(units, '1');
        } else if (started && units >= 3) {
            endCharacter();
            if (units >= 7) text += ' ';
        } else if (started) {
            bits += std::string(units, '0');
        }
        started = true;
        down = keyDownEvent(event);
        since = event.atNs;
    }
    endCharacter();
    return text;
}

// Serial ports that pass everything on to recording ports, and can stop the keying thread at
// its n-th key-down until `action` has run on the user-interface thread. The window processes
// events while a character is keyed, so the action runs inside that character.
class PausingKeyPorts : public KeyPorts {
public:
    explicit PausingKeyPorts(RecordingKeyPorts& recorded) : recorded_(recorded) {}

    // Counts key-downs from now on; the `n`-th waits for `action`.
    void pauseAtKeyDown(int n, std::function<void()> action) {
        keyDowns_ = 0;
        pauseAt_ = n;
        action_ = std::move(action);
    }

    std::unique_ptr<SerialKeyPort> openSerial(const std::string& device, std::string& error) override {
        auto port = recorded_.openSerial(device, error);
        if (!port) return nullptr;
        return std::make_unique<Serial>(*this, std::move(port));
    }
    std::unique_ptr<ParallelKeyPort> openParallel(int baseAddress, std::string& error) override {
        return recorded_.openParallel(baseAddress, error);
    }
    std::vector<std::string> serialDevices() const override { return recorded_.serialDevices(); }

private:
    class Serial : public SerialKeyPort {
    public:
        Serial(PausingKeyPorts& ports, std::unique_ptr<SerialKeyPort> port) : ports_(ports), port_(std::move(port)) {}
        std::string device() const override { return port_->device(); }
        IoResult setLine(SerialLine line, bool high) override {
            if (high) ports_.keyDown();
            return port_->setLine(line, high);
        }

    private:
        PausingKeyPorts& ports_;
        std::unique_ptr<SerialKeyPort> port_;
    };

    // On the keying thread.
    void keyDown() {
        if (++keyDowns_ != pauseAt_ || !action_) return;
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, &ran] {
                action_();
                ran.set_value();
            },
            Qt::QueuedConnection);
        done.wait();
    }

    RecordingKeyPorts& recorded_;
    std::atomic<int> keyDowns_{0};
    int pauseAt_ = 0;
    std::function<void()> action_;
};

}  // namespace topband::testing
