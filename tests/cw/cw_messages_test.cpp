/*
 * Checks how stored CW messages are prepared for keying and typed. fillWildcards puts the call in
 * for $, the report for * and the number for #. messageSlotOfKey maps a function-key code to a
 * stored message's index. messageCharacter and UpperCaseKey filter what a message field holds. The
 * wildcard cases run as a parameterised suite whose PrintTo shows message, call, report and
 * expected text on one line.
 */
#include <gtest/gtest.h>

#include "cw/cw_messages.h"
#include "tests/support/case_printing.h"
#include "window/key_codes.h"

namespace topband {
namespace {

struct Filling {
    std::string message;
    std::string call;
    std::string report;
    std::string sent;
    friend void PrintTo(const Filling& c, std::ostream* os) {
        *os << testing::quoted(c.message) << " call " << testing::quoted(c.call) << " report "
            << testing::quoted(c.report) << " → " << testing::quoted(c.sent);
    }
};

class WildcardFilling : public ::testing::TestWithParam<Filling> {};

TEST_P(WildcardFilling, FillsEachWildcardOnceFromTheStoredMessage) {
    const Filling& c = GetParam();
    // The middle of the three values is the number, empty in every case, so each # is simply
    // removed.
    EXPECT_EQ(fillWildcards(c.message, {c.call, "", c.report}), c.sent);
}

// The call and report are trimmed. A report of 599, or none at all, goes out as 5NN, while another
// report such as 579 goes as typed.
INSTANTIATE_TEST_SUITE_P(
    Messages, WildcardFilling,
    ::testing::Values(
        Filling{"TU $ 5NN", " K1ABC ", "599", "TU K1ABC 5NN"}, Filling{"$ *", "K1ABC", "599", "K1ABC 5NN"},
        Filling{"*", "", "", "5NN"}, Filling{"*", "", " 579 ", "579"}, Filling{"*", "", " 599", "5NN"},
        Filling{"UR * *", "", "559", "UR 559 559"},
        // The number is always empty: each "#" goes, however many stand together.
        Filling{"NR ## #", "", "", "NR  "}, Filling{"$$", "", "", ""}, Filling{"$$", "K1A", "", "K1AK1A"},
        // What is put in is never scanned again: nothing loops and nothing is replaced twice.
        Filling{"$ TU", "K1$B", "", "K1$B TU"}, Filling{"$", "K1*#", "", "K1*#"}, Filling{"*", "", "5*9", "5*9"},
        Filling{"CQ TEST", "K1ABC", "599", "CQ TEST"}, Filling{"", "K1ABC", "599", ""}));

// kKeyF10 itself has no slot: messageKeyCode turns it into kKeyF10Message, which takes slot 9. F12
// and the raw codes outside the run give no slot.
TEST(CwMessages, EachFunctionKeyHasItsMessage) {
    const struct {
        int keyCode;
        std::optional<std::size_t> slot;
    } keys[] = {
        {kKeyF1, 0},   {113, 1},  {119, 7},  {kKeyF9, 8}, {kKeyF10Message, 9}, {kKeyF11, 10}, {kKeyF10, {}},
        {kKeyF12, {}}, {111, {}}, {125, {}}, {0, {}},
    };
    for (const auto& k : keys) EXPECT_EQ(messageSlotOfKey(k.keyCode), k.slot) << k.keyCode;
    EXPECT_EQ(messageKeyCode(kKeyF10), kKeyF10Message);
    EXPECT_EQ(messageKeyCode(kKeyF11), kKeyF11);
    // The remapped F10 code no longer counts as a function key, while F12 still does.
    EXPECT_TRUE(isFunctionKey(kKeyF12));
    EXPECT_FALSE(isFunctionKey(kKeyF10Message));
}

// messageCharacter upper-cases letters and keeps digits, space and marks such as $, ! and ~. It
// returns 0 for the double quote, control characters, 0x7F and é. Refusing the quote matches the
// settings file, which cannot read back a message holding one.
TEST(CwMessages, MessageFieldsTakeCapitalsAndNoQuote) {
    const struct {
        char16_t typed, held;
    } characters[] = {{u'a', u'A'}, {u'z', u'Z'}, {u'K', u'K'}, {u'5', u'5'}, {u' ', u' '}, {u'$', u'$'}, {u'!', u'!'},
                      {u'~', u'~'}, {u'"', 0},    {u'\r', 0},   {u'\n', 0},   {u'\t', 0},   {0x7F, 0},    {u'é', 0}};
    for (const auto& c : characters) EXPECT_EQ(messageCharacter(c.typed), c.held) << int(c.typed);

    const struct {
        int typed, kept;
    } keys[] = {{'a', 'A'}, {'q', 'Q'}, {'Q', 'Q'}, {kTab, kTab}, {kBackspace, kBackspace}, {'{', '{'}};
    // UpperCaseKey changes the key code in place: lower-case letters become capitals, while Tab,
    // Backspace and { are left alone.
    for (const auto& k : keys) {
        int key = k.typed;
        UpperCaseKey(key);
        EXPECT_EQ(key, k.kept) << k.typed;
    }
}

}  // namespace
}  // namespace topband
