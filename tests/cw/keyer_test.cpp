/*
 * Tests the keyer: the table that turns characters into on-air element bits, the unit length for a
 * speed, and keyCharacter, which plays those bits onto a key line against an ElementClock. Each
 * bit is one unit, '1' key down and '0' key up. Timing tests run on VirtualElementClock, so the
 * edges that RecordingKeyPorts records land at exact nanoseconds and whole lists of them can be
 * compared. Clock subclasses and fake-port options add stalls, write failures and held waits.
 * These show how keying makes up small delays, stops on a failed write and ends at once when
 * abandoned.
 */
#include "cw/keyer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <atomic>
#include <memory>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include "tests/fakes/recording_key_ports.h"
#include "tests/fakes/virtual_element_clock.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

// Keys one character from the clock's time, as the keying thread does after a pause.
IoResult keyNow(std::string_view bits, const KeyTiming& timing, KeyLine* line, ElementClock& clock) {
    // The flag is never set, so the character is never abandoned. The start is the clock's current
    // time, not where an earlier character ended.
    const std::atomic<bool> never{false};
    return keyCharacter(bits, timing, line, clock, clock.nowNs(), never).result;
}

using testing::KeyPortEvent;
using testing::quoted;
using testing::RecordingKeyPorts;
using testing::VirtualElementClock;

constexpr std::int64_t kMs = 1'000'000;

struct MorseCase {
    char character;
    std::string bits;
};
void PrintTo(const MorseCase& c, std::ostream* out) { *out << quoted(std::string(1, c.character)) << " " << c.bits; }

// The table as it is keyed on the air, dots "10", dashes "1110", "00" after each character.
const MorseCase kMorseTable[] = {
    {' ', "00000000"},
    {'A', "10111000"},
    {'B', "111010101000"},
    {'C', "11101011101000"},
    {'D', "1110101000"},
    {'E', "1000"},
    {'F', "101011101000"},
    {'G', "111011101000"},
    {'H', "1010101000"},
    {'I', "101000"},
    {'J', "1011101110111000"},
    {'K', "111010111000"},
    {'L', "101110101000"},
    {'M', "1110111000"},
    {'N', "11101000"},
    {'O', "11101110111000"},
    {'P', "10111011101000"},
    {'Q', "1110111010111000"},
    {'R', "1011101000"},
    {'S', "10101000"},
    {'T', "111000"},
    {'U', "1010111000"},
    {'V', "101010111000"},
    {'W', "101110111000"},
    {'X', "11101010111000"},
    {'Y', "1110101110111000"},
    {'Z', "11101110101000"},
    {'0', "1110111011101110111000"},
    {'1', "10111011101110111000"},
    {'2', "101011101110111000"},
    {'3', "1010101110111000"},
    {'4', "10101010111000"},
    {'5', "101010101000"},
    {'6', "11101010101000"},
    {'7', "1110111010101000"},
    {'8', "111011101110101000"},
    {'9', "11101110111011101000"},
    {'.', "10111010111010111000"},
    {',', "1110111010101110111000"},
    {'?', "101011101110101000"},
    {'/', "1110101011101000"},
    {'-', "1110101010111000"},
    {'[', "1011101011101000"},
    {']', "101010111010111000"},
    {';', "111010111011101000"},
    {'\\', "111010111010101110101000"},
    {'=', "1110101010111000"},
};

class MorseTable : public ::testing::TestWithParam<MorseCase> {};

// Word space 0 is used throughout. For characters that are not letters, tolower changes nothing
// and the check simply repeats.
TEST_P(MorseTable, CharacterHasItsBitsInEitherCase) {
    const MorseCase& c = GetParam();
    EXPECT_EQ(elementBits(c.character, 0), c.bits);
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c.character)));
    EXPECT_EQ(elementBits(lower, 0), c.bits);
}

INSTANTIATE_TEST_SUITE_P(Characters, MorseTable, ::testing::ValuesIn(kMorseTable));

