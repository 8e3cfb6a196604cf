/*
 * Decodes a RIFF/WAVE file held in memory into interleaved 16-bit samples, and resamples a decoded
 * sound. decodeWave checks the header, has findChunks locate the first format and data chunks, has
 * readFormat validate the format, then runs decodeSample once per sample across the data.
 * decodeSample picks a converter by format tag: µ-law, A-law, float or left-justified PCM.
 * convertSound works only on an already decoded WaveSound, interpolating linearly between
 * neighbouring frames.
 */
#include "platform/wave_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace topband {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kALaw = 6;
constexpr std::uint16_t kMuLaw = 7;
constexpr std::uint16_t kExtensible = 0xFFFE;

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Reads `size` bytes from the last to the first, so the bytes 0x34 0x12 give 0x1234; `size` may be
// up to 8, as for a double.
std::uint64_t littleEndian(const unsigned char* p, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(littleEndian(p, 2)); }
std::uint32_t le32(const unsigned char* p) { return static_cast<std::uint32_t>(littleEndian(p, 4)); }

// A traced example: code 0xFF gives u = 0, then ((0 << 3) + 0x84) << 0 minus 0x84, which is 0.
std::int16_t fromMuLaw(unsigned char code) {
    const int u = ~code & 0xFF;
    const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 7)) - 0x84;
    return static_cast<std::int16_t>((u & 0x80) != 0 ? -magnitude : magnitude);
}

// The sign bit set after the XOR gives a positive sample. For example, code 0xD5 gives a = 0x80,
// exponent 0, magnitude 8, so the result is +8.
std::int16_t fromALaw(unsigned char code) {
    const int a = code ^ 0x55;
    const int exponent = (a >> 4) & 7;
    int magnitude = ((a & 0x0F) << 4) + 8;
    if (exponent > 0) magnitude = (magnitude + 0x100) << (exponent - 1);
    return static_cast<std::int16_t>((a & 0x80) != 0 ? magnitude : -magnitude);
}

// Out-of-range values are clamped rather than wrapped, and NaN is silenced. For example, 0.5 gives
// lround(16383.5) = 16384, and 2.0 gives 32767.
std::int16_t fromFloat(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

// PCM samples are left-justified in their container, so the top two bytes are the 16-bit sample;
// 8-bit samples alone are unsigned.
std::int16_t fromPcm(const unsigned char* p, int bytes) {
    // 0 maps to -32768, 128 to 0 and 255 to 32512. For wider samples only the top two bytes are
    // read, so 24-bit samples lose their low byte.
    if (bytes == 1) return static_cast<std::int16_t>((p[0] - 128) * 256);
    return static_cast<std::int16_t>(le16(p + bytes - 2));
}

// Names a refused tag for the error text. Tags not listed print as, for example, "format 0x0161",
// which is seven characters plus the terminator, fitting `hex`.
std::string compressedName(std::uint16_t tag) {
    switch (tag) {
        case 0x0002: return "Microsoft ADPCM";
        case 0x0011: return "IMA ADPCM";
        case 0x0031: return "GSM 6.10";
        case 0x0050: return "MPEG";
        case 0x0055: return "MP3";
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%04X", tag);
            return std::string("format ") + hex;
        }
    }
}

struct Format {
    std::uint16_t tag = 0;  // the sub-format when extensible
    int channels = 0;
    int sampleRate = 0;
    int sampleBytes = 0;
};

