/*
 * Tests a serial WinKeyer driver against an in-process emulator. The tests cover how status bytes
 * are classed, how incoming bytes are sorted, the open handshake and its failures, clamping or
 * refusal of settings, paced text feeding, and losing the device. OpenKeyer builds an emulator and
 * a keyer and opens the one on the other; most tests then drive the keyer and compare the command
 * strings the emulator recorded. Reading wk_getstatus every few milliseconds stands in for the
 * program's feed. Because those reads add status requests to the record, commandsAfterOpen removes
 * them, along with the two opening commands, before any comparison.
 */
#include "platform/winkeyer.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <thread>

#include "tests/fakes/winkeyer_emulator.h"
#include "tests/support/case_printing.h"
#include "platform/byte_string.h"

namespace topband {
namespace {

using testing::WinKeyerEmulator;
using testing::WinKeyerEmulatorOptions;

// Short waits, so that a keyer that does not answer is found out quickly.
WinKeyerTimeouts quickTimeouts() {
    WinKeyerTimeouts t;
    t.echoReply = std::chrono::milliseconds(200);
    t.openReply = std::chrono::milliseconds(200);
    t.statusReply = std::chrono::milliseconds(300);
    t.statusPoll = std::chrono::milliseconds(20);
    return t;
}

// Tests compare the emulator's recorded commands against these strings, so each must match the
// driver's bytes exactly.
const std::string kEcho = bytes({0x00, 0x04, 0x55});
const std::string kHostOpen = bytes({0x00, 0x02});
const std::string kHostClose = bytes({0x00, 0x03});
const std::string kStatusRequest = bytes({0x15});

// The commands after the open, without the status requests the status reads add.
std::vector<std::string> commandsAfterOpen(const WinKeyerEmulator& keyer) {
    std::vector<std::string> all = keyer.commands();
    std::vector<std::string> after;
    // Starts at 2 to skip kEcho and kHostOpen, which a successful open records first; with two or
    // fewer commands the result is empty.
    for (std::size_t i = 2; i < all.size(); ++i)
        if (all[i] != kStatusRequest) after.push_back(all[i]);
    return after;
}

// An emulated keyer and a WinKeyer opened on it.
struct OpenKeyer {
    // The open runs in the constructor and its code is stored rather than asserted, so each test
    // decides whether a failed open stops it (ASSERT) or is only checked (EXPECT).
    explicit OpenKeyer(WinKeyerEmulatorOptions options = {}, WinKeyerTimeouts timeouts = quickTimeouts())
        : emulator(options), keyer(makeSerialWinKeyer(timeouts)) {
        std::uint8_t version = 0;
        result = keyer->wk_open(version, emulator.device());
        // Widened to int, so a failing comparison prints a number rather than a character.
        openedVersion = version;
    }
    // Declared before keyer, so the emulator is built before the body opens its device and is
    // destroyed only after the keyer.
    WinKeyerEmulator emulator;
    std::unique_ptr<WinKeyer> keyer;
    int result = -1;
    int openedVersion = 0;
};

// Reads the status every few milliseconds, as a feed does, until `done` holds or the keyer is lost.
bool pollStatusUntil(WinKeyer& keyer, const std::function<bool(int)>& done) {
    // 2000 rounds with a 5 ms sleep allow roughly ten seconds; `done` is checked before sleeping,
    // so a condition that already holds returns after a single read.
    for (int i = 0; i < 2000; ++i) {
        if (done(keyer.wk_getstatus())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

struct StatusCase {
    int statusByte;
    int value;
};
void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << std::hex << c.statusByte << std::dec << " -> " << c.value;
}

class WinKeyerStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(WinKeyerStatus, BusyReadsAboveZeroAndXoffReadsFull) {
    // statusByte is held as an int so PrintTo's std::hex prints it as a number; it is narrowed
    // only here.
    EXPECT_EQ(winKeyerStatusValue(static_cast<std::uint8_t>(GetParam().statusByte)), GetParam().value);
}

// Each case pairs a raw byte with the class winKeyerStatusValue must give; the last two must leave
// the status at idle.
INSTANTIATE_TEST_SUITE_P(Bytes, WinKeyerStatus,
                         ::testing::Values(StatusCase{0xC0, kWkStatusIdle}, StatusCase{0xC4, kWkStatusBusy},
                                           StatusCase{0xC5, kWkStatusFull}, StatusCase{0xC1, kWkStatusFull},
                                           StatusCase{0xD0, kWkStatusBusy}, StatusCase{0xC8, kWkStatusBusy},
                                           StatusCase{0xC2, kWkStatusBusy},
                                           // a speed-pot byte is no status
                                           StatusCase{0x85, kWkStatusIdle}, StatusCase{0xBF, kWkStatusIdle}));

TEST(WinKeyerInput, RepliesAreKeptOnlyWhileAwaitedInOrderAndBounded) {
    WinKeyerInput input;
    // Before awaitReplies(true), a byte sorts as Other and is not queued, so takeReply finds
    // nothing.
    EXPECT_EQ(input.sort(0x55), WinKeyerInput::Kind::Other);
    EXPECT_FALSE(input.takeReply()) << "the echo of a sent character is no reply";

    input.awaitReplies(true);
    EXPECT_EQ(input.sort(0xC4), WinKeyerInput::Kind::Status);
    EXPECT_EQ(input.sort(0x9F), WinKeyerInput::Kind::SpeedPot);
    // A device that babbles while the echo is awaited.
    for (int i = 0; i < 10000; ++i) input.sort(static_cast<std::uint8_t>(0x55 + i % 16));
    EXPECT_EQ(input.waitingReplies(), WinKeyerInput::kMaxWaitingReplies);
    EXPECT_EQ(input.takeReply(), 0x55);
    EXPECT_EQ(input.takeReply(), 0x56);
    EXPECT_EQ(input.status(), 0xC4);

    // Turning the wait off drops every queued reply.
    input.awaitReplies(false);
    EXPECT_EQ(input.waitingReplies(), 0u);
}

TEST(WinKeyerOpen, EchoTestThenHostOpenGiveTheVersionAndASecondOpenSendsNothing) {
    OpenKeyer open;
    ASSERT_EQ(open.result, kWkSuccess);
    EXPECT_EQ(open.openedVersion, 23);
    EXPECT_TRUE(open.keyer->isOpen());
    EXPECT_EQ(open.emulator.commands(), (std::vector<std::string>{kEcho, kHostOpen}));
    // The emulator runs on its own, so its host-open state is waited for rather than read at once.
    ASSERT_TRUE(open.emulator.waitUntil([&] { return open.emulator.hostOpen(); }));

    // Preset to 77 to show that a refused second open leaves the version untouched and records no
    // third command.
    std::uint8_t version = 77;
    EXPECT_EQ(open.keyer->wk_open(version, open.emulator.device()), kWkAlreadyOpen);
    EXPECT_EQ(version, 77);
    EXPECT_EQ(open.emulator.commands().size(), 2u);
}

TEST(WinKeyerOpen, StrayPotAndStatusBytesAreNotTakenForTheReplies) {
    WinKeyerEmulatorOptions options;
    options.strayBytesBeforeReplies = true;
    // 31 differs from the default 23, so the result proves the version came from this emulator's
    // reply and not from a stray byte.
    options.version = 31;
    OpenKeyer open(options);
    EXPECT_EQ(open.result, kWkSuccess);
    EXPECT_EQ(open.openedVersion, 31);
}

TEST(WinKeyerOpen, CloseReturnsTheKeyerToStandaloneAndItOpensAgain) {
    OpenKeyer open;
    ASSERT_EQ(open.result, kWkSuccess);
    open.keyer->wk_close();
    EXPECT_FALSE(open.keyer->isOpen());
    ASSERT_TRUE(open.emulator.waitUntil([&] { return !open.emulator.hostOpen(); }));
    EXPECT_EQ(open.emulator.commands().back(), kHostClose);
    open.keyer->wk_close();  // closing twice is harmless

    std::uint8_t version = 0;
    // The same keyer object reopens on the same device after a close.
    EXPECT_EQ(open.keyer->wk_open(version, open.emulator.device()), kWkSuccess);
    EXPECT_EQ(version, 23);
}

// A program that ends while the keyer sends (a signal, File > Exit) closes it: the keyer drops
// what it holds, and the character it is on, before it goes back to standalone operation.
TEST(WinKeyerOpen, ClosingWhileSendingClearsTheBufferFirst) {
    OpenKeyer open;
    ASSERT_EQ(open.result, kWkSuccess);
    // At 5 wpm the keyer is still sending when the close comes.
    open.keyer->wk_wpm(5);  // each character takes seconds
    open.keyer->sendText("CQ TEST");
    // Waiting for a status above idle makes sure sending has begun before the close.
    ASSERT_TRUE(pollStatusUntil(*open.keyer, [](int status) { return status > kWkStatusIdle; }));
    open.keyer->wk_close();
    ASSERT_TRUE(open.emulator.waitUntil([&] { return !open.emulator.hostOpen(); }));
    const std::vector<std::string> sent = commandsAfterOpen(open.emulator);
    ASSERT_GE(sent.size(), 2u);
    // Status requests are filtered out, so this one-byte command must be the last real command
    // before kHostClose, with no other command between them.
    EXPECT_EQ(sent[sent.size() - 2], bytes({0x0A}));
    EXPECT_EQ(sent.back(), kHostClose);
}

struct OpenFailureCase {
    bool answerEcho;
    bool answerOpen;
    int result;
    // Defaults to 23, so only the third case overrides it: a version of 0, even with both replies
    // answered, still counts as no open response.
    std::uint8_t version = 23;
};
void PrintTo(const OpenFailureCase& c, std::ostream* out) {
    *out << "echo " << testing::yesNo(c.answerEcho) << ", open " << testing::yesNo(c.answerOpen) << ", version "
         << int{c.version} << " -> " << c.result;
}

class WinKeyerOpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(WinKeyerOpenFailure, AKeyerThatDoesNotAnswerGivesVersionZeroAndLeavesThePortClosed) {
    WinKeyerEmulatorOptions options;
    options.answerEcho = GetParam().answerEcho;
    options.answerOpen = GetParam().answerOpen;
    options.version = GetParam().version;
    WinKeyerEmulator emulator(options);
    const std::unique_ptr<WinKeyer> keyer = makeSerialWinKeyer(quickTimeouts());
    // Preset to 99, so expecting 0 proves that a failed open writes 0 and does not leave the old
    // value.
    std::uint8_t version = 99;
    EXPECT_EQ(keyer->wk_open(version, emulator.device()), GetParam().result);
    EXPECT_EQ(version, 0);
    EXPECT_FALSE(keyer->isOpen());
    // A keyer that never opened reads idle.
    EXPECT_EQ(keyer->wk_getstatus(), kWkStatusIdle);
}

INSTANTIATE_TEST_SUITE_P(Answers, WinKeyerOpenFailure,
                         ::testing::Values(OpenFailureCase{false, true, kWkNoEchoResponse},
                                           OpenFailureCase{true, false, kWkNoOpenResponse},
                                           OpenFailureCase{true, true, kWkNoOpenResponse, 0}));

TEST(WinKeyerOpen, WhatIsNoSerialPortFailsToOpen) {
    const std::unique_ptr<WinKeyer> keyer = makeSerialWinKeyer(quickTimeouts());
    // The same keyer is reused for each device, and every attempt gives kWkComOpenFailed, never
    // kWkAlreadyOpen, so a failed open does not mark the keyer open.
    for (const char* device : {"/dev/null", "/nonexistent/ttyUSB9", ""}) {
        std::uint8_t version = 5;
        EXPECT_EQ(keyer->wk_open(version, device), kWkComOpenFailed) << device;
        EXPECT_EQ(version, 0) << device;
    }
}

struct SettingCase {
    const char* call;
    std::function<void(WinKeyer&)> send;
    // A refused call sends nothing, so only the backspace is expected.
    std::string sent;  // empty: refused
};
void PrintTo(const SettingCase& c, std::ostream* out) { *out << c.call << " -> " << testing::quoted(c.sent); }

class WinKeyerSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(WinKeyerSetting, OnlyValuesTheKeyerAcceptsAreSentTheOthersClampedToTheNearest) {
    OpenKeyer open;
    ASSERT_EQ(open.result, kWkSuccess);
    GetParam().send(*open.keyer);
    // Commands go out in order, so once the backspace is recorded any command the call sent is
    // recorded too. Without it, a refused call would leave nothing to wait for.
    open.keyer->wk_backspace();  // marks the end of what the call sent
    std::vector<std::string> expected;
    if (!GetParam().sent.empty()) expected.push_back(GetParam().sent);
    expected.push_back(bytes({0x08}));
    ASSERT_TRUE(open.emulator.waitUntil([&] { return commandsAfterOpen(open.emulator).size() >= expected.size(); }));
    EXPECT_EQ(commandsAfterOpen(open.emulator), expected);
}

// Worked bounds: wpm 0 and 4 become 5 and 100 becomes 99; weight 0 becomes 10 and 99 becomes 90;
// ratio 32 becomes 33 and 67 becomes 66; lead 300 becomes 250 and tail -1 becomes 0. Pins 256 and
// mode -1 are refused outright rather than clamped.
INSTANTIATE_TEST_SUITE_P(
    Values, WinKeyerSetting,
    ::testing::Values(
        // A speed of 0 would hand the speed to the keyer's knob.
        SettingCase{"wpm 0", [](WinKeyer& k) { k.wk_wpm(0); }, bytes({0x02, 5})},
        SettingCase{"wpm 4", [](WinKeyer& k) { k.wk_wpm(4); }, bytes({0x02, 5})},
        SettingCase{"wpm 18", [](WinKeyer& k) { k.wk_wpm(18); }, bytes({0x02, 18})},
        SettingCase{"wpm 99", [](WinKeyer& k) { k.wk_wpm(99); }, bytes({0x02, 99})},
        SettingCase{"wpm 100", [](WinKeyer& k) { k.wk_wpm(100); }, bytes({0x02, 99})},
        SettingCase{"weight 0", [](WinKeyer& k) { k.wk_weight(0); }, bytes({0x03, 10})},
        SettingCase{"weight 50", [](WinKeyer& k) { k.wk_weight(50); }, bytes({0x03, 50})},
        SettingCase{"weight 99", [](WinKeyer& k) { k.wk_weight(99); }, bytes({0x03, 90})},
        SettingCase{"ratio 32", [](WinKeyer& k) { k.wk_ditdah_ratio(32); }, bytes({0x17, 33})},
        SettingCase{"ratio 50", [](WinKeyer& k) { k.wk_ditdah_ratio(50); }, bytes({0x17, 50})},
        SettingCase{"ratio 67", [](WinKeyer& k) { k.wk_ditdah_ratio(67); }, bytes({0x17, 66})},
        SettingCase{"lead 5 tail 8", [](WinKeyer& k) { k.wk_ptt_leadtail(5, 8); }, bytes({0x04, 5, 8})},
        SettingCase{"lead 300 tail -1", [](WinKeyer& k) { k.wk_ptt_leadtail(300, -1); }, bytes({0x04, 250, 0})},
        SettingCase{"pins 6", [](WinKeyer& k) { k.wk_pincfg(6); }, bytes({0x09, 6})},
        SettingCase{"pins 256", [](WinKeyer& k) { k.wk_pincfg(256); }, ""},
        SettingCase{"mode 48", [](WinKeyer& k) { k.wk_setmode(48); }, bytes({0x0E, 48})},
        SettingCase{"mode -1", [](WinKeyer& k) { k.wk_setmode(-1); }, ""},
        // Text in the keyer's terms goes whole or not at all: a stray control byte would be a
        // command (Ctrl+Y keys the transmitter), a cut merge would swallow the next character.
        SettingCase{"merged letters",
                    [](WinKeyer& k) {
                        // A merge byte followed by two letters is sent whole, as three bytes.
                        k.sendText(bytes({0x1B, 'B', 'T'}));
                    },
                    bytes({0x1B, 'B', 'T'})},
        SettingCase{"text holding a control byte", [](WinKeyer& k) { k.sendText("K\x19"); }, ""},
        SettingCase{"a merge cut short",
                    [](WinKeyer& k) {
                        // With only one letter after the merge byte, the whole text is refused and
                        // nothing is sent.
                        k.sendText(bytes({0x1B, 'B'}));
                    },
                    ""},
        SettingCase{"a merge of a digit",
                    [](WinKeyer& k) {
                        // A digit in a merge is refused as well, even though the length is
                        // complete.
                        k.sendText(bytes({0x1B, 'B', '1'}));
                    },
                    ""},
        SettingCase{"text beyond Z", [](WinKeyer& k) { k.sendText("k"); }, ""}));

TEST(WinKeyerFeed, ARunOfTextIsKeyedInOrderWithoutOverrunningTheBuffer) {
    WinKeyerEmulatorOptions options;
    // A buffer far smaller than the 200-character run, so the test can only pass if the feed waits
    // on the status.
    options.bufferCapacity = 60;
    options.speedup = 10;
    // The program's own patience: the emulator runs in this process and may be held up on a busy
    // machine longer than the quick timeouts allow, which is not what this test is about.
    OpenKeyer open(options, WinKeyerTimeouts{});
    ASSERT_EQ(open.result, kWkSuccess);
    open.keyer->wk_wpm(99);
    std::string text;
    for (int i = 0; i < 200; ++i) text.push_back(static_cast<char>('A' + i % 26));
    for (const char c : text) {
        // Each character is sent only after the status reads below full; the emulator counting no
        // overruns and keying exactly the text proves both pacing and order.
        ASSERT_TRUE(pollStatusUntil(*open.keyer, [](int status) { return status < kWkStatusFull; }));
        open.keyer->sendText(std::string(1, c));
    }
    // Waiting for idle lets the emulator finish keying before keyed() is compared.
    ASSERT_TRUE(pollStatusUntil(*open.keyer, [](int status) { return status == kWkStatusIdle; }));
    EXPECT_TRUE(open.keyer->lostReason().empty());
    EXPECT_EQ(open.emulator.overruns(), 0);
    EXPECT_EQ(open.emulator.keyed(), text);
}

TEST(WinKeyerFeed, AFullBufferReadsFullUntilItIsCleared) {
    WinKeyerEmulatorOptions options;
    options.bufferCapacity = 30;
    OpenKeyer open(options);
    ASSERT_EQ(open.result, kWkSuccess);
    open.keyer->wk_wpm(5);  // each character takes seconds
    // At 5 wpm almost nothing drains while the 25 characters go in, so the status reaches full.
    for (int i = 0; i < 25; ++i) open.keyer->sendText("E");
    EXPECT_TRUE(pollStatusUntil(*open.keyer, [](int status) { return status >= kWkStatusFull; }));
    // A speed-pot byte arriving while the buffer is full must not change the reading; only
    // wk_clearbuf brings it back to idle, and the keyer stays open throughout.
    open.emulator.turnSpeedPot(12);  // a turn of the knob changes nothing
    open.keyer->wk_clearbuf();
    EXPECT_TRUE(pollStatusUntil(*open.keyer, [](int status) { return status == kWkStatusIdle; }));
    EXPECT_TRUE(open.keyer->isOpen());
}

struct LossCase {
    const char* what;
    std::function<void(WinKeyerEmulator&)> lose;
};
void PrintTo(const LossCase& c, std::ostream* out) { *out << c.what; }

class WinKeyerLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(WinKeyerLoss, AKeyerLostMidMessageClosesThePortAndSaysWhy) {
    OpenKeyer open;
    ASSERT_EQ(open.result, kWkSuccess);
    open.keyer->sendText("CQ CQ TEST");
    GetParam().lose(open.emulator);
    // Status reads go on until isOpen turns false, within the poll's roughly ten seconds.
    EXPECT_TRUE(pollStatusUntil(*open.keyer, [&](int) { return !open.keyer->isOpen(); }));
    EXPECT_NE(open.keyer->lostReason(), "");
    // Once lost, the keyer reads idle, ignores text, and still accepts a close.
    EXPECT_EQ(open.keyer->wk_getstatus(), kWkStatusIdle);
    open.keyer->sendText("E");  // ignored, not an error
    open.keyer->wk_close();
}

INSTANTIATE_TEST_SUITE_P(Ways, WinKeyerLoss,
                         ::testing::Values(LossCase{"stops answering", [](WinKeyerEmulator& e) { e.stopAnswering(); }},
                                           LossCase{"vanishes", [](WinKeyerEmulator& e) { e.vanish(); }}));

TEST(WinKeyerFeed, ALostKeyerOpensAgainWhenItAnswersOnceMore) {
    OpenKeyer open;
    ASSERT_EQ(open.result, kWkSuccess);
    // A separate emulator with its own device, made before the first one vanishes. Reopening on it
    // succeeds and clears the earlier lostReason.
    WinKeyerEmulator replacement;
    open.emulator.vanish();
    EXPECT_TRUE(pollStatusUntil(*open.keyer, [&](int) { return !open.keyer->isOpen(); }));
    std::uint8_t version = 0;
    EXPECT_EQ(open.keyer->wk_open(version, replacement.device()), kWkSuccess);
    EXPECT_EQ(open.keyer->lostReason(), "");
}

}  // namespace
}  // namespace topband
