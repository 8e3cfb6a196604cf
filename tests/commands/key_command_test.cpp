/*
 * Tests the key command: parseKeyArguments turns the command's words into a KeyRequest or an
 * error, and runKey keys that request on recording serial ports driven by a virtual clock. Each
 * keying test runs the parsed request and then checks the recorded writes, each with its time in
 * nanoseconds and its level, and checks the text written to the error stream. runListPorts is
 * tested apart, against a fake settings store.
 */
#include "commands/key_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "tests/fakes/fake_settings_store.h"
#include "tests/fakes/recording_key_ports.h"
#include "tests/fakes/virtual_element_clock.h"

namespace topband {
namespace {

using testing::KeyPortEvent;
using Kind = KeyPortEvent::Kind;

// One millisecond in the clock's nanoseconds. At 20 WPM one unit is 60 * kMs.
constexpr std::int64_t kMs = 1'000'000;

// The "--line=rts" form is accepted as well as an option and its value given as two words. The
// words left after the last option are joined with single spaces to make the text.
TEST(KeyArguments, OptionsSetTheEngineAndTheWordsAfterThemAreTheText) {
    const KeyRequest r = parseKeyArguments({"--port-device", "/dev/pts/3", "--line=rts", "--wpm", "40", "--method",
                                            "loop", "--word-space", "-8", "--loop-offset", "2000000", "CQ", "TEST"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.device, "/dev/pts/3");
    EXPECT_EQ(r.line, SerialLine::Rts);
    EXPECT_EQ(r.timing.wpm, 40);
    EXPECT_EQ(r.timing.method, WaitMethod::Loop);
    EXPECT_EQ(r.wordSpace, -8);
    EXPECT_EQ(r.loopOffset, 2'000'000);
    EXPECT_EQ(r.text, "CQ TEST");

    // "--" ends the options, so "--E--" is the text. The second request also shows the defaults:
    // the DTR line, 13 WPM, the timer method, no word space and no loop offset.
    const KeyRequest plain = parseKeyArguments({"--port-device", "/dev/ttyUSB0", "--", "--E--"});
    ASSERT_EQ(plain.error, "");
    EXPECT_EQ(plain.line, SerialLine::Dtr);
    EXPECT_EQ(plain.timing.wpm, 13);
    EXPECT_EQ(plain.timing.method, WaitMethod::Timer);
    EXPECT_EQ(plain.wordSpace, 0);
    EXPECT_FALSE(plain.loopOffset);
    EXPECT_EQ(plain.text, "--E--");
}

// Each case breaks one rule. The cases are a missing device or text, an option with no value, an
// unknown line, method or option, a speed out of range or not a whole number, and a word space
// below -8. The others are a zero loop offset, an option after the text, a device given together
// with a WinKeyer, and WinKeyer speeds of 4, 100 or 25.5 where 35 and 99 pass.
TEST(KeyArguments, WordsThatMakeNoSenseAreRefused) {
    const std::vector<std::vector<std::string>> refused = {
        {"E"},
        {"--port-device", "/dev/ttyS0"},
        {"--port-device"},
        {"--port-device", "/dev/ttyS0", "--line", "cts", "E"},
        {"--port-device", "/dev/ttyS0", "--wpm", "0", "E"},
        {"--port-device", "/dev/ttyS0", "--wpm", "fast", "E"},
        {"--port-device", "/dev/ttyS0", "--wpm", "1001", "E"},
        {"--port-device", "/dev/ttyS0", "--method", "busy", "E"},
        {"--port-device", "/dev/ttyS0", "--word-space", "-9", "E"},
        {"--port-device", "/dev/ttyS0", "--word-space", "1.5", "E"},
        {"--port-device", "/dev/ttyS0", "--loop-offset", "0", "E"},
        {"--port-device", "/dev/ttyS0", "--speed", "20", "E"},
        {"--port-device", "/dev/ttyS0", "E", "--wpm"},
        {"--port-device", "/dev/ttyS0", "--winkeyer", "3", "E"},
        {"--winkeyer", "3"},
        {"--winkeyer", "3", "--wpm", "4", "E"},
        {"--winkeyer", "3", "--wpm", "100", "E"},
        {"--winkeyer", "3", "--wpm", "25.5", "E"},
    };
    // The joined words go with each failure so that the case which parsed can be told.
    for (const auto& words : refused) {
        std::string joined;
        for (const auto& w : words) joined += w + " ";
        EXPECT_NE(parseKeyArguments(words).error, "") << joined;
    }
}

// Runs a request against recording ports that take their times from the virtual clock. By default
// terminated returns 0, meaning that no signal came.
class KeyCommand : public ::testing::Test {
protected:
    // The request must parse. The value returned is the exit status of runKey.
    int run(const std::vector<std::string>& words) {
        const KeyRequest request = parseKeyArguments(words);
        EXPECT_EQ(request.error, "");
        return runKey(request, ports, clock, terminated, errors);
    }
    // (time, level) of the writes to one line, the open's included.
    std::vector<std::pair<std::int64_t, int>> writes(Kind kind) const {
        std::vector<std::pair<std::int64_t, int>> found;
        for (const KeyPortEvent& e : ports.eventsOf(kind)) found.emplace_back(e.atNs, e.value);
        return found;
    }

    // The ports are built on this clock, so every write is stamped with the clock's virtual time.
    testing::VirtualElementClock clock;
    testing::RecordingKeyPorts ports{clock};
    std::ostringstream errors;
    // runKey calls this to learn of a termination signal. A test can replace it to return a signal
    // number.
    std::function<int()> terminated = [] { return 0; };
};

TEST_F(KeyCommand, KeysTheTextOnTheChosenLineAfterBothWereCleared) {
    // E is a dot: down at 0 and up at 1 unit (60 ms). The space starts at 4 units (240 ms), after
    // E and its letter gap. The lowercase e starts 8 units later, at 12 units, and goes up at 13
    // units. The % writes nothing. The first DTR write and the one RTS write are the clears made
    // at the open.
    EXPECT_EQ(run({"--port-device", "/dev/pts/7", "--wpm", "20", "E e%"}), 0);
    const std::vector<std::pair<std::int64_t, int>> dtr = {
        {0, 0}, {0, 1}, {60 * kMs, 0}, {240 * kMs, 0}, {(4 + 8) * 60 * kMs, 1}, {(4 + 8 + 1) * 60 * kMs, 0}};
    EXPECT_EQ(writes(Kind::Dtr), dtr);  // each character sets the line at its start, the space too
    EXPECT_EQ(writes(Kind::Rts), (std::vector<std::pair<std::int64_t, int>>{{0, 0}}));
    const std::vector<KeyPortEvent> all = ports.events();
    EXPECT_EQ(all.front().kind, Kind::Opened);
    EXPECT_EQ(all.front().device, "/dev/pts/7");
    EXPECT_EQ(all.back().kind, Kind::Closed);
    EXPECT_EQ(errors.str(), "");
}

// T is a dash, so the line is down for 3 units, to 180 ms. The space starts at 6 units. With
// --word-space 5 the space lasts 13 units, where it lasted 8 in the test above, so the next T
// starts at 19 units.
TEST_F(KeyCommand, RtsLineAndWordSpaceAreKeyedAsAsked) {
    EXPECT_EQ(run({"--port-device", "/dev/ttyUSB0", "--line", "rts", "--wpm", "20", "--word-space", "5", "T T"}), 0);
    const std::vector<std::pair<std::int64_t, int>> rts = {
        {0, 0}, {0, 1}, {180 * kMs, 0}, {360 * kMs, 0}, {(6 + 13) * 60 * kMs, 1}, {(6 + 13 + 3) * 60 * kMs, 0}};
    EXPECT_EQ(writes(Kind::Rts), rts);
    EXPECT_EQ(writes(Kind::Dtr).size(), 1u);  // cleared at the open, never keyed
}

// The first wait is the 5,000,000-loop calibration, which takes 60 ms at 12 ns a loop. That is
// exactly one 20 WPM unit, so the dot that follows waits 5,000,000 loops as well.
TEST_F(KeyCommand, LoopMethodCalibratesFirst) {
    clock.loopIterationNs = 12;  // 60 ms for the 5,000,000 calibration loops
    EXPECT_EQ(run({"--port-device", "/dev/ttyUSB0", "--wpm", "20", "--method", "loop", "E"}), 0);
    const std::vector<testing::VirtualElementClock::Wait> waits = clock.waits();
    ASSERT_EQ(waits.size(), 5u);
    EXPECT_EQ(waits[0].loopCount, 5'000'000);
    EXPECT_EQ(waits[1].loopCount, 5'000'000);  // one 20 WPM unit, 60 ms on this machine
}

// The reason given by the port is printed after the "topband key: " prefix, and the exit status is
// 1.
TEST_F(KeyCommand, PortThatDoesNotOpenFailsWithItsReason) {
    ports.failOpens = "/dev/ttyUSB3: No such file or directory";
    EXPECT_EQ(run({"--port-device", "/dev/ttyUSB3", "E"}), 1);
    EXPECT_EQ(errors.str(), "topband key: /dev/ttyUSB3: No such file or directory\n");
}

// The exit status is 1, and the system's message for the failed write is printed. The rest of the
// message is not keyed.
TEST_F(KeyCommand, LineThatFailsMidMessageStopsTheMessage) {
    ports.writesBeforeFailure = 2;  // "E" keyed, then the "T" cannot go down
    EXPECT_EQ(run({"--port-device", "/dev/ttyUSB0", "--wpm", "20", "ETE"}), 1);
    EXPECT_EQ(errors.str(), "topband key: Input/output error\n");
    EXPECT_EQ(writes(Kind::Dtr).size(), 3u);  // the clear at the open, E down and up
}

// Every wait is held, and terminated reports signal 15 only while a wait is held. The first dash
// is therefore cut at time 0. The exit status is 128 plus the signal, 143, and the port is still
// closed at the end.
TEST_F(KeyCommand, ATerminationSignalReleasesTheLineAtOnceAndEndsWithItsStatus) {
    clock.holdWaitsLongerThanNs = 0;  // the first dash stays down until something happens
    terminated = [this] { return clock.holding() ? 15 : 0; };
    EXPECT_EQ(run({"--port-device", "/dev/ttyUSB0", "--wpm", "5", "TTT"}), 128 + 15);
    const auto dtr = writes(Kind::Dtr);
    ASSERT_EQ(dtr.size(), 3u) << "cleared at the open, the dash down, and up again";
    EXPECT_EQ(dtr.back(), std::make_pair(std::int64_t{0}, 0)) << "no time passed: the dash was cut";
    EXPECT_EQ(ports.events().back().kind, Kind::Closed);
    EXPECT_EQ(errors.str(), "topband key: stopped by SIGTERM\n");
}

// Keying still succeeds, with exit status 0. The notice is printed only once for a text of two
// letters, and it names the running program's path as read from /proc/self/exe.
TEST_F(KeyCommand, SaysOnceWhenRealTimePriorityIsRefused) {
    clock.realTimeGranted = false;
    EXPECT_EQ(run({"--port-device", "/dev/ttyUSB0", "--wpm", "20", "EE"}), 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(errors.str(), "topband key: " + realTimeRefusedNotice(self) + "\n");
}

// Every device is listed first. Then come the COM numbers: COM1 and COM3 go to /dev/ttyS0 and
// /dev/ttyS2, which have no setting, and COM2 goes to the device stored in ComPort2. COM5 comes
// from ComPort5 and is marked "(not present)" because its device is not among those listed.
TEST(ListPorts, PrintsTheDevicesThenWhatEachPortNumberKeys) {
    testing::VirtualElementClock clock;
    testing::RecordingKeyPorts ports{clock};
    ports.devices = {"/dev/serial/by-id/usb-FTDI-if00", "/dev/ttyS0", "/dev/ttyS2", "/dev/ttyUSB0"};
    testing::FakeSettingsStore settings;
    settings.values["ComPort2"] = "/dev/ttyUSB0";
    settings.values["ComPort5"] = "/dev/ttyUSB7";
    std::ostringstream out;
    EXPECT_EQ(runListPorts(ports, settings, out), 0);
    EXPECT_EQ(out.str(),
              "/dev/serial/by-id/usb-FTDI-if00\n/dev/ttyS0\n/dev/ttyS2\n/dev/ttyUSB0\n"
              "COM1 = /dev/ttyS0\nCOM2 = /dev/ttyUSB0\nCOM3 = /dev/ttyS2\nCOM5 = /dev/ttyUSB7 (not present)\n");
}

}  // namespace
}  // namespace topband
