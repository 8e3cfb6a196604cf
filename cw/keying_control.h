#pragma once
// What the windows that feed the CW buffer (code practice, the message list) need of the CW
// window: the drain, and the speed.
#include <string>

namespace topband {

class KeyingControl {
public:
    virtual ~KeyingControl() = default;
    // Keys CWBuffer character by character until it is empty, processing events between
    // characters; does nothing when a drain is already running (it picks new text up).
    virtual void LoopThroughCWBuffer() = 0;
    virtual void UpDown1_UpClick() = 0;         // speed + 1 WPM
    virtual void UpDown1_DownClick() = 0;       // speed - 1 WPM, never below 1
    virtual std::string speedText() const = 0;  // the speed field as shown
};

}  // namespace topband
