// The WinKeyer window and the CW window's function keys against the keyer emulator on a pty,
// through the real serial keyer: the bytes the keyer receives, its flow control over a long
// message, a keyer that does not answer and one that stops answering mid-message.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "cw/cw_messages.h"
#include "cw/cw_window.h"
#include "cw/winkey_window.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/winkeyer_emulator.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::WinKeyerEmulator;
using testing::WinKeyerEmulatorOptions;

class WinKeyEmulatorTest : public ::testing::Test {
protected:
    explicit WinKeyEmulatorTest(WinKeyerEmulatorOptions options = {}) : emulator(options) {
        state.folders.WorkingFolder = work.path();
        state.folders.DataFolder = work.path();
        fx.screen.setPixels(1920, 1080);
        fx.settings.setValue("ComPort3", emulator.device());
        // Port 3, speed (the CW window's wins), weight 55, lead-in 2, tail 4, ratio 32, PTT, Ultimatic.
        work.write("WK.txt", "3\r\n\"24\"\r\n\"55\"\r\n\"2\"\r\n\"4\"\r\n\"32\"\r\n5\r\n32\r\n");
    }

    CWFrm& cw() {
        if (!cw_) {
            MainWindowLink link{[] {},
                                [this](const std::string& text, bool alarm) {
                                    shown.push_back({text, alarm});
                                },
                                [] {}};
            cw_ = std::make_unique<CWFrm>(state, fx.services, KeyingDevices{fx.keyPorts, fx.elementClock, *keyer},
                                          windowKeying, link, nullptr);
            cw_->Text11.setText(QStringLiteral("30"));
            cw_->Option5.setChecked(true);
        }
        return *cw_;
    }
    frmWinKey& wk() { return cw().winKey(); }
    // Text waiting in the keying session for the keyer's feed.
    void waitingForTheKeyer(const std::string& text) {
        cw();
        windowKeying.session.append(text);
    }
    // Lets the feed run until it ends (or a generous limit passes).
    void feedToTheEnd() {
        for (int tick = 0; tick < 60000 && wk().feeding(); ++tick) QTest::qWait(1);
        ASSERT_FALSE(wk().feeding());
    }
    // The commands after the host open that are not status requests.
    std::vector<std::string> commandsAfterOpen() const {
        std::vector<std::string> after;
        bool open = false;
        for (const std::string& command : emulator.commands()) {
            if (open && command != "\x15") after.push_back(command);
            open = open || command == std::string("\x00\x02", 2);
        }
        return after;
    }

    testing::TempFolder work;
    testing::FakeServices fx;
    WinKeyerEmulator emulator;
    std::unique_ptr<WinKeyer> keyer = makeSerialWinKeyer();
    AppState state;
    std::vector<std::pair<std::string, bool>> shown;
    WindowKeying windowKeying{fx.keyPorts, fx.elementClock};

private:
    std::unique_ptr<CWFrm> cw_;  // before the keyer and the emulator go
};

TEST_F(WinKeyEmulatorTest, F1OpensTheKeyerSendsTheSettingsInOrderThenTheMessage) {
    cw().Text1.setText(QStringLiteral("CQ"));
    cw().FKeyCW(kKeyF1);
    feedToTheEnd();
    ASSERT_TRUE(emulator.waitUntil([&] { return emulator.keyed() == "CQ"; }));
    // 30 WPM, weight 55, lead-in 2 and tail 4, the ratio 32 raised to the keyer's 33, PTT, Ultimatic.
    const std::vector<std::string> expected{
        "\x02\x1E", "\x03\x37", std::string("\x04\x02\x04", 3), "\x17\x21", "\x09\x05", "\x0E\x20", "C", "Q"};
    EXPECT_EQ(commandsAfterOpen(), expected);
    EXPECT_EQ(textOf(wk().lblOpenStatus), "WK Success!");
    EXPECT_EQ(textOf(wk().lblVersion), "Version # 23");
    EXPECT_TRUE(fx.ui.messages.empty());

    // Open again: already open, nothing sent.
    const std::size_t before = emulator.commands().size();
    wk().cmdOpenWinkey.click();
    EXPECT_EQ(textOf(wk().lblOpenStatus), "WK Already Open");
    EXPECT_EQ(emulator.commands().size(), before);
}

// Keys faster than real time, but slower than it is fed, so the keyer's buffer fills.
class FastWinKeyTest : public WinKeyEmulatorTest {
protected:
    FastWinKeyTest() : WinKeyEmulatorTest({.speedup = 20}) {}
};

TEST_F(FastWinKeyTest, ALongMessageHonoursTheKeyersXoffAndArrivesInOrder) {
    std::string message;
    for (int i = 0; message.size() < 200; ++i) message += "TEST " + std::to_string(i) + " ";
    message.resize(200);
    waitingForTheKeyer(message);
    wk().WKTransmit();
    feedToTheEnd();
    ASSERT_TRUE(emulator.waitUntil([&] { return emulator.keyed().size() >= message.size(); }));
    EXPECT_EQ(emulator.keyed(), message);
    EXPECT_EQ(emulator.overruns(), 0);
}

TEST_F(WinKeyEmulatorTest, AKeyerThatStopsAnsweringEndsTheFeedAndSaysSo) {
    wk().cmdOpenWinkey_Click();
    ASSERT_NE(wk().WinKeyOpen, 0);
    waitingForTheKeyer(std::string(100, 'E'));
    wk().WKTransmit();
    emulator.stopAnswering();
    feedToTheEnd();
    EXPECT_TRUE(windowKeying.session.waitingText().empty());
    EXPECT_EQ(wk().WinKeyOpen, 0);
    EXPECT_EQ(textOf(wk().lblOpenStatus), "WK Lost");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].second);
}

class SilentWinKeyTest : public WinKeyEmulatorTest {
protected:
    SilentWinKeyTest() : WinKeyEmulatorTest({.answerOpen = false}) {}
};

TEST_F(SilentWinKeyTest, NoOpenResponseShowsTheMessageAndFeedsNothing) {
    cw().Text1.setText(QStringLiteral("CQ"));
    cw().FKeyCW(kKeyF1);
    EXPECT_EQ(textOf(wk().lblOpenStatus), "No Open Response");
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].title, "Unable to establish connection with Winkey.");
    EXPECT_TRUE(windowKeying.session.waitingText().empty());
    EXPECT_FALSE(wk().feeding());
    EXPECT_EQ(emulator.keyed(), "");
}

}  // namespace
}  // namespace topband