// Unknown characters give an empty string whatever the word space, including bytes above 0x7F held
// in a char that may be signed.
TEST(MorseTable, CharactersOutsideTheTableKeyNothing) {
    for (const char c : {'%', '"', '\n', '\r', '!', '\0', '@', '{', '\x80', '\xff'})
        EXPECT_EQ(elementBits(c, 5), "") << static_cast<int>(c);
}

// wordSpace is added to the eight silent units of a space. silentUnits is the length expected.
struct WordSpaceCase {
    int wordSpace;
    std::size_t silentUnits;
};
void PrintTo(const WordSpaceCase& c, std::ostream* out) { *out << c.wordSpace << " -> " << c.silentUnits; }

class WordSpace : public ::testing::TestWithParam<WordSpaceCase> {};

TEST_P(WordSpace, ChangesTheSpaceAlone) {
    const WordSpaceCase& c = GetParam();
    EXPECT_EQ(elementBits(' ', c.wordSpace), std::string(c.silentUnits, '0'));
    EXPECT_EQ(elementBits('E', c.wordSpace), "1000");
}

// A space is 8 silent units plus the setting, clamped. 0 gives 8, 5 gives 13 and -3 gives 5.
// Anything at or below -8 gives none, and any larger setting is capped at 8 + kMaxWordSpace.
INSTANTIATE_TEST_SUITE_P(Units, WordSpace,
                         ::testing::Values(WordSpaceCase{0, 8}, WordSpaceCase{5, 13}, WordSpaceCase{-3, 5},
                                           WordSpaceCase{-8, 0}, WordSpaceCase{-20, 0},
                                           WordSpaceCase{std::numeric_limits<int>::min(), 0},
                                           WordSpaceCase{kMaxWordSpace, 8 + kMaxWordSpace},
                                           WordSpaceCase{std::numeric_limits<int>::max(), 8 + kMaxWordSpace}));

// A unit is 1200 ms divided by WPM. 20 WPM gives 60 ms, and 13 WPM gives 92,307,692.3 ns, kept as
// 92,307,692. Below 5 WPM, and for NaN, keying is at 5 WPM (240 ms). At 100 WPM and up it is at 99
// WPM.
TEST(UnitLength, IsTwelveHundredMillisecondsOverTheSpeedWithinFiveAndNinetyNineWpm) {
    EXPECT_EQ(unitNanoseconds(20), 60 * kMs);
    EXPECT_EQ(unitNanoseconds(13), 92'307'692);
    EXPECT_EQ(unitNanoseconds(40), 30 * kMs);
    for (const double unusable : {0.0, -5.0, 0.5, 4.9, std::nan("")}) EXPECT_EQ(unitNanoseconds(unusable), 240 * kMs);
    for (const double tooFast : {100.0, 480.0, 1e9}) EXPECT_EQ(unitNanoseconds(tooFast), unitNanoseconds(99));
}

// A keying line on a recording port, the virtual clock started well after the port opened.
class Keying : public ::testing::Test {
protected:
    // edges() keeps only events from kStart on and measures them from there.
    static constexpr std::int64_t kStart = 5'000 * kMs;

    Keying() { clock.advance(kStart); }

    // The DTR writes of the keying, as (time from its start, level).
    std::vector<std::pair<std::int64_t, int>> edges() const {
        std::vector<std::pair<std::int64_t, int>> found;
        for (const KeyPortEvent& e : ports.eventsOf(KeyPortEvent::Kind::Dtr))
            if (e.atNs >= kStart) found.emplace_back(e.atNs - kStart, e.value);
        return found;
    }
    // The line's level in each unit from the start until the clock's time.
    std::string levelsPerUnit(std::int64_t unit) const {
        const auto written = edges();
        std::string levels;
        int level = 0;
        std::size_t next = 0;
        // Each unit takes the last level written at or before its start, so an edge exactly on a
        // boundary counts for the unit it begins.
        for (std::int64_t t = 0; t < elapsed(); t += unit) {
            while (next < written.size() && written[next].first <= t) level = written[next++].second;
            levels += level ? '1' : '0';
        }
        return levels;
    }
    std::int64_t elapsed() const { return clock.nowNs() - kStart; }

