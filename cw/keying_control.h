#pragma once
// What the windows that key typed or practice text (code practice, the keyboard box) need of the
// CW window: the session's queue through the chosen interface, and the speed.
#include <cstddef>
#include <string>
#include <string_view>

namespace topband {

class KeyingControl {
public:
    virtual ~KeyingControl() = default;
    // Keys `text` after what waits, through the interface the CW window has chosen.
    virtual void append(std::string_view text) = 0;
    // Backspace: takes back the last character not yet begun; false when none waits.
    virtual bool takeBackLast() = 0;
    // Esc: drops what waits; a second one cuts the character on the air short.
    virtual void stop() = 0;
    virtual bool sending() const = 0;
    // Characters handed over and not yet begun.
    virtual std::size_t waitingCount() const = 0;
    virtual void UpDown1_UpClick() = 0;         // speed + 1 WPM
    virtual void UpDown1_DownClick() = 0;       // speed - 1 WPM
    virtual std::string speedText() const = 0;  // the speed field as shown
};

}  // namespace topband
