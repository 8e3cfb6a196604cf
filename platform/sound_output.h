#pragma once
// The device side of the wave player: what may wait on a sound server. It is called on the
// player's audio thread only, never on the window's, and may block there for as long as the
// server makes it.
#include <functional>
#include <optional>

#include "platform/wave_file.h"

namespace topband {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts the sound, cutting short the one before. Returns how many milliseconds the device
    // holds back in its buffer, heard after the last sample is handed over; nothing when no
    // device takes the sound. `failed` is called on the audio thread if the device gives up on
    // the sound after it started.
    virtual std::optional<int> start(const WaveSound& sound, std::function<void()> failed) = 0;
    // Stops the sound playing now, if any.
    virtual void stop() = 0;
};

}  // namespace topband
