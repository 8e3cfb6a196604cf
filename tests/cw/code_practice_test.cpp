/*
 * Tests the practice-text helpers and PracticeSender. Randomness enters randomGroups as a
 * UniformSource, so drawing() can replay chosen values and pin which table entry each draw picks.
 * A seeded source covers group layout and the character set, and the clock seed is checked against
 * a fake clock. PracticeSender rereads the window's text before every character and reports each
 * character with its position. It calls processEvents between characters, where ScriptedWindow
 * lets a test stop the sending or edit the text. InstantKeying stands in for the keyer, and its
 * onKeying hook acts while a given character is keyed.
 */
#include "cw/code_practice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/cw/instant_keying.h"
#include "tests/fakes/fake_clock.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

using testing::InstantKeying;
using testing::quoted;

// The order matters: everySlot draws are expected to pick these entries in this order, 26 letters
// here and 41 characters below.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kAllCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/-";

// Draws the given values in turn, over and over.
UniformSource drawing(std::vector<double> draws) {
    // next only counts up and the modulo wraps it, so {0, 0.5} yields 0, 0.5, 0, 0.5 for as many
    // draws as are asked.
    return [draws = std::move(draws), next = std::size_t{0}]() mutable { return draws[next++ % draws.size()]; };
}

// The middle of each of the n slots of [0, 1), in order: draws that pick every character once.
std::vector<double> everySlot(int n) {
    std::vector<double> draws;
    // Each middle stays clear of the slot edges; for n = 26 the first draw is 0.5 / 26 ≈ 0.019,
    // inside slot 0.
    for (int k = 0; k < n; ++k) draws.push_back((k + 0.5) / n);
    return draws;
}

const char* nameOf(PracticeInclude include) { return include == PracticeInclude::LettersOnly ? "letters" : "all"; }

struct DrawCase {
    const char* what;
    PracticeInclude include;
    int groups, length;
    std::vector<double> draws;
    std::string expected;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.what << " (" << nameOf(c.include) << ")"; }

class RandomGroupDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RandomGroupDraws, PickTheTableEntryOfEachDraw) {
    const DrawCase& c = GetParam();
    EXPECT_EQ(randomGroups(c.groups, c.length, c.include, drawing(c.draws)), c.expected);
}

// The largest double below 1; both it and 1.0 itself are expected to give the last entry, so a
// draw of exactly 1 stays in the table.
constexpr double kJustBelowOne = 1 - std::numeric_limits<double>::epsilon() / 2;
// NaN, a negative draw and infinity are all expected to give the first entry, "A".
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Every group, the last included, ends with a blank, so one group of 26 letters is 27 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, RandomGroupDraws,
    ::testing::Values(
        DrawCase{"every letter in order", PracticeInclude::LettersOnly, 1, 26, everySlot(26),
                 std::string(kLetters) + " "},
        DrawCase{"every character in order", PracticeInclude::All, 1, 41, everySlot(41),
                 std::string(kAllCharacters) + " "},
        DrawCase{"groups each end with a blank", PracticeInclude::LettersOnly, 3, 2, {0, 0.5}, "AN AN AN "},
        DrawCase{"top of the range", PracticeInclude::LettersOnly, 1, 2, {kJustBelowOne, 1.0}, "ZZ "},
        DrawCase{"top of the range", PracticeInclude::All, 1, 2, {kJustBelowOne, 1.0}, "-- "},
        DrawCase{"draws outside the range", PracticeInclude::All, 1, 3, {kNaN, -0.5, kInfinity}, "AAA "}));

// 10 groups × (5 letters + 1 blank) = 60 characters.
TEST(RandomGroups, TenGroupsOfFiveLettersAreSixtyCharacters) {
    const std::string text = randomGroups(10, 5, PracticeInclude::LettersOnly, seededUniformSource(7));
    ASSERT_EQ(text.size(), 60u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Index 5 of each block of 6 is the blank: 5, 11, 17 and on.
        if (i % 6 == 5)
            EXPECT_EQ(text[i], ' ') << "at " << i << " of " << text;
        else
            EXPECT_NE(kLetters.find(text[i]), std::string_view::npos) << "at " << i << " of " << text;
    }
}

TEST(RandomGroups, DrawFromExactlyTheChosenCharacters) {
    for (const auto& [include, characters] :
         {std::pair{PracticeInclude::LettersOnly, kLetters}, std::pair{PracticeInclude::All, kAllCharacters}}) {
        // With 50,000 draws every table character should turn up at least once, and nothing
        // outside the table but the blank.
        const std::string text = randomGroups(1000, 50, include, seededUniformSource(2024));
        const std::set<char> seen(text.begin(), text.end());
        std::set<char> expected(characters.begin(), characters.end());
        expected.insert(' ');
        EXPECT_EQ(seen, expected) << nameOf(include);
    }
}

