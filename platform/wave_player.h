#pragma once
// Plays one wave file at a time in the background: the voice announcements. Opening a new
// sound cuts the one before short.
#include <string>

namespace topband {

class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Stops the sound playing now, if any, and forgets it.
    virtual void close() = 0;
    // Reads and decodes a wave file; false, with nothing open, when it is missing, unreadable or
    // not a sound this player can decode.
    virtual bool open(const std::string& path) = 0;
    // Starts the open sound and returns at once; silent without an audio device.
    virtual void play() = 0;
    // True while the sound started by play() is still sounding.
    virtual bool isPlaying() = 0;
    // The open sound's length in milliseconds (0 with nothing open): a wait for the end of a
    // sound gives up after this plus a margin, whatever isPlaying() says.
    virtual int lengthMs() const = 0;
    // Stops the sound and lets the audio side go, waiting a bounded time for it. False when it
    // is stuck in a sound server that stopped answering: the process should then end without
    // tearing down the sound system, which would wait on it or abort.
    virtual bool shutDown() { return true; }
};

}  // namespace topband
