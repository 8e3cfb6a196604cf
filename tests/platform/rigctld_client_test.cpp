// The rigctld client against a loopback rigctld that answers as told: replies in pieces, errors,
// a stall in the middle of a reply, a hang-up and garbage, each noticed once and mended.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/rig_control.h"
#include "tests/fakes/fake_rigctld.h"
#include "tests/platform/rig_events.h"

namespace topband {
namespace {

using namespace std::chrono_literals;
using testing::FakeRigctld;
using testing::FakeRigctldReply;
using testing::RigEvents;
using testing::waitUntil;
using ::testing::HasSubstr;

// The client tests' timings. Counts such as at least four polls within 400 ms rest on these
// values.
RigTimings quickTimings() { return {50ms, 300ms, 100ms}; }

class RigctldClientTest : public ::testing::Test {
protected:
    RigctldClientTest()
        : server([this](const std::string& line) { return reply(line); }), rig(makeRigctldClient(quickTimings())) {
        events.watch(*rig);
    }

    // The dummy radio's answer unless a test has its own.
    FakeRigctldReply reply(const std::string& line) {
        // The test's answer goes first. When it gives nullopt for a line, the dummy radio answers
        // from hz, so a test overrides only the commands it cares about.
        if (answer) {
            if (auto special = answer(line)) return *special;
        }
        return testing::dummyRadioReply(line, hz);
    }

    void start() {
        rig->start({"127.0.0.1", server.port()});
        // Every test that calls start begins with a client that has read one frequency. An ASSERT
        // in this void helper ends only the helper, not the test.
        ASSERT_TRUE(waitUntil([&] { return rig->frequencyHz().has_value(); }));
    }

    // Counts whole lines, so "+f currVFO" is not counted as "+f".
    int count(const std::string& line) const { return static_cast<int>(std::ranges::count(server.received(), line)); }

