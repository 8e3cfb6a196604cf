/*
 * Tests the WinKeyer path of the key command: each test starts an emulated keyer, parses the words
 * and runs runWinKeyerKey through a serial WinKeyer with short timeouts. The fixture's stored
 * WinKey settings and settings store go into the run as well. The tests wait until the host has
 * closed the keyer before they read what it keyed and which commands it received.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "commands/key_command.h"
#include "tests/fakes/fake_settings_store.h"
#include "tests/fakes/winkeyer_emulator.h"
#include "platform/byte_string.h"

namespace topband {
namespace {

using testing::WinKeyerEmulator;
using testing::WinKeyerEmulatorOptions;

// The commands that are neither text nor status requests.
std::vector<std::string> settingCommands(const WinKeyerEmulator& keyer) {
    // A command counts here as a setting when its first byte is below 0x20. The single byte 0x15
    // and commands beginning with 0x1B are left out, along with the text.
    std::vector<std::string> found;
    for (const std::string& c : keyer.commands())
        if (static_cast<unsigned char>(c[0]) < 0x20 && c != bytes({0x15}) && c[0] != 0x1B) found.push_back(c);
    return found;
}

class WinKeyerKeyCommand : public ::testing::Test {
protected:
    int run(const std::vector<std::string>& words) {
        const KeyRequest request = parseKeyArguments(words);
        EXPECT_EQ(request.error, "");
        // The reply timeouts are shortened so that a keyer which never answers fails in well under
        // a second.
        WinKeyerTimeouts quick;
        quick.echoReply = quick.openReply = std::chrono::milliseconds(200);
        quick.statusReply = std::chrono::milliseconds(300);
        const std::unique_ptr<WinKeyer> keyer = makeSerialWinKeyer(quick);
        return runWinKeyerKey(request, *keyer, stored, settings, errors);
    }
    // Makes the emulator run 20 times faster, so the tests end quickly.
    WinKeyerEmulatorOptions fast() {
        WinKeyerEmulatorOptions options;
        options.speedup = 20;
        return options;
    }
    testing::FakeSettingsStore settings;
    WinKeySettings stored;
    std::ostringstream errors;
};

// Port number 3 is resolved to the emulator's device through the ComPort3 setting. The stored
// settings are sent before any text, and the speed is the third setting command. "[" is keyed as
// <AR>.
TEST_F(WinKeyerKeyCommand, APortNumberReachesItsDeviceAndTheStoredSettingsGoFirst) {
    WinKeyerEmulator keyer(fast());
    settings.values["ComPort3"] = keyer.device();
    stored.speed = "30";
    stored.weight = "99";  // sent as the keyer's highest, 90
    stored.leadIn = "x";   // no number: lead-in and tail go as 0
    stored.ratio = "31";   // out of the field's range: not sent
    stored.pinConfig = kPinPtt;
    stored.mode = kModeUltimatic;
    EXPECT_EQ(run({"--winkeyer", "3", "cq [ de"}), 0) << errors.str();
    ASSERT_TRUE(keyer.waitUntil([&] { return !keyer.hostOpen(); }));
    EXPECT_EQ(keyer.keyed(), "CQ <AR> DE");
    EXPECT_EQ(settingCommands(keyer),
              (std::vector<std::string>{bytes({0, 4, 0x55}), bytes({0, 2}), bytes({0x02, 30}), bytes({0x03, 90}),
                                        bytes({0x04, 0, 0}), bytes({0x09, 5}), bytes({0x0E, 32}), bytes({0x0A}),
                                        bytes({0, 3})}));
}

// The speed is the third setting command, the same place it holds in the list above.
TEST_F(WinKeyerKeyCommand, TheSpeedGivenTakesThePlaceOfTheStoredOne) {
    WinKeyerEmulator keyer(fast());
    EXPECT_EQ(run({"--winkeyer", keyer.device(), "--wpm", "35", "E"}), 0) << errors.str();
    ASSERT_TRUE(keyer.waitUntil([&] { return !keyer.hostOpen(); }));
    EXPECT_EQ(settingCommands(keyer)[2], bytes({0x02, 35}));
}

TEST_F(WinKeyerKeyCommand, TheKeyerKeysWhatTheEngineKeysProsignsAsMergedLetters) {
    WinKeyerEmulator keyer(fast());
    // "-" is the engine's BT, never the keyer's hyphen; what the engine does not key is not sent.
    EXPECT_EQ(run({"--winkeyer", keyer.device(), "--wpm", "40", "tu-5nn = k1abc/qrp %#!? ;]\\"}), 0) << errors.str();
    ASSERT_TRUE(keyer.waitUntil([&] { return !keyer.hostOpen(); }));
    EXPECT_EQ(keyer.keyed(), "TU<BT>5NN <BT> K1ABC/QRP ? <KN><SK><CL>");
}

// Thirty prosigns are far more than the 24-byte buffer holds, yet each one arrives whole and the
// emulator counts no overruns.
TEST_F(WinKeyerKeyCommand, ProsignsFillingTheKeyersBufferManyTimesOverAreKeyedWhole) {
    WinKeyerEmulatorOptions small = fast();
    small.bufferCapacity = 24;  // eight merged pairs
    small.speedup = 4;          // slower than the feed, so the buffer fills
    WinKeyerEmulator keyer(small);
    EXPECT_EQ(run({"--winkeyer", keyer.device(), "--wpm", "99", std::string(30, '[')}), 0) << errors.str();
    ASSERT_TRUE(keyer.waitUntil([&] { return !keyer.hostOpen(); }));
    std::string expected;
    for (int i = 0; i < 30; ++i) expected += "<AR>";
    EXPECT_EQ(keyer.keyed(), expected);
    EXPECT_EQ(keyer.overruns(), 0);
}

// The emulator never answers the open, so the command fails after the 200 ms open timeout. The
// error names the device, and nothing is keyed.
TEST_F(WinKeyerKeyCommand, AKeyerThatDoesNotOpenIsAnError) {
    WinKeyerEmulatorOptions silent;
    silent.answerOpen = false;
    WinKeyerEmulator keyer(silent);
    EXPECT_EQ(run({"--winkeyer", keyer.device(), "E"}), 1);
    EXPECT_EQ(errors.str(), "topband key: no WinKeyer answers on " + keyer.device() + " (No Open Response)\n");
    EXPECT_EQ(keyer.keyed(), "");
}

// The keyer is unplugged as soon as anything has been keyed. The emulator runs at only double
// speed, so the twelve letters are still being sent when it goes. The thread is joined before the
// status and the error message are checked.
TEST_F(WinKeyerKeyCommand, AKeyerLostMidMessageEndsTheCommandWithItsReason) {
    WinKeyerEmulatorOptions slow;
    slow.speedup = 2;
    WinKeyerEmulator keyer(slow);
    std::thread unplug([&] {
        keyer.waitUntil([&] { return !keyer.keyed().empty(); });
        keyer.vanish();
    });
    const int status = run({"--winkeyer", keyer.device(), "--wpm", "20", "EEEEEEEEEEEE"});
    unplug.join();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors.str(), "topband key: " + keyer.device() + ": the WinKeyer went away\n");
}

}  // namespace
}  // namespace topband