// The seed must change with the uptime and with the local date, and must not change while both
// stay the same.
TEST(RandomGroups, EachGenerationIsSeededFromTheClock) {
    testing::FakeClock clock;
    const auto groupsAtTheTime = [&clock] {
        return randomGroups(10, 5, PracticeInclude::All, seededUniformSource(clockSeed(clock)));
    };
    const std::string first = groupsAtTheTime();
    EXPECT_EQ(groupsAtTheTime(), first) << "the same moment, the same seed";
    // 1,000,000 monotonic ticks, which the message calls a millisecond.
    clock.monotonic += 1'000'000;
    EXPECT_NE(groupsAtTheTime(), first) << "a millisecond later";
    // The uptime goes back to its first value, so only the day differs in the last check.
    clock.monotonic -= 1'000'000;
    clock.local.day += 1;
    EXPECT_NE(groupsAtTheTime(), first) << "the same uptime on another day";
}

struct FieldCase {
    std::string text;
    int count, length;  // as the group count field and as the group length field
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << quoted(c.text); }

class GroupFields : public ::testing::TestWithParam<FieldCase> {};

// The same text is read as a group count (default 10, range 1 to 1000) and as a group length
// (default 5, range 1 to 20).
TEST_P(GroupFields, StandForABoundedWholeNumberOrTheirDefault) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(groupFieldValue(c.text, kGroupCountField), c.count);
    EXPECT_EQ(groupFieldValue(c.text, kGroupLengthField), c.length);
}

// "2.9" keeps its whole part, 2. Text that is not a whole number ("", "abc", "1e9", "5 groups")
// gives the default. "0" and "-3" are raised to the minimum, 1, not the default. "99999999" is
// lowered to each field's maximum.
INSTANTIATE_TEST_SUITE_P(Table, GroupFields,
                         ::testing::Values(FieldCase{"7", 7, 7}, FieldCase{" 12 ", 12, 12}, FieldCase{"+3", 3, 3},
                                           FieldCase{"2.9", 2, 2},  // the whole part
                                           FieldCase{"", 10, 5}, FieldCase{"abc", 10, 5}, FieldCase{"1e9", 10, 5},
                                           FieldCase{"5 groups", 10, 5}, FieldCase{"0", 1, 1}, FieldCase{"-3", 1, 1},
                                           FieldCase{"1000", 1000, 20}, FieldCase{"99999999", 1000, 20}));

struct CleanCase {
    const char* what;
    std::string text;
    std::string expected;
};
void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.what; }

class PracticeTextCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(PracticeTextCleaning, LeavesOnlyWhatCanBeSent) {
    const std::string clean = cleanPracticeText(GetParam().text);
    // Sizes are compared first, and only 80 characters are printed, so a long mismatch fails with
    // a short message.
    EXPECT_EQ(clean.size(), GetParam().expected.size());
    EXPECT_TRUE(clean == GetParam().expected) << quoted(clean.substr(0, 80));
}

// Each CR LF pair, lone CR, lone LF or tab becomes one blank. NUL, 0x01, ESC and DEL are dropped,
// as is every byte above ASCII: "café — ok" keeps its two blanks and becomes "CAF  OK". Text
// beyond kMaxPracticeTextLength is cut off.
INSTANTIATE_TEST_SUITE_P(
    Table, PracticeTextCleaning,
    ::testing::Values(CleanCase{"letters in capitals", "cq de w1aw/qrp?", "CQ DE W1AW/QRP?"},
                      CleanCase{"line ends and tabs are blanks", "TU\r\n5NN\rK\nR\tQ\r\n\r\n", "TU 5NN K R Q  "},
                      CleanCase{"control characters dropped", std::string("A\0B\x01\x1b\x7f", 6) + "C", "ABC"},
                      CleanCase{"nothing outside ASCII", "caf\xc3\xa9 \xe2\x80\x94 ok", "CAF  OK"},
                      CleanCase{"bounded", std::string(kMaxPracticeTextLength + 100, 'e'),
                                std::string(kMaxPracticeTextLength, 'E')}));

// The window around a sending: the text to send, what it was told was sent and where, and
// what the operator does between characters.
class ScriptedWindow : public PracticeSender::Window {
public:
    // Read again before every character, so a change made between characters is seen at the next
    // one.
    std::string text;
    std::string sent;
    // The position the sender reports with each character.
    std::vector<std::size_t> positions;
    // Runs after the `count`th character, while events are processed.
    std::function<void(std::size_t count)> betweenCharacters;