// Checks run in this order: length, extensible sub-format, channels, rate, tag, bit size, block
// size. A file wrong in several ways therefore reports only the first failure.
std::optional<Format> readFormat(std::string_view chunk, std::string& error) {
    const unsigned char* p = bytesOf(chunk);
    if (chunk.size() < 16) {
        error = "the format chunk is too short";
        return std::nullopt;
    }
    Format f;
    f.tag = le16(p);
    f.channels = le16(p + 2);
    const std::uint32_t rate = le32(p + 4);
    const int blockAlign = le16(p + 12);
    const int bits = le16(p + 14);
    // For the extensible format, the real format code sits at offset 24, and the fixed GUID tail
    // follows it from offset 26.
    if (f.tag == kExtensible) {
        // The sub-format is a GUID whose first two bytes are the format code; the rest is fixed.
        static constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        if (chunk.size() < 40) {
            error = "the extensible format chunk is too short";
            return std::nullopt;
        }
        if (std::memcmp(p + 26, kGuidTail, sizeof kGuidTail) != 0) {
            error = "unknown extensible sub-format";
            return std::nullopt;
        }
        f.tag = le16(p + 24);
    }
    if (f.channels < 1 || f.channels > kMaxWaveChannels) {
        error = std::to_string(f.channels) + " channels (1 to " + std::to_string(kMaxWaveChannels) + " are played)";
        return std::nullopt;
    }
    if (rate < kMinWaveRate || rate > kMaxWaveRate) {
        error = "sample rate " + std::to_string(rate) + " Hz (" + std::to_string(kMinWaveRate) + " to " +
                std::to_string(kMaxWaveRate) + " are played)";
        return std::nullopt;
    }
    f.sampleRate = static_cast<int>(rate);
    // Bits are rounded up to whole bytes, so 12-bit PCM takes 2 bytes per sample.
    f.sampleBytes = (bits + 7) / 8;
    if (f.tag != kPcm && f.tag != kFloat && f.tag != kALaw && f.tag != kMuLaw) {
        error = "compressed sound (" + compressedName(f.tag) + ") is not supported";
        return std::nullopt;
    }
    // A PCM size of 0 bits is refused here, which keeps `sampleBytes`, and with it the frame size
    // in decodeWave, from being zero.
    const bool sizeFits = (f.tag == kPcm && bits >= 1 && bits <= 32) ||
                          (f.tag == kFloat && (bits == 32 || bits == 64)) ||
                          ((f.tag == kALaw || f.tag == kMuLaw) && bits == 8);
    if (!sizeFits) {
        error = std::to_string(bits) + "-bit samples are not supported in this format";
        return std::nullopt;
    }
    // For example, stereo 24-bit data needs a block align of 3 × 2 = 6.
    if (blockAlign != f.sampleBytes * f.channels) {
        error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(f.channels) +
                " channels of " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    return f;
}

// True when the four bytes at `at` are printable ASCII, as chunk ids are.
bool looksLikeChunkId(std::string_view file, std::size_t at) {
    if (file.size() < at + 4) return false;
    return std::all_of(file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       [](char c) { return c >= 0x20 && c <= 0x7E; });
}

struct Chunks {
    std::optional<std::string_view> format;
    std::optional<std::string_view> data;
};

// Walks the chunks after the RIFF header. A chunk running past the end stops the walk; when it
// is the data, what the file holds of it is kept.
std::optional<Chunks> findChunks(std::string_view file, std::string& error) {
    // The walk starts at 12, after "RIFF", the RIFF size and "WAVE". `pos` never passes the end of
    // the file, so the subtraction in the loop test cannot wrap.
    Chunks found;
    std::size_t pos = 12;
    while (file.size() - pos >= 8) {
        const std::string_view id = file.substr(pos, 4);
        const std::size_t size = le32(bytesOf(file) + pos + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = file.size() - body;
        // Only the first data chunk and the first format chunk are kept. Later ones with the same
        // id are skipped.
        if (id == "data" && !found.data) found.data = file.substr(body, std::min(size, available));
        if (id == "fmt " && !found.format) {
            if (size > available) {
                error = "the format chunk is cut short";
                return std::nullopt;
            }
            found.format = file.substr(body, size);
        }
        // A chunk that reaches or passes the end of the file is the last one read.
        if (size >= available) break;
        pos = body + size;
        // Odd chunks are followed by a pad byte, which some writers leave out.
        if (size % 2 == 1 && !(looksLikeChunkId(file, pos) && !looksLikeChunkId(file, pos + 1))) ++pos;
    }
    if (!found.format) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!found.data) {
        error = "no sound data";
        return std::nullopt;
    }
    return found;
}

std::int16_t decodeSample(const unsigned char* p, const Format& f) {
    switch (f.tag) {
        case kMuLaw: return fromMuLaw(p[0]);
        case kALaw: return fromALaw(p[0]);
        case kFloat:
            return f.sampleBytes == 4 ? fromFloat(std::bit_cast<float>(le32(p)))
                                      : fromFloat(std::bit_cast<double>(littleEndian(p, 8)));
        default: return fromPcm(p, f.sampleBytes);
    }
}

}  // namespace