    // The frequency the dummy radio reports. A change mid-test shows up at a later poll.
    long long hz = 1'832'500;
    std::function<std::optional<FakeRigctldReply>(const std::string&)> answer;
    FakeRigctld server;
    std::unique_ptr<RigControl> rig;
    RigEvents events;
};

TEST_F(RigctldClientTest, AsksForTheVfoModeThenPollsTheFrequency) {
    start();
    EXPECT_EQ(rig->frequencyHz(), 1'832'500);
    EXPECT_EQ(server.received().front(), "+\\chk_vfo");
    // One true and nothing more means one connection and no loss.
    EXPECT_EQ(events.answering, (std::vector<bool>{true}));
    hz = 1'834'000;
    EXPECT_TRUE(waitUntil([&] { return rig->frequencyHz() == 1'834'000; }));
    // At least two polls: one read the old frequency and one read the new.
    EXPECT_GE(count("+f"), 2);
    EXPECT_TRUE(events.errors.empty());
}

// rigctld started with --vfo wants the VFO named in each command.
TEST_F(RigctldClientTest, NamesTheVfoWhenRigctldWantsIt) {
    answer = [this](const std::string& line) -> std::optional<FakeRigctldReply> {
        if (line == "+\\chk_vfo") return FakeRigctldReply{"ChkVFO: 1\n"};
        if (line == "+f currVFO") return FakeRigctldReply{"get_freq: currVFO\nFrequency: 1840000\nRPRT 0\n"};
        if (line.starts_with("+F currVFO ")) return FakeRigctldReply{"RPRT 0\n"};
        return FakeRigctldReply{"RPRT -1\n"};
    };
    start();
    EXPECT_EQ(rig->frequencyHz(), 1'840'000);
    rig->tune(1'822'000);
    EXPECT_TRUE(waitUntil([&] { return count("+F currVFO 1822000") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return events.tuned == std::vector<std::int64_t>{1'822'000}; }));
    // With the VFO named, the bare "+f" never goes out. This answer would give RPRT -1 to anything
    // it does not name.
    EXPECT_EQ(count("+f"), 0);
}

TEST_F(RigctldClientTest, RepliesCutIntoSingleBytesReadWhole) {
    answer = [this](const std::string& line) -> std::optional<FakeRigctldReply> {
        auto whole = testing::dummyRadioReply(line, hz);
        // Each reply is sent one byte at a time, so every line is split across reads.
        whole.pieceSize = 1;
        return whole;
    };
    start();
    EXPECT_EQ(rig->frequencyHz(), 1'832'500);
    rig->readMode();
    EXPECT_TRUE(waitUntil([&] { return !events.modes.empty(); }));
    EXPECT_EQ(events.modes.front().mode, "CW");
    EXPECT_EQ(events.modes.front().passbandHz, 500);
    EXPECT_TRUE(events.lost.empty());
}

TEST_F(RigctldClientTest, TuningSetsTheFrequencyAndTheNextPollReadsIt) {
    start();
    rig->tune(1'812'300);
    EXPECT_TRUE(waitUntil([&] { return rig->frequencyHz() == 1'812'300; }));
    EXPECT_EQ(count("+F 1812300"), 1);
    EXPECT_EQ(events.tuned, (std::vector<std::int64_t>{1'812'300}));
}

// A refusal is said once and never retried: one F for one tune, one message for a poll that
// keeps failing.
TEST_F(RigctldClientTest, RadioErrorsAreSaidOnceAndNotRetried) {
    // start comes before the refusing answer, so the connection is made with dummy replies. Only
    // the later F and f are refused.
    start();
    answer = [](const std::string& line) -> std::optional<FakeRigctldReply> {
        if (line.starts_with("+F ")) return FakeRigctldReply{"set_freq: 1\nRPRT -9\n"};
        if (line == "+f") return FakeRigctldReply{"get_freq:\nRPRT -5\n"};
        return std::nullopt;
    };
    rig->tune(1'810'000);
    // 400 ms holds several polls. One F shows the tune was not retried, and two errors show the
    // failing poll was said once, not at each poll.
    testing::runEventsFor(400ms);
    EXPECT_EQ(count("+F 1810000"), 1);
    EXPECT_GE(count("+f"), 4);
    ASSERT_EQ(events.errors.size(), 2u);
    EXPECT_THAT(events.errors[0], HasSubstr("the radio rejected the command (RPRT -9)"));
    EXPECT_THAT(events.errors[1], HasSubstr("did not answer in time (RPRT -5)"));
    // A refusal forgets the frequency but keeps the connection, so lost stays empty and answering
    // stays true.
    EXPECT_FALSE(rig->frequencyHz());
    EXPECT_TRUE(events.lost.empty());
    EXPECT_TRUE(rig->answering());
}

// One way rigctld can break its reply to +f. It carries a name for test output and the text the
// loss message must hold.
struct BrokenReply {
    const char* what;
    FakeRigctldReply reply;
    const char* said;
    // Prints the case name instead of the reply bytes.
    friend void PrintTo(const BrokenReply& c, std::ostream* os) { *os << c.what; }
};

class RigctldBrokenReply : public RigctldClientTest, public ::testing::WithParamInterface<BrokenReply> {};

// A reply that stalls, hangs up or makes no sense: the frequency is forgotten within a second,
// the loss said once however often the reconnection meets the same, and once the radio answers
// again the polling goes on by itself.
TEST_P(RigctldBrokenReply, IsNoticedSaidOnceAndMended) {
    start();
    bool broken = true;
    answer = [&](const std::string& line) -> std::optional<FakeRigctldReply> {
        // Only +f breaks, so chk_vfo still succeeds on each reconnection and the client keeps
        // coming back to the broken poll.
        if (broken && line == "+f") return GetParam().reply;
        return std::nullopt;
    };
    const auto began = std::chrono::steady_clock::now();
    // The wait allows two seconds, but the loss must be seen within one.
    ASSERT_TRUE(waitUntil([&] { return !rig->frequencyHz(); }, 2s));
    EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
    // Three connections mean at least two reconnections met the same broken reply, yet lost must
    // still hold one entry.
    ASSERT_TRUE(waitUntil([&] { return server.connections() >= 3; }));
    ASSERT_EQ(events.lost.size(), 1u);
    EXPECT_THAT(events.lost[0], HasSubstr(GetParam().said));
    broken = false;
    EXPECT_TRUE(waitUntil([&] { return rig->frequencyHz() == 1'832'500; }));
    // true, false, true: one loss and one recovery.
    EXPECT_EQ(events.answering, (std::vector<bool>{true, false, true}));
}

// The partial line and the empty reply leave the client waiting, and the hang-up case closes the
// connection. The reader refuses the rest: control bytes, a 5000-byte line, hundreds of empty
// lines, a frequency with letters and an RPRT with no number.
INSTANTIATE_TEST_SUITE_P(
    Replies, RigctldBrokenReply,
    ::testing::Values(
        BrokenReply{"stall mid-reply", {"get_freq:\nFreq"}, "is silent"},
        BrokenReply{"no reply at all", {""}, "is silent"},
        BrokenReply{"hang-up", {"", 0, true}, "rigctld at 127.0.0.1:"},
        BrokenReply{"binary garbage", {std::string("\x01\xFF\x00zz\n", 6)}, "could not be read"},
        BrokenReply{"an endless line", {std::string(5000, 'x')}, "could not be read"},
        BrokenReply{"endless lines", {std::string(40, 'x') + "\n" + std::string(40 * 20, '\n')}, "could not be read"},
        BrokenReply{"a frequency that is no number", {"Frequency: 18x\nRPRT 0\n"}, "could not be read"},
        BrokenReply{"no RPRT code", {"Frequency: 1832500\nRPRT zero\n"}, "could not be read"}));

TEST_F(RigctldClientTest, NobodyListeningIsSaidOnceAndTuningIsRefused) {
    auto rigctld = makeRigctldClient(quickTimings());
    RigEvents watched;
    watched.watch(*rigctld);
    rigctld->start({"127.0.0.1", testing::freeLoopbackPort()});
    testing::runEventsFor(500ms);
    ASSERT_EQ(watched.lost.size(), 1u);
    EXPECT_THAT(watched.lost[0], HasSubstr("Rig not answering: rigctld at 127.0.0.1:"));
    // Tuning while not answering is refused at once: the error is there right after tune returns,
    // with no events run.
    rigctld->tune(1'830'000);
    ASSERT_EQ(watched.errors.size(), 1u);
    EXPECT_THAT(watched.errors[0], HasSubstr("not tuned"));
    rigctld->stop();
    EXPECT_FALSE(rigctld->started());
}

}  // namespace
}  // namespace topband
