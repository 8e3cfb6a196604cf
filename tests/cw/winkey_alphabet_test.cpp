#include "cw/winkey_alphabet.h"

#include <gtest/gtest.h>

#include <string>

#include "cw/keyer.h"

namespace topband {
namespace {

// What the keyer keys as the engine does, sent as themselves: its letters, digits and these
// four signs. Its other punctuation is its own ("-" a hyphen, ";" a semicolon).
bool keyerKeysAsTheEngine(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           std::string(".,?/ ").find(byte) != std::string::npos;
}

// Two letters run together: the first's closing gap between characters dropped.
std::string mergedBits(char first, char second) {
    std::string bits = elementBits(first, 0);
    bits.resize(bits.size() - 2);
    return bits + elementBits(second, 0);
}

TEST(WinKeyerAlphabet, TheKeyerIsSentACharacterExactlyWhenTheEngineKeysItAndKeysTheSameElements) {
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const std::string engine = elementBits(c, 0);
        const std::string sent = winKeyerBytes(c);
        SCOPED_TRACE(code);
        EXPECT_EQ(engine.empty(), sent.empty());
        if (sent.size() == 1) {
            EXPECT_TRUE(keyerKeysAsTheEngine(sent[0]));
            EXPECT_EQ(elementBits(sent[0], 0), engine);
        } else if (!sent.empty()) {
            ASSERT_EQ(sent.size(), 3u);
            EXPECT_EQ(sent[0], kWinKeyerMergeLetters);
            ASSERT_TRUE(keyerKeysAsTheEngine(sent[1]) && keyerKeysAsTheEngine(sent[2]));
            EXPECT_EQ(mergedBits(sent[1], sent[2]), engine);
        }
    }
}

TEST(WinKeyerAlphabet, ProsignsAreMergedLettersAndMarkersAreNeverSent) {
    const struct {
        char character;
        std::string sent;
    } cases[] = {
        {'-',
         "\x1B"
         "BT"},
        {'=',
         "\x1B"
         "BT"},
        {'[',
         "\x1B"
         "AR"},
        {']',
         "\x1B"
         "SK"},
        {';',
         "\x1B"
         "KN"},
        {'\\',
         "\x1B"
         "CL"},
        {'k', "K"},
        {' ', " "},
        {'!', ""},
        {'%', ""},
        {'\r', ""},
        {'+', ""},
        {'<', ""},
    };
    for (const auto& c : cases) EXPECT_EQ(winKeyerBytes(c.character), c.sent) << c.character;
}

}  // namespace
}  // namespace topband