    VirtualElementClock clock;
    RecordingKeyPorts ports{clock};
    std::string openError;
    // Members are built in declaration order: clock before ports, and port before dtr, which holds
    // a reference to *port.
    std::unique_ptr<SerialKeyPort> port = ports.openSerial("/dev/ttyUSB0", openError);
    SerialKeyLine dtr{*port, SerialLine::Dtr};
};

// E is '1000'. It is down one 60 ms unit and up three, 240 ms in all. Only the two changes of
// level are written.
TEST_F(Keying, EAtTwentyWpmIsSixtyMillisecondsDownAndOneEightyUp) {
    ASSERT_TRUE(keyNow(elementBits('E', 0), {20, WaitMethod::Timer, 0}, &dtr, clock));
    const std::vector<std::pair<std::int64_t, int>> expected = {{0, 1}, {60 * kMs, 0}};
    EXPECT_EQ(edges(), expected);
    EXPECT_EQ(elapsed(), 240 * kMs);
}

// At 13 WPM the unit is not a whole number of milliseconds. Each character must still last exactly
// its bit count times the unit, and every edge must fall on a multiple of the unit from kStart.
TEST_F(Keying, EveryCharacterKeysItsBitsOnUnitBoundariesAndEndsUp) {
    const std::int64_t unit = unitNanoseconds(13);
    std::int64_t characterStart = 0;
    for (const MorseCase& c : kMorseTable) {
        ASSERT_TRUE(keyNow(c.bits, {13, WaitMethod::Timer, 0}, &dtr, clock));
        EXPECT_EQ(elapsed() - characterStart, static_cast<std::int64_t>(c.bits.size()) * unit) << c.character;
        characterStart = elapsed();
    }
    std::string allBits;
    for (const MorseCase& c : kMorseTable) allBits += c.bits;
    // Each character counts from its own start, so with whole units the edges stay on the grid.
    EXPECT_EQ(levelsPerUnit(unit), allBits);
    for (const auto& [at, level] : edges()) EXPECT_EQ(at % unit, 0) << at;
    EXPECT_EQ(edges().back().second, 0);
}

// E takes 4 units and the space 8 more, so the second E goes down at unit 12, 720 ms, leaving E's
// 3 trailing units plus 8. Each character writes its first level at its start, hence the redundant
// key-up at 240 ms.
TEST_F(Keying, SpaceAfterALetterLeavesElevenUnitsBetweenWords) {
    for (const char c : std::string("E E")) ASSERT_TRUE(keyNow(elementBits(c, 0), {20}, &dtr, clock));
    const std::vector<std::pair<std::int64_t, int>> expected = {
        {0, 1}, {60 * kMs, 0}, {240 * kMs, 0}, {(4 + 8) * 60 * kMs, 1}, {(4 + 8 + 1) * 60 * kMs, 0}};
    EXPECT_EQ(edges(), expected);
}

// Each unusable speed keys at 240 ms a unit. The dash '1110' lasts 960 ms, and its last edge is
// the key-up after three units.
TEST_F(Keying, UnusableSpeedKeysAtFiveWpmAndEndsUp) {
    for (const double wpm : {0.0, -13.0, std::nan("")}) {
        const std::int64_t before = elapsed();
        ASSERT_TRUE(keyNow("1110", {wpm, WaitMethod::Timer, 0}, &dtr, clock));
        EXPECT_EQ(elapsed() - before, 4 * 240 * kMs) << wpm;
        EXPECT_EQ(edges().back(), std::make_pair(before + 3 * 240 * kMs, 0)) << wpm;
    }
}

// '11' has no key-up bit, so a key-up is written at its end, 360 ms, and the line is not left
// down.
TEST_F(Keying, BitsEndingDownAreReleasedAtTheirEnd) {
    ASSERT_TRUE(keyNow("0110", {20}, &dtr, clock));
    ASSERT_TRUE(keyNow("11", {20}, &dtr, clock));
    const std::vector<std::pair<std::int64_t, int>> expected = {
        {0, 0}, {60 * kMs, 1}, {180 * kMs, 0}, {240 * kMs, 1}, {360 * kMs, 0}};
    EXPECT_EQ(edges(), expected);
}

