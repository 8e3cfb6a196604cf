#pragma once
// Speech for operators who cannot see the screen: short texts said by the desktop's speech
// service. A new text cuts short the one being said; nothing here waits for speech.
#include <string>

namespace topband {

class Speaker {
public:
    virtual ~Speaker() = default;
    // Stops what is being said and starts `text`; returns at once. Silent when unavailable.
    virtual void say(const std::string& text) = 0;
    // True when a speech service answers and can speak.
    virtual bool available() const = 0;
    // Why speech is unavailable (empty when it is available), for the option that turns it on.
    virtual std::string unavailableReason() const = 0;
};

}  // namespace topband
