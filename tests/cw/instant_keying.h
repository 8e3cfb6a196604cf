#pragma once
// The keying as code practice sees it, with every character taken and keyed at once and
// recorded. While it takes one, sending() is true and `whileKeying` runs, as the operator's
// clicks and keys do while a real character is keyed: a test stops, types or closes there.
#include <algorithm>
#include <functional>
#include <string>

#include "cw/keying_control.h"

namespace topband::testing {

class InstantKeying : public KeyingControl {
public:
    std::string keyed;
    std::string waiting;  // handed over and not yet begun
    // Set by a test: the keying is busy elsewhere (typed text still being keyed), and what is
    // handed over waits.
    bool busy = false;
    std::function<void(char)> whileKeying;
    int wpm = 13;

    void append(std::string_view text) override {
        waiting += text;
        if (keying_ || busy) return;  // the running drain picks it up
        keying_ = true;
        while (!waiting.empty()) {
            const char character = waiting.front();
            waiting.erase(0, 1);
            keyed += character;
            if (whileKeying) whileKeying(character);
        }
        keying_ = false;
    }
    bool takeBackLast() override {
        if (waiting.empty()) return false;
        waiting.pop_back();
        return true;
    }
    void stop() override { waiting.clear(); }
    bool sending() const override { return keying_ || busy; }
    std::size_t waitingCount() const override { return waiting.size(); }
    void UpDown1_UpClick() override { ++wpm; }
    void UpDown1_DownClick() override { wpm = std::max(5, wpm - 1); }
    std::string speedText() const override { return std::to_string(wpm); }

    // Runs `action` once, while the `count`th character from now is keyed.
    void onKeying(int count, std::function<void()> action) {
        whileKeying = [count, action = std::move(action), seen = 0](char) mutable {
            if (++seen == count) action();
        };
    }

private:
    bool keying_ = false;
};

}  // namespace topband::testing
