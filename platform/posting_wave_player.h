#pragma once
// A wave player that never waits on its sound output: every request is posted to an audio
// thread of its own, and what the caller reads (is the sound still playing?) comes back
// through atomics. A stalled or dead sound server costs the announcements asked for meanwhile,
// never the caller's time.
#include <memory>

#include "platform/sound_output.h"
#include "platform/wave_player.h"

namespace topband {

// A request still waiting for the audio thread after this long is dropped rather than played
// late: an announcement only means something at the moment it was asked for.
inline constexpr int kStaleSoundRequestMs = 1000;
// What the device is taken to hold in its buffer until it says (the size the sink asks for).
inline constexpr int kAssumedSoundBufferMs = 500;
// How long a closing player waits for its audio thread; a thread stuck in a stalled server is
// left to the end of the process.
inline constexpr int kAudioThreadShutdownMs = 1000;

std::unique_ptr<WavePlayer> makePostingWavePlayer(std::unique_ptr<SoundOutput> output);

}  // namespace topband
