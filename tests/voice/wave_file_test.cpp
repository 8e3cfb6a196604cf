/*
 * Checks the wave decoder and converter against files assembled byte by byte with the test
 * builder, so each case says exactly which bytes it feeds in. decodeWave takes the whole file as a
 * string plus an error string; a decoded sound exposes interleaved 16-bit samples, its channel
 * count and its rate, while a refusal leaves a reason in the error string that the tests search
 * for. One test also plays the shipped announcement files through the same decoder and judges
 * their length and loudness.
 */
#include "platform/wave_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/voice/wave_builder.h"
#include "platform/byte_string.h"

namespace topband {
namespace {

using testing::extensibleFormatBody;
using testing::formatBody;
using testing::FormatFields;
using testing::riffWave;
using testing::waveChunk;

// Each float's IEEE bits are written as four little-endian bytes, the layout a float wave's data
// chunk holds.
std::string floatBytes(std::initializer_list<float> values) {
    std::string s;
    for (float v : values) s += testing::littleEndianBytes(std::bit_cast<std::uint32_t>(v), 4);
    return s;
}

// One decoding case: the body of a format chunk, the raw data bytes, and the samples expected
// after conversion to signed 16-bit, still interleaved when channels exceeds 1.
struct FormatCase {
    const char* name;
    std::string format;
    std::string data;
    std::vector<std::int16_t> expected;
    int channels = 1;
};

// The expected values trace the scaling of each format. Unsigned 8-bit 0xFF gives (0xFF - 0x80) *
// 256 = 32512. 24-bit 0x123499 keeps its top 16 bits, giving 0x1234. Float 0.5 times 32767 is
// 16383.5 and rounds to 16384. Floats beyond ±1 clip to ±32767, and NaN becomes 0.
TEST(WaveFile, DecodesEachFormatToSixteenBitSamples) {
    const FormatCase cases[] = {
        {"unsigned 8-bit", formatBody({1, 1, 8000, 8}), bytes({0x80, 0xFF, 0x00, 0xC0}), {0, 32512, -32768, 16384}},
        {"16-bit",
         formatBody({1, 1, 8000, 16}),
         bytes({0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12}),
         {0, 32767, -32768, 0x1234}},
        {"24-bit",
         formatBody({1, 1, 8000, 24}),
         bytes({0x99, 0x34, 0x12, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80}),
         {0x1234, 32767, -32768}},
        {"32-bit", formatBody({1, 1, 8000, 32}), bytes({0x11, 0x22, 0x34, 0x12, 0, 0, 0x00, 0x80}), {0x1234, -32768}},
        {"12 bits in 16", formatBody({1, 1, 8000, 12}), bytes({0x30, 0x12, 0xF0, 0xFF}), {0x1230, -16}},
        {"float",
         formatBody({3, 1, 8000, 32}),
         floatBytes({0.5f, -1.0f, 2.0f, -3.0f, NAN, 0.0f}),
         {16384, -32767, 32767, -32767, 0, 0}},
        {"double",
         formatBody({3, 1, 8000, 64}),
         testing::littleEndianBytes(std::bit_cast<std::uint64_t>(0.25), 8) +
             testing::littleEndianBytes(std::bit_cast<std::uint64_t>(-0.5), 8),
         {8192, -16384}},
        // G.711 reference values.
        {"mu-law",
         formatBody({7, 1, 8000, 8}),
         bytes({0x00, 0x80, 0xFF, 0x7F, 0x70, 0x0F, 0x01, 0xF0}),
         {-32124, 32124, 0, 0, -120, -16764, -31100, 120}},
        {"A-law",
         formatBody({6, 1, 8000, 8}),
         bytes({0xD5, 0x55, 0xAA, 0x2A, 0x00, 0x80, 0xFF, 0x70}),
         {8, -8, 32256, -32256, -5504, 5504, 848, -688}},
        {"stereo 16-bit",
         formatBody({1, 2, 44100, 16}),
         bytes({0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0xFE, 0xFF}),
         {1, -1, 2, -2},
         2},
        {"extensible 16-bit", extensibleFormatBody({1, 2, 48000, 16}, 1), bytes({0x01, 0x00, 0xFF, 0xFF}), {1, -1}, 2},
        {"extensible 24 in 32", extensibleFormatBody({1, 1, 48000, 32}, 1), bytes({0, 0x00, 0x34, 0x12}), {0x1234}},
        {"extensible float", extensibleFormatBody({1, 1, 48000, 32}, 3), floatBytes({-0.5f}), {-16384}},
        {"extensible mu-law", extensibleFormatBody({1, 1, 8000, 8}, 7), bytes({0x80}), {32124}},
    };
    // Every case is wrapped in the same RIFF file, a format chunk followed by a data chunk, so any
    // failure lies in the format or the data.
    for (const FormatCase& c : cases) {
        std::string error;
        const auto sound = decodeWave(riffWave(waveChunk("fmt ", c.format) + waveChunk("data", c.data)), error);
        ASSERT_TRUE(sound) << c.name << ": " << error;
        EXPECT_EQ(sound->samples, c.expected) << c.name;
        EXPECT_EQ(sound->channels, c.channels) << c.name;
    }
}

// The file layout varies while the samples stay simple: unsigned 8-bit 0x81 is 256 and 0x7F is
// -256, so a chunk that is misread or misplaced shows up as a wrong value.
TEST(WaveFile, FindsItsChunksWhateverSurroundsThem) {
    const std::string format = waveChunk("fmt ", formatBody({1, 1, 8000, 8}));
    const std::string oddInfo = waveChunk("LIST", "odd");
    const struct {
        const char* name;
        std::string file;
        std::vector<std::int16_t> expected;
    } cases[] = {
        {"odd chunk with its pad", riffWave(oddInfo + format + waveChunk("data", bytes({0x81}))), {256}},
        {"odd chunk without a pad",
         riffWave(waveChunk("LIST", "odd", false) + format + waveChunk("data", bytes({0x81}))),
         {256}},
        {"format after the data", riffWave(waveChunk("data", bytes({0x7F, 0x81})) + format), {-256, 256}},
        {"data claiming more than the file holds",
         riffWave(format + "data" + testing::littleEndianBytes(1000, 4) + bytes({0x81, 0x82})),
         {256, 512}},
        {"data claiming 4 GB",
         riffWave(format + "data" + testing::littleEndianBytes(0xFFFFFFFF, 4) + bytes({0x81})),
         {256}},
        {"a half frame at the end",
         riffWave(waveChunk("fmt ", formatBody({1, 1, 8000, 16})) + waveChunk("data", bytes({0x00, 0x01, 0x05}))),
         {256}},
        {"trailing bytes after the last chunk",
         riffWave(format + waveChunk("data", bytes({0x81, 0x81})) + "id3"),
         {256, 256}},
        {"a longer format chunk",
         riffWave(waveChunk("fmt ", formatBody({1, 1, 8000, 8}) + bytes({0, 0})) + waveChunk("data", bytes({0x81}))),
         {256}},
    };
    // Each layout must still decode, tolerating unpadded odd chunks, a format chunk after the
    // data, sizes claiming more than the file holds, and trailing bytes.
    for (const auto& c : cases) {
        std::string error;
        const auto sound = decodeWave(c.file, error);
        ASSERT_TRUE(sound) << c.name << ": " << error;
        EXPECT_EQ(sound->samples, c.expected) << c.name;
    }
}

// Each refusal is matched by a substring of its message, not the whole text, so the wording may
// grow while the key detail must stay.
TEST(WaveFile, RefusesMalformedOversizeAndCompressedFilesSayingWhy) {
    const std::string data = waveChunk("data", bytes({0, 0, 0, 0}));
    const auto withFormat = [&](const std::string& body) { return riffWave(waveChunk("fmt ", body) + data); };
    const std::string format = waveChunk("fmt ", formatBody({}));
    const struct {
        const char* name;
        std::string file;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a RIFF/WAVE"},
        {"RIFF alone", "RIFF", "not a RIFF/WAVE"},
        {"another RIFF", "RIFF" + testing::littleEndianBytes(4, 4) + "AVI ", "not a RIFF/WAVE"},
        {"header alone", riffWave(""), "no format chunk"},
        {"a cut chunk header", riffWave("fmt \x10"), "no format chunk"},
        {"no data", riffWave(format), "no sound data"},
        {"no format", riffWave(data), "no format chunk"},
        {"a cut format chunk", riffWave("fmt " + testing::littleEndianBytes(16, 4) + "\x01"), "cut short"},
        {"a chunk claiming 4 GB before the format",
         riffWave("junk" + testing::littleEndianBytes(0xFFFFFFFF, 4) + format + data), "no format chunk"},
        {"a short format chunk", withFormat(formatBody({}).substr(0, 14)), "too short"},
        {"no channels", withFormat(formatBody({1, 0, 22050, 16, 0})), "0 channels"},
        {"nine channels", withFormat(formatBody({1, 9, 22050, 16})), "9 channels"},
        {"rate 0", withFormat(formatBody({1, 1, 0, 16})), "sample rate 0"},
        {"rate 4 GHz", withFormat(formatBody({1, 1, 4000000000u, 16})), "sample rate 4000000000"},
        {"0-bit PCM", withFormat(formatBody({1, 1, 8000, 0, 1})), "0-bit"},
        {"40-bit PCM", withFormat(formatBody({1, 1, 8000, 40})), "40-bit"},
        {"16-bit float", withFormat(formatBody({3, 1, 8000, 16})), "16-bit"},
        {"16-bit mu-law", withFormat(formatBody({7, 1, 8000, 16})), "16-bit"},
        {"a wrong block size", withFormat(formatBody({1, 2, 8000, 16, 2})), "block size 2"},
        {"Microsoft ADPCM", withFormat(formatBody({2, 1, 8000, 4, 256})), "Microsoft ADPCM"},
        {"IMA ADPCM", withFormat(formatBody({0x11, 1, 8000, 4, 256})), "IMA ADPCM"},
        {"MP3", withFormat(formatBody({0x55, 1, 8000, 0, 1})), "MP3"},
        {"an unknown format", withFormat(formatBody({0x1234, 1, 8000, 16})), "format 0x1234"},
        {"extensible cut short", withFormat(extensibleFormatBody({1, 1, 8000, 16}, 1).substr(0, 30)), "too short"},
        {"extensible of another kind", withFormat(extensibleFormatBody({1, 1, 8000, 16}, 1, std::string(14, '\x42'))),
         "sub-format"},
        {"extensible ADPCM", withFormat(extensibleFormatBody({1, 1, 8000, 16}, 2)), "ADPCM"},
        {"empty data", riffWave(format + waveChunk("data", "")), "empty"},
        {"less than a frame", riffWave(format + waveChunk("data", "\x01")), "empty"},
        {"over a minute",
         riffWave(waveChunk("fmt ", formatBody({1, 1, 4000, 8})) + waveChunk("data", std::string(4000 * 61, '\x80'))),
         "longer than 60 seconds"},
        {"over 8 MB", riffWave(format + waveChunk("data", std::string(kMaxWaveFileBytes, '\0'))), "larger than 8 MB"},
    };
    // A refused file must return no sound and must also name its reason.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeWave(c.file, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Every cut of a file and many spoilt copies of it either decode to a consistent sound or are
// refused with a reason; none crashes (run under the sanitizers too).
TEST(WaveFile, SurvivesCutAndSpoiltFiles) {
    // The file holds an odd-length chunk before the format and one after the data. It uses the
    // extensible 24-bit stereo layout with 60 data bytes, which makes exactly ten 6-byte frames.
    const std::string file = riffWave(waveChunk("LIST", "INFOsoft") +
                                      waveChunk("fmt ", extensibleFormatBody({1, 2, 8000, 24}, 1)) +
                                      waveChunk("data", std::string(60, '\x11')) + waveChunk("cue ", "x"));
    // A fixed seed gives the same spoilt copies on every run, so a failure can be reproduced.
    std::mt19937 random(22);
    std::vector<std::string> inputs;
    // Lengths run from 0 to the full size inclusive, so every prefix is tried, including the empty
    // string and the whole file.
    for (std::size_t length = 0; length <= file.size(); ++length) inputs.push_back(file.substr(0, length));
    for (int i = 0; i < 3000; ++i) {
        std::string spoilt = file;
        // Between one and four random positions each get a random byte. These may land in headers,
        // sizes or sample data.
        for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
            spoilt[random() % spoilt.size()] = static_cast<char>(random() % 256);
        inputs.push_back(spoilt);
    }
    for (const std::string& input : inputs) {
        std::string error;
        const auto sound = decodeWave(input, error);
        // A refusal is acceptable as long as it carries a reason.
        if (!sound) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // A sound that is accepted must stay consistent: its channel count is within bounds and
        // its samples form whole frames.
        EXPECT_GE(sound->channels, 1);
        EXPECT_LE(sound->channels, kMaxWaveChannels);
        EXPECT_EQ(sound->samples.size() % static_cast<std::size_t>(sound->channels), 0u);
        // Every decoded sample uses at least one input byte, so a sample count above the byte
        // count would mean samples were invented.
        EXPECT_LE(sound->samples.size(), input.size());
    }
}

// The expected values show how the conversion works. Going to mono averages the frame, so (100 +
// 300) / 2 = 200. Doubling the rate inserts the midpoint 150,350 and repeats the last frame at the
// end. Halving the rate keeps every other frame. Four channels repeat the two-channel pair.
TEST(WaveFile, ConvertsRateAndChannels) {
    WaveSound stereo;
    stereo.sampleRate = 8000;
    stereo.channels = 2;
    stereo.samples = {100, 300, 200, 400};
    const struct {
        const char* name;
        int rate;
        int channels;
        std::vector<std::int16_t> expected;
    } cases[] = {
        {"unchanged", 8000, 2, {100, 300, 200, 400}},
        {"made mono", 8000, 1, {200, 300}},
        {"doubled rate", 16000, 2, {100, 300, 150, 350, 200, 400, 200, 400}},
        {"halved rate", 4000, 2, {100, 300}},
        {"four channels", 8000, 4, {100, 300, 100, 300, 200, 400, 200, 400}},
    };
    for (const auto& c : cases) {
        const WaveSound out = convertSound(stereo, c.rate, c.channels);
        EXPECT_EQ(out.samples, c.expected) << c.name;
        EXPECT_EQ(out.sampleRate, c.rate);
        EXPECT_EQ(out.channels, c.channels);
    }
    // Mono to stereo copies each sample into both channels. Doubling 22050 to 44100 turns 2 frames
    // into 4.
    WaveSound mono;
    mono.sampleRate = 22050;
    mono.channels = 1;
    mono.samples = {7, -7};
    EXPECT_EQ(convertSound(mono, 22050, 2).samples, (std::vector<std::int16_t>{7, 7, -7, -7}));
    EXPECT_EQ(convertSound(mono, 44100, 1).frames(), 4u);
}

// The ramp steps by 97 across the whole 16-bit range, so every µ-law segment is crossed. The
// builder's encoder clips magnitudes at 32635.
TEST(WaveFile, MuLawCopyOfASoundDecodesCloseToIt) {
    std::vector<std::int16_t> ramp;
    for (int v = -32768; v <= 32767; v += 97) ramp.push_back(static_cast<std::int16_t>(v));
    std::string error;
    const auto sound = decodeWave(testing::monoMuLawWave(ramp, 8000), error);
    ASSERT_TRUE(sound) << error;
    ASSERT_EQ(sound->samples.size(), ramp.size());
    // µ-law steps widen with magnitude, so the allowed error grows too: |x|/16 + 8. At -32768 the
    // limit is 2056, which covers the decoded -32124.
    for (std::size_t i = 0; i < ramp.size(); ++i)
        EXPECT_LE(std::abs(sound->samples[i] - ramp[i]), std::abs(ramp[i]) / 16 + 8) << ramp[i];
}

// The shipped announcements: each a clear sound of about the length of its words.
TEST(WaveFile, ShippedAnnouncementsAreAudibleSpeechLengthSounds) {
    // Limits are in milliseconds and set per word, so an announcement that is cut short or padded
    // with silence fails.
    const struct {
        const char* name;
        int minMs;
        int maxMs;
    } cases[] = {
        {"Call", 250, 1200},    {"Section", 400, 1500}, {"Country", 400, 1500}, {"Dupe", 400, 1600},
        {"RstRcvd", 700, 2000}, {"RstSnt", 600, 2000},  {"NavEn", 1200, 3000},  {"NavDis", 1200, 3000},
    };
    for (const auto& c : cases) {
        // The files are read from the source tree's data folder, whose path is given by
        // TOPBAND_SOURCE_DIR.
        std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/data/" + c.name + ".wav", std::ios::binary);
        ASSERT_TRUE(in) << c.name;
        std::ostringstream file;
        file << in.rdbuf();
        std::string error;
        const auto sound = decodeWave(file.str(), error);
        ASSERT_TRUE(sound) << c.name << ": " << error;
        EXPECT_EQ(sound->channels, 1) << c.name;
        EXPECT_GE(sound->lengthMs(), c.minMs) << c.name;
        EXPECT_LE(sound->lengthMs(), c.maxMs) << c.name;
        // The sum of squares over all samples gives the RMS, and the largest magnitude gives the
        // peak. Together they reject files that are near-silent or recorded too quietly.
        double energy = 0;
        int peak = 0;
        for (std::int16_t s : sound->samples) {
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // The RMS must exceed 1500 out of 32767, and the peak must exceed 20000.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(sound->samples.size())), 1500.0) << c.name;
        EXPECT_GT(peak, 20000) << c.name;
        // Each file must stay under 200,000 bytes, which keeps the shipped data small.
        EXPECT_LT(file.str().size(), 200'000u) << c.name;
    }
}

}  // namespace
}  // namespace topband
