#pragma once
// The speaker on Qt TextToSpeech: speech-dispatcher on Linux, the system's voices elsewhere.
#include <memory>

#include "platform/speaker.h"

namespace topband {

std::unique_ptr<Speaker> makeQtSpeaker();

}  // namespace topband
