// The keying session on the virtual clock: what it keys, when, and what it tells, as the main
// window's keys and the CW window drive it. A test acts inside a character from the keying
// thread itself (at a chosen key-down), as an operator's key arrives while that character is on
// the air.
#include "cw/keying_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/cw/keying_probe.h"
#include "tests/fakes/recording_key_ports.h"
#include "tests/fakes/virtual_element_clock.h"

namespace topband {
namespace {

using testing::KeyPortEvent;
using testing::keyedText;
using testing::RecordingKeyPorts;
using testing::VirtualElementClock;
constexpr std::int64_t kMs = 1'000'000;
constexpr auto kPatience = std::chrono::seconds(5);
const std::string kDevice = "/dev/ttyUSB0";

// Recording ports whose serial lines run `onKeyDown(n)` on the keying thread at the n-th
// key-down (counted from 1), before the line goes down.
class HookedKeyPorts : public KeyPorts {
public:
    explicit HookedKeyPorts(RecordingKeyPorts& recorded) : recorded_(recorded) {}
    std::function<void(int)> onKeyDown;

    std::unique_ptr<SerialKeyPort> openSerial(const std::string& device, std::string& error) override {
        auto port = recorded_.openSerial(device, error);
        return port ? std::make_unique<Serial>(*this, std::move(port)) : nullptr;
    }
    std::unique_ptr<ParallelKeyPort> openParallel(int baseAddress, std::string& error) override {
        return recorded_.openParallel(baseAddress, error);
    }
    std::vector<std::string> serialDevices() const override { return {}; }

private:
    class Serial : public SerialKeyPort {
    public:
        Serial(HookedKeyPorts& ports, std::unique_ptr<SerialKeyPort> port) : ports_(ports), port_(std::move(port)) {}
        std::string device() const override { return port_->device(); }
        IoResult setLine(SerialLine line, bool high) override {
            if (high && ports_.onKeyDown) ports_.onKeyDown(++ports_.keyDowns_);
            return port_->setLine(line, high);
        }

    private:
        HookedKeyPorts& ports_;
        std::unique_ptr<SerialKeyPort> port_;
    };

    RecordingKeyPorts& recorded_;
    int keyDowns_ = 0;
};

class KeyingSessionTest : public ::testing::Test {
protected:
    KeyingSessionTest() {
        // Starts virtual time at 1000 ms, so a recorded edge at exactly 1000 ms (as one test below
        // checks) means no virtual time passed after setup.
        clock.advance(1000 * kMs);
        session.useInterface({CwInterfaceKind::Dtr, kDevice, 0});
        // At 20 WPM a unit is 60 ms, as the dot and gap lengths in the tests show: a dot plus a
        // 3-unit gap is 240 ms down to down.
        session.useSettings({{20, WaitMethod::Timer, 0}, 0});
    }

    // Waits until the session has told `kind` `count` times in all.
    bool told(KeyingEvent::Kind kind, std::size_t count = 1) {
        // wait_for with a predicate checks the count under the lock and again after each wakeup,
        // and gives up with false after kPatience (5 s) if the count is never reached.
        std::unique_lock lock(mutex_);
        return eventArrived_.wait_for(lock, kPatience, [&] { return countLocked(kind) >= count; });
    }
    std::vector<KeyingEvent> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // The events as letters: S started, E ended, M marker, I idle, P port failed, K keying failed.
    std::string eventLetters() {
        std::string letters;
        for (const KeyingEvent& e : events()) {
            static const char kLetters[] = "SEMIPKRF";
            letters += kLetters[static_cast<int>(e.kind)];
        }
        return letters;
    }
    std::vector<KeyPortEvent> dtr() const { return recorded.eventsOf(KeyPortEvent::Kind::Dtr); }
    std::string keyed(double wpm = 20) const { return keyedText(recorded.events(), KeyPortEvent::Kind::Dtr, wpm); }
    // The time from each key-down to the next one, in ms.
    std::vector<std::int64_t> downToDownMs() const {
        std::vector<std::int64_t> gaps;
        std::int64_t last = -1;
        for (const KeyPortEvent& e : dtr()) {
            // A serial line write of 1 is a key-down; writes of 0 and anything else are skipped.
            if (e.value != 1) continue;
            // Integer division truncates to whole milliseconds.
            if (last >= 0) gaps.push_back((e.atNs - last) / kMs);
            last = e.atNs;
        }
        return gaps;
    }

    VirtualElementClock clock;
    RecordingKeyPorts recorded{clock};
    HookedKeyPorts ports{recorded};

private:
    std::size_t countLocked(KeyingEvent::Kind kind) const {
        std::size_t n = 0;
        for (const KeyingEvent& e : events_) n += e.kind == kind ? 1 : 0;
        return n;
    }

