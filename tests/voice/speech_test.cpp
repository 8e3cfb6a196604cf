// Speech beside the recorded files, through the real main window and voice window on the
// recording speaker: what the operator hears, and the option with no speech service.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "tests/mainwin/main_window_fixture.h"
#include "voice/blind_window.h"

namespace topband {
namespace {

using testing::line;
using testing::MainWindowTest;
using Said = std::vector<std::string>;

const std::string kLogged = line({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"});

class SpeechTest : public MainWindowTest {
protected:
    void typeOn(const char* keys) {
        for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
    }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Turns speech on as the operator does: the check box of the voice window.
    void turnSpeechOn() {
        BlindFrm& window = form.blindFrm();
        ASSERT_TRUE(window.Speech.isEnabled());
        window.Speech.click();
        ASSERT_TRUE(window.Speech.isChecked());
        fx.speaker.said.clear();
    }
    const Said& said() const { return fx.speaker.said; }
};

TEST_F(SpeechTest, LeavingTheCallFieldSaysTheCountryBearingAndANewMultiplier) {
    openOn({});
    turnSpeechOn();
    typeOn("G3XYZ");
    ASSERT_FALSE(form.txtCntry->text().isEmpty());
    const std::string bearing = stdText(form.Label22->text().trimmed());
    ASSERT_FALSE(bearing.empty());
    press(Qt::Key_Tab);
    EXPECT_EQ(said(), Said{textOf(*form.txtCntry) + ", bearing " + bearing + " degrees, new multiplier"});
}

TEST_F(SpeechTest, ADuplicateIsSaidWithItsCallAndEveryMessageLineTextIsSaid) {
    openOn(kLogged);
    turnSpeechOn();
    typeOn("K1ABC");
    press(Qt::Key_Tab);
    ASSERT_FALSE(said().empty());
    EXPECT_EQ(said().back(), textOf(*form.lblDialog));
    EXPECT_NE(said().back().find("K1ABC"), std::string::npos);
    fx.speaker.said.clear();
    fx.clock.monotonic += 10'000'000'000;  // past the duplicate's hold on type-ahead
    typeOn("W1AW599");
    press(Qt::Key_Return);
    // Enter leaves the call field first: its country, cut short by the message.
    EXPECT_EQ(said(), (Said{"USA", "Need Section!"}));
}

TEST_F(SpeechTest, WithSpeechOffNothingIsSaid) {
    openOn(kLogged);
    typeOn("K1ABC");
    press(Qt::Key_Tab);
    typeOn("G3XYZ");
    press(Qt::Key_Tab);
    EXPECT_TRUE(said().empty());
}

// No speech service: the option says why it cannot be turned on, and the recorded files play on.
TEST_F(SpeechTest, WithoutASpeechServiceTheOptionSaysWhyAndTheFilesStillPlay) {
    fx.speaker.reason = "no speech engine is installed";
    work.write("Dupe.wav", "RIFF");
    openOn(kLogged);
    BlindFrm& window = form.blindFrm();
    EXPECT_FALSE(window.Speech.isEnabled());
    EXPECT_FALSE(window.Speech.isChecked());
    EXPECT_NE(textOf(window.SpeechStatus).find("no speech engine is installed"), std::string::npos);
    EXPECT_EQ(window.Speech.accessibleDescription(), window.SpeechStatus.text());
    typeOn("K1ABC");
    press(Qt::Key_Tab);
    ASSERT_FALSE(fx.wave.played().empty());
    EXPECT_EQ(fx.wave.played().back(), "Dupe.wav");
    EXPECT_TRUE(said().empty());

    // The service comes up (it takes seconds to start) while the window is open.
    form.mnuBlind_Click();
    fx.speaker.reason.clear();
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.Speech.isEnabled(); }));
    EXPECT_EQ(textOf(window.SpeechStatus), "");
}

}  // namespace
}  // namespace topband