// Holds the keying up once after one of its waits, as a busy machine does.
class StallingClock : public VirtualElementClock {
public:
    // stalledWait counts waits from 0. After that wait returns, the clock jumps stallNs forward,
    // as if the thread had resumed late.
    StallingClock(std::size_t stalledWait, std::int64_t stallNs) : stalledWait_(stalledWait), stallNs_(stallNs) {}
    bool waitUntil(std::int64_t deadlineNs, WaitMethod method, double loopCount,
                   const std::atomic<bool>& cancel) override {
        const bool waited = VirtualElementClock::waitUntil(deadlineNs, method, loopCount, cancel);
        // The post-increment compares the count before this wait, so exactly one wait, number
        // stalledWait, is stalled.
        if (waitsSeen_++ == stalledWait_) advance(stallNs_);
        return waited;
    }

private:
    std::size_t stalledWait_;
    std::int64_t stallNs_;
    std::size_t waitsSeen_ = 0;
};

struct StallCase {
    std::int64_t stallNs;
    std::vector<std::int64_t> edgesMs;  // "A": down, up, down, up
    std::int64_t lastsMs;
};
void PrintTo(const StallCase& c, std::ostream* out) { *out << "held up " << c.stallNs << " ns"; }

class HeldUpKeying : public ::testing::TestWithParam<StallCase> {};

// With the clock at 0, A is '10111000' at 20 WPM: down 0, up 60, down 120, up 300, ending at 480.
// A 3 ms stall delays only the key-up, to 63. A 50 ms stall moves it to 110 and shifts every later
// edge and the end by 50 ms.
TEST_P(HeldUpKeying, SmallDelayIsMadeUpAndALongOneShiftsTheRest) {
    StallingClock clock(0, GetParam().stallNs);  // the dot of "A" ends late
    RecordingKeyPorts ports{clock};
    std::string error;
    const auto port = ports.openSerial("/dev/ttyUSB0", error);
    SerialKeyLine dtr(*port, SerialLine::Dtr);
    ASSERT_TRUE(keyNow(elementBits('A', 0), {20}, &dtr, clock));
    std::vector<std::int64_t> edgesMs;
    for (const KeyPortEvent& e : ports.eventsOf(KeyPortEvent::Kind::Dtr))
        if (e.value == 1 || !edgesMs.empty()) edgesMs.push_back(e.atNs / kMs);
    EXPECT_EQ(edgesMs, GetParam().edgesMs);
    EXPECT_EQ(clock.nowNs() / kMs, GetParam().lastsMs);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, HeldUpKeying,
    ::testing::Values(StallCase{0, {0, 60, 120, 300}, 480},
                      StallCase{3 * kMs, {0, 63, 120, 300}, 480},   // within a tenth of the 60 ms unit
                      StallCase{50 * kMs, {0, 110, 170, 350}, 530}  // the gap and the dash keep their length
                      ));

// '0' has 22 bits in the table, so with no line it still takes 22 units, 1320 ms, and records
// nothing.
TEST_F(Keying, NoLineTakesTheFullTimeAndWritesNothing) {
    ASSERT_TRUE(keyNow(elementBits('0', 0), {20}, nullptr, clock));
    EXPECT_EQ(elapsed(), 22 * 60 * kMs);
    EXPECT_TRUE(edges().empty());
}

// '%' has no bits, so keying it neither waits nor writes.
TEST_F(Keying, EmptyBitsTakeNoTime) {
    ASSERT_TRUE(keyNow(elementBits('%', 0), {20}, &dtr, clock));
    EXPECT_EQ(elapsed(), 0);
    EXPECT_TRUE(edges().empty());
}

// The character stops 60 ms in instead of running to its 480 ms, and the result carries the failed
// write's error text.
TEST_F(Keying, FailedWriteStopsTheCharacterAndReleasesTheLine) {
    ports.writesBeforeFailure = 1;  // "A": the key goes down, then the first key-up fails
    ports.failingWrites = 1;
    const IoResult result = keyNow(elementBits('A', 0), {20}, &dtr, clock);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "Input/output error");
    const std::vector<std::pair<std::int64_t, int>> expected = {{0, 1}, {60 * kMs, 0}};
    EXPECT_EQ(edges(), expected);  // the key-up tried after the failure
    EXPECT_EQ(elapsed(), 60 * kMs);
}

