#pragma once
// Wave files made byte by byte for the tests, and a µ-law encoder to make a compressed copy of
// a sound.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace topband::testing {

inline std::string littleEndianBytes(std::uint64_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

// One chunk with its size and, after an odd body, the pad byte.
inline std::string waveChunk(std::string_view id, std::string_view body, bool pad = true) {
    std::string chunk = std::string(id) + littleEndianBytes(body.size(), 4) + std::string(body);
    if (pad && body.size() % 2 == 1) chunk.push_back('\0');
    return chunk;
}

inline std::string riffWave(std::string_view chunks) {
    return "RIFF" + littleEndianBytes(4 + chunks.size(), 4) + "WAVE" + std::string(chunks);
}

struct FormatFields {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bits = 16;
    int blockAlign = -1;  // -1: what the channels and bits make
};

inline std::string formatBody(const FormatFields& f) {
    const int blockAlign = f.blockAlign >= 0 ? f.blockAlign : f.channels * ((f.bits + 7) / 8);
    return littleEndianBytes(f.tag, 2) + littleEndianBytes(f.channels, 2) + littleEndianBytes(f.sampleRate, 4) +
           littleEndianBytes(f.sampleRate * static_cast<std::uint32_t>(blockAlign), 4) +
           littleEndianBytes(static_cast<std::uint64_t>(blockAlign), 2) + littleEndianBytes(f.bits, 2);
}

// WAVE_FORMAT_EXTENSIBLE around a sub-format code; `guidTail` may be spoilt by a test.
inline std::string extensibleFormatBody(
    FormatFields f, std::uint16_t subFormat,
    std::string guidTail = std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14)) {
    f.tag = 0xFFFE;
    return formatBody(f) + littleEndianBytes(22, 2) + littleEndianBytes(f.bits, 2) + littleEndianBytes(0x4, 4) +
           littleEndianBytes(subFormat, 2) + guidTail;
}

inline std::string monoPcm16Wave(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate) {
    std::string data;
    for (std::int16_t s : samples) data += littleEndianBytes(static_cast<std::uint16_t>(s), 2);
    return riffWave(waveChunk("fmt ", formatBody({1, 1, sampleRate, 16})) + waveChunk("data", data));
}

// G.711 µ-law, the encoder's usual bias-and-clip form.
inline unsigned char toMuLaw(std::int16_t sample) {
    int magnitude = sample < 0 ? -sample : sample;
    magnitude = (magnitude > 32635 ? 32635 : magnitude) + 0x84;
    int exponent = 7;
    for (int mask = 0x4000; (magnitude & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
    const int mantissa = (magnitude >> (exponent + 3)) & 0x0F;
    return static_cast<unsigned char>(~((sample < 0 ? 0x80 : 0) | (exponent << 4) | mantissa));
}

inline std::string monoMuLawWave(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate) {
    std::string data;
    for (std::int16_t s : samples) data.push_back(static_cast<char>(toMuLaw(s)));
    return riffWave(waveChunk("fmt ", formatBody({7, 1, sampleRate, 8})) + waveChunk("data", data));
}

}  // namespace topband::testing
