#include "platform/qt_wave_player.h"

namespace topband {
namespace {

// Placeholder until the audio output is built.
class SilentWavePlayer final : public WavePlayer {
public:
    void close() override {}
    bool open(const std::string&) override { return false; }
    void play() override {}
    bool isPlaying() override { return false; }
    int lengthMs() const override { return 0; }
};

}  // namespace

std::unique_ptr<WavePlayer> makeQtWavePlayer() { return std::make_unique<SilentWavePlayer>(); }

}  // namespace topband