// Every write fails, so nothing is recorded and no time passes. The error reported is the
// configured one from the first write.
TEST_F(Keying, LineThatStaysBrokenReportsTheFirstFailure) {
    ports.writesBeforeFailure = 0;
    ports.writeError = "No such device";
    const IoResult result = keyNow(elementBits('T', 0), {20}, &dtr, clock);
    EXPECT_EQ(result.error, "No such device");
    EXPECT_TRUE(edges().empty());
    EXPECT_EQ(elapsed(), 0);
}

// E at 20 WPM gives exactly two control writes, key-down then key-up, one 60 ms unit apart.
TEST_F(Keying, ParallelPortWritesThreeDownAndTwoUp) {
    std::string error;
    const std::unique_ptr<ParallelKeyPort> parallel = ports.openParallel(888, error);
    ParallelKeyLine key(*parallel);
    ASSERT_TRUE(keyNow(elementBits('E', 0), {20}, &key, clock));
    const auto control = ports.eventsOf(KeyPortEvent::Kind::Control);
    ASSERT_EQ(control.size(), 2u);
    EXPECT_EQ(control[0].value, 3);
    EXPECT_EQ(control[1].value, 2);
    EXPECT_EQ(control[1].atNs - control[0].atNs, 60 * kMs);
}

struct SleepUnitCase {
    double wpm;
    std::int64_t unitMs;
};
void PrintTo(const SleepUnitCase& c, std::ostream* out) { *out << c.wpm << " WPM -> " << c.unitMs << " ms"; }

class SleepUnit : public ::testing::TestWithParam<SleepUnitCase> {};

// With Sleep the unit is rounded to whole milliseconds, ties to even. 92.3 gives 92, 37.5 at 32
// WPM gives 38, and 12.5 at 96 WPM gives 12. 480 WPM is capped at 99, 12.12 giving 12, and 0 WPM
// keys at 240. Deadlines are cumulative, one unit then two.
TEST_P(SleepUnit, IsWholeMillisecondsWithHalvesToEven) {
    VirtualElementClock clock;
    ASSERT_TRUE(keyNow("10", {GetParam().wpm, WaitMethod::Sleep, 0}, nullptr, clock));
    ASSERT_EQ(clock.waits().size(), 2u);
    EXPECT_EQ(clock.waits()[0].deadlineNs, GetParam().unitMs * kMs);
    EXPECT_EQ(clock.waits()[1].deadlineNs, 2 * GetParam().unitMs * kMs);
    EXPECT_EQ(clock.waits()[1].method, WaitMethod::Sleep);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SleepUnit,
                         ::testing::Values(SleepUnitCase{13, 92}, SleepUnitCase{20, 60}, SleepUnitCase{96, 12},
                                           SleepUnitCase{32, 38}, SleepUnitCase{480, 12}, SleepUnitCase{0, 240}));

// Each loop wait's count is the offset times 20 over WPM. An offset of 1,000,000 gives 1,000,000
// at 20 WPM, 2,000,000 at 10 and 500,000 at 40, for each of the four units.
TEST(LoopWait, CountsTheOffsetScaledToTheSpeedForEveryUnit) {
    for (const double wpm : {20.0, 10.0, 40.0}) {
        VirtualElementClock clock;
        ASSERT_TRUE(keyNow("1000", {wpm, WaitMethod::Loop, 1'000'000}, nullptr, clock));
        ASSERT_EQ(clock.waits().size(), 4u);
        for (const VirtualElementClock::Wait& w : clock.waits()) {
            EXPECT_EQ(w.method, WaitMethod::Loop);
            EXPECT_DOUBLE_EQ(w.loopCount, 1'000'000 / wpm * 20) << wpm;
        }
    }
}

