#pragma once
// The CW window's drain as code practice sees it, with the interface "None": every character
// of the CW buffer is taken at once and recorded as keyed. While it takes one, CWSending is
// set and `whileKeying` runs, as the operator's clicks and keys do while a real character is
// keyed: a test stops, types or closes there.
#include <algorithm>
#include <functional>
#include <string>

#include "cw/cw_state.h"
#include "cw/keying_control.h"

namespace topband::testing {

class InstantKeying : public KeyingControl {
public:
    explicit InstantKeying(CwState& cw) : cw_(cw) {}

    std::string keyed;
    std::function<void(char)> whileKeying;
    int wpm = 13;

    void LoopThroughCWBuffer() override {
        if (cw_.CWSending) return;
        cw_.CWSending = true;
        while (!cw_.CWBuffer.empty()) {
            const char character = cw_.CWBuffer.front();
            cw_.CWBuffer.erase(0, 1);
            keyed += character;
            if (whileKeying) whileKeying(character);
        }
        cw_.CWSending = false;
    }
    void UpDown1_UpClick() override { ++wpm; }
    void UpDown1_DownClick() override { wpm = std::max(1, wpm - 1); }
    std::string speedText() const override { return std::to_string(wpm); }

    // Runs `action` once, while the `count`th character from now is keyed.
    void onKeying(int count, std::function<void()> action) {
        whileKeying = [count, action = std::move(action), seen = 0](char) mutable {
            if (++seen == count) action();
        };
    }

private:
    CwState& cw_;
};

}  // namespace topband::testing
