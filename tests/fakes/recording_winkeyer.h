#pragma once
// A WinKeyer that records every call and holds the characters it is fed in a buffer the test
// drains, so a window's dealings with the keyer are exact and need no serial port. Its status
// follows the buffer: 0 empty, 1 holding text, kWkStatusFull once `fullAt` characters wait.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/winkeyer.h"

namespace topband::testing {

class RecordingWinKeyer : public WinKeyer {
public:
    // What the next open answers (a failing code gives version 0) and the version it reports.
    int openResult = kWkSuccess;
    std::uint8_t version = 31;
    std::size_t fullAt = 100;

    std::vector<std::string> calls;  // "open /dev/ttyS2", "wpm 18", "char 67", "text K", "clearbuf", ...
    std::string held;                // fed, not yet keyed
    std::string keyed;               // taken out of the buffer by key()

    // The keyer keys (and so removes) up to `count` held characters.
    void key(std::size_t count) {
        const std::size_t taken = std::min(count, held.size());
        keyed += held.substr(0, taken);
        held.erase(0, taken);
    }
    // The keyer stops answering: the port is closed, as the real one does.
    void lose(std::string reason) {
        open_ = false;
        lost_ = std::move(reason);
    }
    // The calls other than status reads.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call != "status") out.push_back(call);
        return out;
    }

    int wk_open(std::uint8_t& reported, const std::string& device) override {
        calls.push_back("open " + device);
        if (open_) return kWkAlreadyOpen;
        lost_.clear();
        reported = openResult == kWkSuccess ? version : 0;
        open_ = openResult == kWkSuccess;
        return openResult;
    }
    void wk_close() override {
        if (open_) calls.push_back("close");
        open_ = false;
        held.clear();
    }
    void sendText(const std::string& text) override {
        calls.push_back("text " + text);
        if (open_) held += text;
    }
    void wk_clearbuf() override {
        calls.push_back("clearbuf");
        held.clear();
    }
    void wk_backspace() override {
        calls.push_back("backspace");
        if (!held.empty()) held.pop_back();
    }
    int wk_getstatus() override {
        calls.push_back("status");
        if (!open_ || held.empty()) return kWkStatusIdle;
        return held.size() >= fullAt ? kWkStatusFull : kWkStatusBusy;
    }
    void wk_wpm(int wpm) override { calls.push_back("wpm " + std::to_string(wpm)); }
    void wk_weight(int weight) override { calls.push_back("weight " + std::to_string(weight)); }
    void wk_ditdah_ratio(int ratio) override { calls.push_back("ratio " + std::to_string(ratio)); }
    void wk_ptt_leadtail(int leadIn, int tail) override {
        calls.push_back("leadtail " + std::to_string(leadIn) + " " + std::to_string(tail));
    }
    void wk_pincfg(int pinConfig) override { calls.push_back("pincfg " + std::to_string(pinConfig)); }
    void wk_setmode(int mode) override { calls.push_back("mode " + std::to_string(mode)); }
    bool isOpen() const override { return open_; }
    std::string lostReason() const override { return lost_; }

private:
    bool open_ = false;
    std::string lost_;
};

}  // namespace topband::testing