// An offset of zero, below zero or NaN makes the keyer wait with Timer instead, so the two units
// still take their 120 ms.
TEST(LoopWait, UncalibratedLoopTimesByTheClockInsteadOfRunningFlatOut) {
    for (const double offset : {0.0, -5.0, std::nan("")}) {
        VirtualElementClock clock;
        ASSERT_TRUE(keyNow("10", {20, WaitMethod::Loop, offset}, nullptr, clock));
        ASSERT_EQ(clock.waits().size(), 2u);
        EXPECT_EQ(clock.waits()[1].method, WaitMethod::Timer);
        EXPECT_EQ(clock.nowNs(), 120 * kMs) << offset;
    }
}

// The offset is clamped to kMaxLoopOffset. At 20 WPM the scale factor is 1, so the wait's count
// equals the cap.
TEST(LoopWait, SlipOfTheLoopFieldIsCappedSoNoCharacterLastsForHours) {
    VirtualElementClock clock;
    ASSERT_TRUE(keyNow("10", {20, WaitMethod::Loop, 1e300}, nullptr, clock));
    EXPECT_DOUBLE_EQ(clock.waits()[0].loopCount, kMaxLoopOffset);
}

// calibrateLoop times one loop wait and scales it to 60 ms, the unit at 20 WPM. An offset found on
// this clock therefore keys one 20 WPM unit in about 60 ms.
TEST(LoopCalibration, CountsLoopsPerSixtyMillisecondsAndKeysTheUnitWithThem) {
    VirtualElementClock clock;
    clock.loopIterationNs = 7;  // 5,000,000 loops take 35 ms
    const double offset = calibrateLoop(clock);
    EXPECT_EQ(offset, 8'571'429);  // 5,000,000 / 35 × 60 = 8,571,428.57
    ASSERT_EQ(clock.waits().size(), 1u);
    EXPECT_EQ(clock.waits()[0].loopCount, 5'000'000);

    const std::int64_t before = clock.nowNs();
    ASSERT_TRUE(keyNow("1", {20, WaitMethod::Loop, offset}, nullptr, clock));
    EXPECT_NEAR(static_cast<double>(clock.nowNs() - before), 60.0 * kMs, 10.0);
}

// A loop that takes no measured time yields 0, which keying treats as uncalibrated.
TEST(LoopCalibration, ClockThatDoesNotMoveGivesNoCalibration) {
    VirtualElementClock clock;  // Loop waits take no virtual time
    EXPECT_EQ(calibrateLoop(clock), 0);
}

// The second E counts from the first's endNs, 240 ms, not from when it was taken, 243 ms. Its
// key-down is written late at 243, but its key-up stays at 300, on the grid.
TEST_F(Keying, ACharacterStartsWhereTheLastEndedSoItsGapIsTimedLikeAnElement) {
    const std::atomic<bool> never{false};
    const KeyedCharacter first = keyCharacter(elementBits('E', 0), {20}, &dtr, clock, kStart, never);
    EXPECT_EQ(first.endNs, kStart + 240 * kMs);
    clock.advance(3 * kMs);  // the thread took the next character a little late
    ASSERT_TRUE(keyCharacter(elementBits('E', 0), {20}, &dtr, clock, first.endNs, never).result);
    const std::vector<std::pair<std::int64_t, int>> expected = {{0, 1}, {60 * kMs, 0}, {243 * kMs, 1}, {300 * kMs, 0}};
    EXPECT_EQ(edges(), expected) << "the late edge is made up within the character";
}

// At 5 WPM, T would hold the key down for 720 ms. Once clock.holding() shows the keying thread
// inside a wait, abandon is set, and the key-up is recorded at the same instant as the key-down.
TEST_F(Keying, AnAbandonedCharacterEndsAtOnceWithTheLineUp) {
    clock.holdWaitsLongerThanNs = 0;
    std::atomic<bool> abandon{false};
    std::thread keying([&] { keyCharacter(elementBits('T', 0), {5}, &dtr, clock, clock.nowNs(), abandon); });
    while (!clock.holding()) std::this_thread::yield();
    abandon = true;
    keying.join();
    const std::vector<std::pair<std::int64_t, int>> expected = {{0, 1}, {0, 0}};
    EXPECT_EQ(edges(), expected);
}

}  // namespace
}  // namespace topband
