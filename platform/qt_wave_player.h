#pragma once
// The wave player on the desktop's default audio output.
#include <memory>

#include "platform/wave_player.h"

namespace topband {

std::unique_ptr<WavePlayer> makeQtWavePlayer();

}  // namespace topband
