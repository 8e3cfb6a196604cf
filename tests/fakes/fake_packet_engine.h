#pragma once
// A packet engine that records the frames the program sends and hands it the frames a test
// queues, one per AGWGetData. What it records lives in an EngineScript shared with the test, so
// that it outlives every engine the program makes and drops.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/packet_engine.h"

namespace topband::testing {

struct SentFrame {
    std::string call;
    std::string data;
    char kind;
    friend bool operator==(const SentFrame&, const SentFrame&) = default;
};

struct EngineScript {
    bool reachable = true;
    bool open = false;
    int closes = 0;
    std::string startedAs;
    std::string lost;
    std::vector<SentFrame> sent;
    std::deque<AgwFrame> arriving;
};

class FakePacketEngine final : public PacketEngine {
public:
    explicit FakePacketEngine(std::shared_ptr<EngineScript> script) : script_(std::move(script)) {}

    bool AGWStartPoll(std::string_view ownCall, std::string_view) override {
        script_->startedAs = ownCall;
        script_->open = script_->reachable;
        return script_->reachable;
    }
    void AGWPutData(std::string_view call, std::string_view data, char kind) override {
        script_->sent.push_back({std::string(call), std::string(data), kind});
    }
    std::optional<AgwFrame> AGWGetData() override {
        if (!script_->open || script_->arriving.empty()) return std::nullopt;
        AgwFrame frame = script_->arriving.front();
        script_->arriving.pop_front();
        return frame;
    }
    void AGWClose() override {
        script_->open = false;
        ++script_->closes;
    }
    std::string lostReason() const override { return script_->lost; }

private:
    std::shared_ptr<EngineScript> script_;
};

}  // namespace topband::testing