    std::mutex mutex_;
    std::condition_variable eventArrived_;
    std::vector<KeyingEvent> events_;

protected:
    // Declared after the mutex, condition variable and event list, so they exist before the
    // session can call back, and the session is destroyed before them. It is also declared after
    // the clock and ports it takes by reference.
    KeyingSession session{ports, clock, [this](const KeyingEvent& event) {
                              {
                                  std::lock_guard lock(mutex_);
                                  events_.push_back(event);
                              }
                              // Notifies after the lock is released, so a waiting told() can take
                              // the lock at once.
                              eventArrived_.notify_all();
                          }};
};

TEST_F(KeyingSessionTest, KeysAMessageWithEveryGapTimedByTheKeyingThread) {
    session.send("EE T");
    ASSERT_TRUE(told(KeyingEvent::Kind::Idle));
    EXPECT_EQ(keyed(), "EE T");
    // E E: dot + 3-unit gap; E to space to T: dot + 3 units + 8 units of word space.
    EXPECT_EQ(downToDownMs(), (std::vector<std::int64_t>{240, 720}));
    // Only the last nine letters are checked: the four characters E, E, space and T each give a
    // start and an end, then idle. Earlier events do not count.
    EXPECT_EQ(eventLetters().substr(eventLetters().size() - 9), "SESESESEI") << "each character, then idle";
    EXPECT_EQ(dtr().back().value, 0);
}

TEST_F(KeyingSessionTest, ACharacterBoundaryIsToldOnlyOnceTheNextEdgeIsOut) {
    // The "-" stays only if the hook never saw a second key-down, so it cannot be mistaken for an
    // empty list of events.
    std::string toldAtSecondDown = "-";
    ports.onKeyDown = [this, &toldAtSecondDown](int n) {
        if (n == 2) toldAtSecondDown = eventLetters();
    };
    session.send("EE");
    ASSERT_TRUE(told(KeyingEvent::Kind::Idle));
    // The hook runs just before the second E's line goes down. Only the first start has been told
    // by then: the first E's end comes after that edge.
    EXPECT_EQ(toldAtSecondDown, "S") << "telling the first E's end must not hold up the second E";
    EXPECT_EQ(eventLetters(), "SESEI");
}

TEST_F(KeyingSessionTest, AMarkerIsToldWhereItStandsAndTakesNoTime) {
    session.send("E!E");
    ASSERT_TRUE(told(KeyingEvent::Kind::Idle));
    EXPECT_NE(eventLetters().find("SEMSEI"), std::string::npos) << eventLetters();
    // A single 240 ms gap: the marker adds nothing between the two dots' key-downs.
    EXPECT_EQ(downToDownMs(), (std::vector<std::int64_t>{240}));
}

struct BoundaryCase {
    const char* what;
    std::function<void(KeyingSession&)> act;  // during the first character of "EEE"
    std::string keyed;
};
// Lets gtest print a case by its description rather than as raw bytes.
void PrintTo(const BoundaryCase& c, std::ostream* out) { *out << c.what; }

class AtTheNextBoundary : public KeyingSessionTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(AtTheNextBoundary, WhatAKeyChangesTakesEffectAfterTheCharacterOnTheAir) {
    ports.onKeyDown = [this](int n) {
        // Runs on the keying thread at the first E's key-down, so the action lands inside that
        // character while it is keyed.
        if (n == 1) GetParam().act(session);
    };
    session.send("EEE");
    ASSERT_TRUE(told(KeyingEvent::Kind::Idle));
    EXPECT_EQ(keyed(), GetParam().keyed);
    EXPECT_FALSE(session.sending());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AtTheNextBoundary,
    ::testing::Values(BoundaryCase{"a new message replaces the rest", [](KeyingSession& s) { s.send("TT"); }, "ETT"},
                      BoundaryCase{"Esc drops the rest", [](KeyingSession& s) { s.stop(); }, "E"},
                      BoundaryCase{"typed text follows what waits", [](KeyingSession& s) { s.append("T"); }, "EEET"},
                      BoundaryCase{"Backspace takes back the last waiting",
                                   [](KeyingSession& s) { EXPECT_TRUE(s.takeBackLast()); }, "EE"},
                      BoundaryCase{"an empty message stops", [](KeyingSession& s) { s.send(""); }, "E"}));

TEST_F(KeyingSessionTest, ASpeedChangeTimesTheNextCharacter) {
    ports.onKeyDown = [this](int n) {
        // Changed at the first dot's key-down, so the dot already on the air keeps 60 ms and the
        // next uses 30 ms.
        if (n == 1) session.useSettings({{40, WaitMethod::Timer, 0}, 0});
    };
    session.send("EE");
    ASSERT_TRUE(told(KeyingEvent::Kind::Idle));
    const auto line = dtr();
    ASSERT_GE(line.size(), 4u);
    const auto n = line.size();
    EXPECT_EQ((line[n - 3].atNs - line[n - 4].atNs) / kMs, 60) << "the first dot at 20 WPM";
    EXPECT_EQ((line[n - 1].atNs - line[n - 2].atNs) / kMs, 30) << "the second at 40 WPM";
}

TEST_F(KeyingSessionTest, ASecondEscReleasesTheLineInTheMiddleOfAnElement) {
    clock.holdWaitsLongerThanNs = 0;  // each unit waits until the test moves the clock
    // At 5 WPM each unit is four times the 20-WPM one, so the dash lasts long enough to be
    // interrupted.
    session.useSettings({{5, WaitMethod::Timer, 0}, 0});
    session.send("TT");
    while (!clock.holding()) std::this_thread::yield();
    session.stop();
    EXPECT_TRUE(session.sending()) << "one Esc lets the character end";
    EXPECT_EQ(dtr().back().value, 1);
    session.stop();
    // A second stop cuts the dash without letting the clock move.
    ASSERT_TRUE(session.waitUntilIdle(5000));
    EXPECT_EQ(dtr().back().value, 0);
    EXPECT_EQ(dtr().back().atNs, 1000 * kMs) << "no virtual time passed: the dash was cut at once";
    // Expects three writes: low on opening, the dash's down, and the release.
    EXPECT_EQ(dtr().size(), 3u) << "opened low, one down, one up, and nothing after";
}

TEST_F(KeyingSessionTest, TheCallingLoopSendsAgainAfterItsPauseUntilAKeyEndsIt) {
    clock.holdWaitsLongerThanNs = 500 * kMs;  // the pause waits for the test; the elements do not
    session.sendRepeating("E", 2000);
    // The first call's E has ended. The loop's pause comes next.
    ASSERT_TRUE(told(KeyingEvent::Kind::CharacterEnded));
    while (!clock.holding()) std::this_thread::yield();
    EXPECT_TRUE(session.looping());
    EXPECT_TRUE(session.sending()) << "the pause is part of the sending";
    // Releases the held pause, so the loop sends again.
    clock.advance(2000 * kMs);
    ASSERT_TRUE(told(KeyingEvent::Kind::CharacterEnded, 2));
    while (!clock.holding()) std::this_thread::yield();
    // 2240 ms is the 240 ms a single E spans here, plus the 2000 ms pause given to sendRepeating.
    EXPECT_EQ(downToDownMs(), (std::vector<std::int64_t>{240 + 2000})) << "the pause counts from the end of the call";
    session.endLoop();
    ASSERT_TRUE(session.waitUntilIdle(5000));
    EXPECT_FALSE(session.looping());
    // The pause between the two calls reads back as a word space.
    EXPECT_EQ(keyed(), "E E");
}

TEST_F(KeyingSessionTest, APortThatCannotBeOpenedDropsTheMessageAndIsTriedAgainForTheNext) {
    // The fixture's port may already be open: let the thread settle before opens start failing.
    ASSERT_TRUE(session.waitUntilIdle(5000));
    recorded.failOpens = "No such file or directory";
    // A different device forces a new open, which fails with the error set just above.
    session.useInterface({CwInterfaceKind::Dtr, "/dev/ttyUSB9", 0});
    session.send("EE");
    ASSERT_TRUE(told(KeyingEvent::Kind::PortFailed));
    EXPECT_TRUE(session.waitUntilIdle(5000));
    const std::vector<KeyingEvent> all = events();
    const auto failed = std::find_if(all.begin(), all.end(),
                                     [](const KeyingEvent& e) { return e.kind == KeyingEvent::Kind::PortFailed; });
    // Dereferencing is sound here: told() has already seen a PortFailed event.
    EXPECT_EQ(failed->error, "No such file or directory");
    EXPECT_TRUE(session.waitingText().empty());
    const std::vector<KeyPortEvent> lines = dtr();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const KeyPortEvent& e) { return e.value == 1; }))
        << "nothing was keyed";

    recorded.failOpens.clear();
    // Counts the idles so far, so the wait below is for one more, after the next message.
    const auto idles = static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [](const KeyingEvent& e) { return e.kind == KeyingEvent::Kind::Idle; }));
    session.send("E");
    ASSERT_TRUE(told(KeyingEvent::Kind::Idle, idles + 1));
    // The next message tries the same device again, and it opens now that opens succeed.
    EXPECT_EQ(dtr().back().device, "/dev/ttyUSB9");
    EXPECT_EQ(keyed(), "E");
}

