/*
 * Checks the free functions behind the CW window's edit boxes. They decide which characters each
 * numeric field takes, what a field keeps once it is edited or left, and how the step buttons move
 * speed, word space and loop delay. They also turn text into a port number, a keying speed,
 * word-space units, a repeat pause or a timing method. Most tests run a table of inputs through
 * one function and stream the input with each expectation, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include "cw/cw_fields.h"
#include "window/key_codes.h"

namespace topband {
namespace {

// Each row pairs a field's per-character filter with characters it must pass unchanged and
// characters it must turn into kNoKey. fieldKeyOf runs that filter over one key.
TEST(CwFields, KeysEachFieldTakes) {
    const struct {
        char16_t (*field)(char16_t);
        const char* takes;
        const char* drops;
    } fields[] = {
        {portOrSpeedCharacter, "0123456789:", "-./ aZ;"},
        {wordSpaceCharacter, "-./0123456789:", " +,;aZ"},
        {decimalCharacter, ".0123456789", "-/:, a"},
    };
    for (const auto& f : fields) {
        // Every character in takes must come back as itself and every one in drops as kNoKey; the
        // takes string is streamed so a failure names the field.
        for (const char* c = f.takes; *c; ++c) EXPECT_EQ(fieldKeyOf(f.field, *c), *c) << f.takes;
        for (const char* c = f.drops; *c; ++c) EXPECT_EQ(fieldKeyOf(f.field, *c), kNoKey) << f.takes << " " << *c;
        // Backspace and Escape pass through every field, while Enter is swallowed as kNoKey.
        EXPECT_EQ(fieldKeyOf(f.field, kBackspace), kBackspace);
        EXPECT_EQ(fieldKeyOf(f.field, kEscape), kEscape) << "Esc belongs to the window";
        EXPECT_EQ(fieldKeyOf(f.field, kEnter), kNoKey);
    }
}

// Each rule maps the typed text to what the field keeps. numberOrZero keeps any readable number,
// negatives included, and falls back to 0. speedAfterEditing clamps to 5..99 and turns empty or
// unreadable text into 5. wordSpaceWhileTyping lifts anything below -8 to -8 (so -80 gives -8) and
// caps at 99, but keeps a lone minus so a negative can still be typed.
TEST(CwFields, LeavingAFieldLeavesANumberInIt) {
    const struct {
        std::string (*rule)(std::string_view);
        std::string typed, left;
    } cases[] = {
        {numberOrZero, "3", "3"},
        {numberOrZero, "", "0"},
        {numberOrZero, "1:2", "0"},
        {numberOrZero, "-3", "-3"},
        {speedAfterEditing, "13", "13"},
        {speedAfterEditing, "0", "5"},
        {speedAfterEditing, "00", "5"},
        {speedAfterEditing, "", "5"},
        {speedAfterEditing, "2:0", "5"},
        {speedAfterEditing, "4", "5"},
        {speedAfterEditing, "5", "5"},
        {speedAfterEditing, "99", "99"},
        {speedAfterEditing, "150", "99"},
        {wordSpaceWhileTyping, "-9", "-8"},
        {wordSpaceWhileTyping, "-", "-"},
        {wordSpaceWhileTyping, "-8", "-8"},
        {wordSpaceWhileTyping, "5", "5"},
        {wordSpaceWhileTyping, "-80", "-8"},
        {wordSpaceWhileTyping, "100", "99"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rule(c.typed), c.left) << c.typed;
}

// steppedSpeed adds the step and clamps to 5..99, so 2 stepped down lands on 5 and 999 stepped up
// on 99; empty or unreadable text such as 1: gives no value at all.
TEST(CwFields, SpeedStaysWithinTheWinKeyersFiveToNinetyNine) {
    const struct {
        std::string speed;
        int step;
        std::optional<std::string> stepped;
    } cases[] = {
        {"13", 1, "14"}, {"13", -1, "12"}, {"6", -1, "5"}, {"5", -1, "5"}, {"2", -1, "5"},
        {"99", 1, "99"}, {"999", 1, "99"}, {"", 1, {}},    {"1:", -1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(steppedSpeed(c.speed, c.step), c.stepped) << c.speed << " " << c.step;
    // keyingWpm reads the field for keying: 0 and unreadable text key at 5 WPM, and 500 is held to
    // 99.
    EXPECT_EQ(keyingWpm("0"), 5);
    EXPECT_EQ(keyingWpm("x"), 5);
    EXPECT_EQ(keyingWpm("20"), 20);
    EXPECT_EQ(keyingWpm("500"), 99);
}

TEST(CwFields, WordSpaceStepsAndUnits) {
    // steppedWordSpace moves by one and stops at -8. Unreadable text becomes 0 rather than being
    // stepped, so x stepped up gives 0, not 1.
    EXPECT_EQ(steppedWordSpace("0", -1), "-1");
    EXPECT_EQ(steppedWordSpace("-8", -1), "-8");
    EXPECT_EQ(steppedWordSpace("4", 1), "5");
    EXPECT_EQ(steppedWordSpace("x", 1), "0");
    const struct {
        std::string text;
        int units;
    } units[] = {{"0", 0}, {"5", 5}, {"-8", -8}, {"-20", -8}, {"2.5", 2}, {"3.5", 4}, {"x", 0}, {"5000", 99}};
    for (const auto& u : units) EXPECT_EQ(wordSpaceUnits(u.text), u.units) << u.text;
}

// repeatPauseAfterEditing keeps the typed text for a pause under a minute and converts it to whole
// milliseconds, e.g. 4.5 gives 4500 and 0.25 gives 250. 60, empty text and 1.2.3 all reset to "0"
// with a zero interval.
TEST(CwFields, RepeatPauseIsBelowAMinuteInWholeMilliseconds) {
    const struct {
        std::string typed;
        RepeatPause left;
    } cases[] = {
        {"5", {"5", 5000}},        {"0", {"0", 0}},  {"4.5", {"4.5", 4500}}, {"0.25", {"0.25", 250}},
        {"59.9", {"59.9", 59900}}, {"60", {"0", 0}}, {"", {"0", 0}},         {"1.2.3", {"0", 0}},
    };
    for (const auto& c : cases) {
        const RepeatPause left = repeatPauseAfterEditing(c.typed);
        EXPECT_EQ(left.text, c.left.text) << c.typed;
        EXPECT_EQ(left.intervalMs, c.left.intervalMs) << c.typed;
    }
}

TEST(CwFields, LoopDelayStepsRoundHalvesToEven) {
    // The 13.5 noted beside the next case puts the faster factor at 0.9, so 5 gives 4.5, which
    // rounds to the even 4.
    EXPECT_EQ(steppedLoopOffset("5", kLoopFasterFactor), "4");
    EXPECT_EQ(steppedLoopOffset("15", kLoopFasterFactor), "14");  // 13.5
    EXPECT_EQ(steppedLoopOffset("900", kLoopSlowerFactor), "1000");
    // Scaling zero by any factor stays zero, so an uncalibrated delay cannot be stepped away from
    // 0.
    EXPECT_EQ(steppedLoopOffset("0", kLoopSlowerFactor), "0");
    EXPECT_EQ(steppedLoopOffset("", kLoopFasterFactor), std::nullopt);
}

// portNumber gives 0 for empty text, 1:, -1 and 1000, the same value as an explicit 0.
TEST(CwFields, PortNumbersAndTimingNames) {
    const struct {
        std::string text;
        int port;
    } ports[] = {{"0", 0}, {"1", 1}, {"12", 12}, {"", 0}, {"1:", 0}, {"-1", 0}, {"1000", 0}};
    for (const auto& p : ports) EXPECT_EQ(portNumber(p.text), p.port) << p.text;
    // Each wait method's name reads back to the same method; the lower-case timer and an empty
    // name match none.
    for (const WaitMethod method : {WaitMethod::Timer, WaitMethod::Loop, WaitMethod::Sleep})
        EXPECT_EQ(waitMethodNamed(waitMethodName(method)), method);
    EXPECT_EQ(waitMethodNamed("timer"), std::nullopt);
    EXPECT_EQ(waitMethodNamed(""), std::nullopt);
}

}  // namespace
}  // namespace topband
