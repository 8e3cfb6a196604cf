#include "window/key_repeat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace topband {
namespace {

constexpr std::uint64_t kF2 = 113;
constexpr std::uint64_t kA = 65;

struct Step {
    enum Kind { Press, Release, LoseKeyboard } kind;
    std::uint64_t key = kF2;
    std::uint64_t timeMs = 0;  // 0: the event carries no time
    bool flagged = false;      // isAutoRepeat() as the system set it
};

struct RepeatCase {
    const char* what;
    std::vector<Step> steps;
    std::string repeats;  // one letter for each press: R a repeat, P a real press
};
void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.what; }

Step press(std::uint64_t timeMs, std::uint64_t key = kF2) { return {Step::Press, key, timeMs}; }
Step release(std::uint64_t timeMs, std::uint64_t key = kF2) { return {Step::Release, key, timeMs}; }
Step flaggedPress(std::uint64_t timeMs) { return {Step::Press, kF2, timeMs, true}; }
Step flaggedRelease(std::uint64_t timeMs) { return {Step::Release, kF2, timeMs, true}; }
const Step kLoseKeyboard{Step::LoseKeyboard};

class KeyRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(KeyRepeat, EachPressIsTakenForARepeatOrARealPressAsTheKeyboardMeantIt) {
    KeyRepeatDetector detector;
    std::string seen;
    for (const Step& s : GetParam().steps) {
        if (s.kind == Step::Press) seen += detector.press(s.key, s.timeMs, s.flagged) ? 'R' : 'P';
        if (s.kind == Step::Release) detector.release(s.key, s.timeMs, s.flagged);
        if (s.kind == Step::LoseKeyboard) detector.forgetHeld();
    }
    EXPECT_EQ(seen, GetParam().repeats);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyRepeat,
    ::testing::Values(
        // X repeats a held key as release-press pairs stamped alike, unflagged on a busy machine.
        RepeatCase{"X pairs, unflagged",
                   {press(1000), release(1660), press(1660), release(1700), press(1700), release(1900)},
                   "PRR"},
        RepeatCase{"X pairs, flagged by the toolkit",
                   {press(1000), flaggedRelease(1660), flaggedPress(1660), release(1700)},
                   "PR"},
        RepeatCase{"a real release, then a press a moment later",
                   {press(1000), release(1090), press(1130), release(1200), press(1201)},
                   "PPP"},
        // Detectable auto-repeat and other systems send presses alone.
        RepeatCase{
            "presses with no release", {press(1000), press(1500), press(1530), release(1560), press(1600)}, "PRRP"},
        RepeatCase{"flagged presses are repeats whatever came before", {flaggedPress(500)}, "R"},
        RepeatCase{"a pair of another key's release is no repeat",
                   {press(1000), press(1100, kA), release(1300, kA), press(1300), release(1400)},
                   "PPR"},
        RepeatCase{"a release and press of two keys stamped alike are two presses",
                   {press(1000, kA), release(1200, kA), press(1200)},
                   "PP"},
        // Its release went to another window: a press long after is the operator's.
        RepeatCase{"a key held far longer than any repeat gap",
                   {press(1000), press(1000 + KeyRepeatDetector::kLongestRepeatGapMs + 1)},
                   "PP"},
        RepeatCase{
            "the window lost the keyboard while the key was held", {press(1000), kLoseKeyboard, press(1040)}, "PP"},
        // Events made without a time (a test's, a remote desktop's): only the flag and the
        // still-held rule tell, so a click after a click stays a click.
        RepeatCase{"no times: clicks", {press(0), release(0), press(0), release(0)}, "PP"},
        RepeatCase{"no times: held", {press(0), press(0), release(0), press(0)}, "PRP"},
        // The X server's clock wraps after 49 days.
        RepeatCase{"held across the clock's wrap", {press(4294967290), press(5)}, "PR"}));

struct PaceCase {
    const char* what;
    std::vector<std::pair<std::uint64_t, bool>> presses;  // time, repeat
    std::string acts;                                     // one letter each: A acts, - held back
};
void PrintTo(const PaceCase& c, std::ostream* out) { *out << c.what; }

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, ARepeatActsOnlyOnceTheIntervalHasPassedSinceTheLastPressThatActed) {
    RepeatPace pace(100);
    std::string acts;
    for (const auto& [timeMs, repeat] : GetParam().presses) acts += pace.acts(timeMs, repeat) ? 'A' : '-';
    EXPECT_EQ(acts, GetParam().acts);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Pace,
    ::testing::Values(
        // The keyboard's 25 a second after its delay: every third repeat steps.
        PaceCase{"a held key",
                 {{1000, false},
                  {1660, true},
                  {1700, true},
                  {1740, true},
                  {1780, true},
                  {1820, true},
                  {1860, true},
                  {1900, true}},
                 "AA--A--A"},
        PaceCase{"a backlog delivered at once keeps its own times",
                 {{1000, false}, {1040, true}, {1080, true}, {1100, true}, {1140, true}},
                 "A--A-"},
        PaceCase{"real presses always act", {{1000, false}, {1010, false}, {1020, false}}, "AAA"},
        PaceCase{"repeats without a time cannot be paced", {{0, false}, {0, true}, {0, true}}, "AAA"},
        PaceCase{"a clock that went back restarts the pace", {{5000, false}, {40, true}, {80, true}}, "AA-"}));

TEST(Pace, AHeldBackRepeatGoesWhereTheLastPressThatActedWent) {
    RepeatPace pace(100);
    EXPECT_TRUE(pace.acts(1000, false));
    pace.settle(true);
    EXPECT_FALSE(pace.acts(1040, true));
    EXPECT_TRUE(pace.lastTaken());
    EXPECT_TRUE(pace.acts(1100, true));
    pace.settle(false);
    EXPECT_FALSE(pace.acts(1140, true));
    EXPECT_FALSE(pace.lastTaken());
}

}  // namespace
}  // namespace topband