// The 64-bit product keeps frames × 1000 from overflowing. For example, 22050 frames at 44100 Hz
// give 500 ms.
int WaveSound::lengthMs() const {
    return sampleRate > 0 ? static_cast<int>(static_cast<std::int64_t>(frames()) * 1000 / sampleRate) : 0;
}

std::optional<WaveSound> decodeWave(std::string_view file, std::string& error) {
    // The size limit is checked before any parsing, so an oversized file is refused without being
    // read.
    if (file.size() > kMaxWaveFileBytes) {
        error = "larger than " + std::to_string(kMaxWaveFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    const std::optional<Chunks> chunks = findChunks(file, error);
    if (!chunks) return std::nullopt;
    const std::optional<Format> format = readFormat(*chunks->format, error);
    if (!format) return std::nullopt;

    const std::size_t sampleBytes = static_cast<std::size_t>(format->sampleBytes);
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(format->channels);
    // A trailing partial frame is dropped. `frameBytes` is at least 1, because readFormat
    // guarantees at least one channel and one byte per sample.
    const std::size_t frames = chunks->data->size() / frameBytes;
    if (frames == 0) {
        error = "the sound is empty";
        return std::nullopt;
    }
    // At 8000 Hz with the 60-second limit, up to 480000 frames are accepted.
    if (frames > static_cast<std::size_t>(format->sampleRate) * kMaxWaveSeconds) {
        error = "longer than " + std::to_string(kMaxWaveSeconds) + " seconds";
        return std::nullopt;
    }
    WaveSound sound;
    sound.sampleRate = format->sampleRate;
    sound.channels = format->channels;
    sound.samples.resize(frames * static_cast<std::size_t>(format->channels));
    const unsigned char* p = bytesOf(*chunks->data);
    // Samples are decoded in file order, so channels stay interleaved as the data chunk stores
    // them.
    for (std::int16_t& sample : sound.samples) {
        sample = decodeSample(p, *format);
        p += sampleBytes;
    }
    return sound;
}

WaveSound convertSound(const WaveSound& sound, int sampleRate, int channels) {
    WaveSound out;
    out.sampleRate = sampleRate;
    out.channels = channels;
    const std::size_t inFrames = sound.frames();
    // On an empty input or an invalid target, the result is an empty sound that still carries the
    // requested rate and channel count.
    if (inFrames == 0 || sampleRate <= 0 || channels <= 0) return out;
    // Gives one input sample as a double. Down-mixing to mono averages every channel through an
    // integer sum; otherwise output channel c reads input channel c modulo the input channel
    // count.
    const auto in = [&](std::size_t frame, int channel) {
        const std::size_t base = frame * static_cast<std::size_t>(sound.channels);
        if (channels == 1 && sound.channels > 1) {
            int sum = 0;
            for (int c = 0; c < sound.channels; ++c) sum += sound.samples[base + static_cast<std::size_t>(c)];
            return static_cast<double>(sum) / sound.channels;
        }
        return static_cast<double>(sound.samples[base + static_cast<std::size_t>(channel % sound.channels)]);
    };
    // For example, 44100 frames at 44100 Hz converted to 8000 Hz give 8000 output frames.
    const std::size_t outFrames = static_cast<std::size_t>(static_cast<std::uint64_t>(inFrames) *
                                                           static_cast<std::uint64_t>(sampleRate) /
                                                           static_cast<std::uint64_t>(sound.sampleRate));
    out.samples.reserve(outFrames * static_cast<std::size_t>(channels));
    // Each output frame advances `step` input frames; 44100 to 8000 gives 5.5125.
    const double step = static_cast<double>(sound.sampleRate) / sampleRate;
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        // For example, position 2.75 reads frames 2 and 3 and weights frame 3 by 0.75. Both
        // indices are clamped, so the final frames repeat the last input frame instead of reading
        // past it.
        const std::size_t before = std::min(static_cast<std::size_t>(position), inFrames - 1);
        const std::size_t after = std::min(before + 1, inFrames - 1);
        const double fraction = position - static_cast<double>(before);
        for (int c = 0; c < channels; ++c) {
            const double value = in(before, c) + (in(after, c) - in(before, c)) * fraction;
            out.samples.push_back(static_cast<std::int16_t>(std::lround(value)));
        }
    }
    return out;
}

}  // namespace topband