TEST_F(KeyingSessionTest, AFailedWriteDropsTheRestAndTheNextMessageOpensThePortAgain) {
    session.send("E");
    ASSERT_TRUE(told(KeyingEvent::Kind::Idle));
    // Two writes for that E, two for the next message's first: the down of its second E fails.
    recorded.writesBeforeFailure = 4;
    recorded.failingWrites = 1;
    session.send("EEE");
    ASSERT_TRUE(told(KeyingEvent::Kind::KeyingFailed));
    for (const KeyingEvent& e : events()) {
        if (e.kind == KeyingEvent::Kind::KeyingFailed) {
            EXPECT_EQ(e.error, "Input/output error");
        }
    }
    EXPECT_TRUE(session.waitUntilIdle(5000));
    EXPECT_TRUE(session.waitingText().empty()) << "the rest of the message is dropped";
    // Exactly one close: the failed write closed the port.
    EXPECT_EQ(recorded.eventsOf(KeyPortEvent::Kind::Closed).size(), 1u) << "the port was closed";

    session.send("E");
    // Three character ends: the first message's E, the E of "EEE" keyed before the failure, and
    // the new E.
    ASSERT_TRUE(told(KeyingEvent::Kind::CharacterEnded, 3));
    // Two opens: the first and the reopen after the close.
    EXPECT_EQ(recorded.eventsOf(KeyPortEvent::Kind::Opened).size(), 2u);
}

