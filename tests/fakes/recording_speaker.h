#pragma once
// A speaker that keeps every text it was asked to say, and can play one with no speech service.
#include <string>
#include <vector>

#include "platform/speaker.h"

namespace topband::testing {

class RecordingSpeaker : public Speaker {
public:
    void say(const std::string& text) override {
        if (reason.empty()) said.push_back(text);
    }
    bool available() const override { return reason.empty(); }
    std::string unavailableReason() const override { return reason; }

    std::vector<std::string> said;
    std::string reason;  // set to play a speaker without a speech service
};

}  // namespace topband::testing