    // A reference, so an assignment to text inside betweenCharacters reaches the sender's next
    // read.
    const std::string& textToSend() const override { return text; }
    void sendingCharacter(char character, std::size_t position) override {
        sent += character;
        positions.push_back(position);
    }
    // Passes the number of characters sent so far, which is what the tests key their stops and
    // edits on.
    void processEvents() override {
        if (betweenCharacters) betweenCharacters(sent.size());
    }
};

class PracticeSending : public ::testing::Test {
protected:
    InstantKeying keying;
    // Declared after keying, which it is built on, so keying already exists when it is
    // constructed.
    PracticeSender sender{keying};
    ScriptedWindow window;
};

TEST_F(PracticeSending, SendsTheWholeTextOneCharacterAtATime) {
    window.text = "CQ TEST";
    EXPECT_TRUE(sender.send(window));
    EXPECT_EQ(keying.keyed, "CQ TEST");
    EXPECT_EQ(window.sent, "CQ TEST");
    // Each position is one past the character's index, the count of text characters through it: 1
    // to 7 for the 7 characters of "CQ TEST".
    EXPECT_EQ(window.positions, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(keying.waiting.empty());
    EXPECT_FALSE(sender.sending());
}

TEST_F(PracticeSending, StopEndsAfterTheCharacterBeingKeyed) {
    window.text = "ABCDEF";
    // While C, the third character, is keyed, D is put waiting as a character handed to the keyer
    // ahead, then Stop is pressed: C finishes, D is dropped and nothing more is sent.
    keying.onKeying(3, [this] {
        keying.waiting = "D";  // handed over one ahead
        sender.stop();
    });
    EXPECT_TRUE(sender.send(window));
    EXPECT_EQ(keying.keyed, "ABC");
    EXPECT_EQ(window.sent, "ABC");
    EXPECT_TRUE(keying.waiting.empty()) << "what waits is dropped";

    window.sent.clear();
    keying.keyed.clear();
    // Clears the hook so it does not fire again during the second sending.
    keying.whileKeying = nullptr;
    window.betweenCharacters = [this](std::size_t count) {
        if (count == 2) sender.stop();
    };
    // The stop from the first sending did not block this one from starting; this one keys A and B,
    // then stops between characters.
    EXPECT_TRUE(sender.send(window)) << "a stop does not outlast its sending";
    EXPECT_EQ(keying.keyed, "AB");
}

struct EditCase {
    const char* what;
    std::size_t after;  // characters sent when the text changes
    std::string edited;
    std::string expected;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class EditsWhileSending : public PracticeSending, public ::testing::WithParamInterface<EditCase> {};

// After the first `after` characters the text is replaced, and sending goes on from that index in
// the new text. With "AB" after 3 characters nothing lies at index 3, so the sending ends at ABC.
TEST_P(EditsWhileSending, TakeEffectAtTheNextCharacter) {
    const EditCase& c = GetParam();
    window.text = "ABCDEF";
    window.betweenCharacters = [this, &c](std::size_t count) {
        if (count == c.after) window.text = c.edited;
    };
    EXPECT_TRUE(sender.send(window));
    EXPECT_EQ(keying.keyed, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EditsWhileSending,
                         ::testing::Values(EditCase{"rest replaced", 2, "ABXY", "ABXY"},
                                           EditCase{"cut short", 3, "AB", "ABC"}, EditCase{"cleared", 1, "", "A"},
                                           EditCase{"added to as the last goes", 6, "ABCDEF GH", "ABCDEF GH"}));

// A nested send while the first character is keyed returns false, and the outer send still keys
// the text once.
TEST_F(PracticeSending, RefusedWhileAnotherSendingRuns) {
    window.text = "AB";
    // Send pressed again while the first character is keyed.
    bool nestedAccepted = true;
    keying.onKeying(1, [this, &nestedAccepted] { nestedAccepted = sender.send(window); });
    EXPECT_TRUE(sender.send(window));
    EXPECT_FALSE(nestedAccepted);
    EXPECT_EQ(keying.keyed, "AB") << "the text once";

    // Send pressed while typed text is being drained: the typed text is keyed, not overwritten.
    keying.keyed.clear();
    keying.whileKeying = nullptr;
    // A busy keyer with typed text still waiting makes send refuse, and it leaves that text as it
    // was.
    keying.busy = true;
    keying.waiting = "TYPED";
    EXPECT_FALSE(sender.send(window));
    EXPECT_EQ(keying.waiting, "TYPED");
    EXPECT_TRUE(keying.keyed.empty());
}

}  // namespace
}  // namespace topband