TEST_F(KeyingSessionTest, EndingTheSessionOnTheAirReleasesTheLineAndClosesThePort) {
    clock.holdWaitsLongerThanNs = 0;
    // A separate session with an empty callback, so destroying it mid-character leaves the
    // fixture's session alone.
    auto owned = std::make_unique<KeyingSession>(ports, clock, [](const KeyingEvent&) {});
    owned->useInterface({CwInterfaceKind::Rts, "/dev/ttyS0", 0});
    owned->send("T");
    while (!clock.holding()) std::this_thread::yield();
    // Destroys the session while the dash waits on the held clock.
    owned.reset();
    const auto rts = recorded.eventsOf(KeyPortEvent::Kind::Rts);
    ASSERT_FALSE(rts.empty());
    EXPECT_EQ(rts.back().value, 0);
    // The release comes before the close, and nothing is recorded after the close.
    EXPECT_EQ(recorded.events().back().kind, KeyPortEvent::Kind::Closed);
}

TEST_F(KeyingSessionTest, TheWinKeyerFeedTakesTheCharactersAndTheThreadKeysNone) {
    // With a WinKey interface the text waits for the keyer feed, and the keying thread writes no
    // line.
    session.useInterface({CwInterfaceKind::WinKey, {}, 0});
    session.send("TU!K");
    EXPECT_EQ(session.takeForKeyer(), 'T');
    EXPECT_EQ(session.takeForKeyer(), 'U');
    EXPECT_EQ(session.takeForKeyer(), 'K') << "the marker is skipped";
    // Once the text is used up, the feed gives nullopt.
    EXPECT_EQ(session.takeForKeyer(), std::nullopt);
    EXPECT_TRUE(dtr().empty());
}

TEST_F(KeyingSessionTest, LettingGoOfThePortsClosesThemBeforeItReturns) {
    session.send("E");
    ASSERT_TRUE(told(KeyingEvent::Kind::Idle));
    session.letGoOfPorts();
    // Checked right after the call returns, with no wait.
    EXPECT_EQ(recorded.events().back().kind, KeyPortEvent::Kind::Closed);
}

TEST_F(KeyingSessionTest, NoInterfaceTakesNothingAndTypedTextIsBounded) {
    session.useInterface({CwInterfaceKind::None, {}, 0});
    session.send("EEE");
    // With no interface the message is not taken, so nothing is sending.
    EXPECT_FALSE(session.sending());
    // Under WinKey nothing keys the queue away, so waitingText shows exactly what append kept.
    session.useInterface({CwInterfaceKind::WinKey, {}, 0});
    session.append(std::string(10'000, 'E'));
    session.append("T");
    // Only the first 4096 characters are kept. The "T" appended after them is not queued either.
    EXPECT_EQ(session.waitingText(), std::string(4096, 'E')) << "a held key cannot queue an hour of Morse";
}

}  // namespace
}  // namespace topband
