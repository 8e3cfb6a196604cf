#pragma once
// Wave files held in memory, decoded to 16-bit samples: plain PCM of 8 to 32 bits, IEEE float,
// µ-law and A-law, also inside the extensible format. Compressed formats such as ADPCM are refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topband {

// Announcements are short: a larger or longer file is not one, and is refused before it can
// take much memory.
inline constexpr std::size_t kMaxWaveFileBytes = 8u << 20;
inline constexpr int kMaxWaveSeconds = 60;
inline constexpr int kMaxWaveChannels = 8;
inline constexpr int kMinWaveRate = 4000;
inline constexpr int kMaxWaveRate = 192000;

struct WaveSound {
    std::vector<std::int16_t> samples;  // channels interleaved
    int sampleRate = 0;
    int channels = 0;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    int lengthMs() const;
};

// The sound of a RIFF/WAVE file; nothing, with `error` saying why, for a file that is malformed,
// too large or in a format not decoded here. Unknown chunks are skipped, and a data chunk that
// claims more than the file holds gives what is there.
std::optional<WaveSound> decodeWave(std::string_view file, std::string& error);

// The same sound at another rate (linear interpolation) and channel count: a mono sound goes to
// every channel, a sound made mono is the average of its channels, otherwise channel i takes the
// sound's channel i, wrapping round.
WaveSound convertSound(const WaveSound& sound, int sampleRate, int channels);

}  // namespace topband
