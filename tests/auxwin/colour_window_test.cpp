// The multiplier colours: the colour window on its own, then as the main window uses it, with
// the preferences saved and the log reloaded after it closes.
#include "auxwin/colour_window.h"

#include <QColor>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "tests/auxwin/keys_after_closing.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::FakeServices;
using testing::MainWindowTest;
using testing::whenModalOpens;

constexpr std::int32_t kDarkRed = 0x0000C0;  // 0x00BBGGRR
constexpr std::int32_t kGrey = 0x808080;
constexpr std::int32_t kNavy = 0x800000;
constexpr std::int32_t kDarkGreen = 0x004000;  // dark enough to be drawn as chosen on a section cell

QColor colourOf(std::int32_t bgr) { return {bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF}; }
QColor textColour(const QLabel& label) { return label.palette().color(QPalette::WindowText); }

// Presses a button from the keyboard, as an operator who tabbed to it.
void press(QPushButton& button) {
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
}

class ColourWindowTest : public ::testing::Test {
protected:
    ColourWindowTest() {
        fx.screen.setPixels(1920, 1080);
        prefs.WorkedColor = kDarkRed;
        prefs.UnworkedColor = kGrey;
    }

    Form6& open() {
        window = std::make_unique<Form6>(prefs, fx.services);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    Preferences prefs;
    FakeServices fx;
    std::unique_ptr<Form6> window;
};

TEST_F(ColourWindowTest, OpensWithRemainingOnTheLeftWorkedOnTheRightEachSampleInItsColour) {
    Form6& w = open();
    EXPECT_EQ(stdText(w.windowTitle()), " Modify Multiplier Color Selections");
    EXPECT_EQ(stdText(w.Command1.text()), "Change \"Remaining\" Color");
    EXPECT_EQ(stdText(w.Command3.text()), "Change \"Worked\" Color");
    EXPECT_EQ(textOf(w.Label2), "Appearance of multiplier remaining");
    EXPECT_EQ(textOf(w.Label1), "Appearance of multiplier worked");
    EXPECT_EQ(textColour(w.Label2), colourOf(kGrey));
    EXPECT_EQ(textColour(w.Label1), colourOf(kDarkRed));
    EXPECT_LT(w.Command1.geometry().right(), w.Command3.geometry().left());
    EXPECT_LT(w.Label2.geometry().right(), w.Label1.geometry().left());
    for (const auto& [button, sample] : {std::pair{&w.Command1, &w.Label2}, {&w.Command3, &w.Label1}}) {
        EXPECT_LT(button->geometry().bottom(), sample->geometry().top());
        EXPECT_EQ(stdText(sample->font().family()), "Arial");
        EXPECT_DOUBLE_EQ(sample->font().pointSizeF(), 27);  // 9 points, three times the design width
        EXPECT_EQ(sample->alignment(), Qt::AlignCenter);
    }
    EXPECT_TRUE(w.Command1.hasFocus());
    EXPECT_TRUE(fx.ui.colourDialogInitials.empty());
}

TEST_F(ColourWindowTest, EachButtonOpensTheDialogOnItsColourAndOnlyAChoiceChangesIt) {
    const struct {
        const char* button;
        QPushButton Form6::*pressed;
        std::optional<std::int32_t> answer;  // nothing: Cancel
        std::int32_t openedOn;
        std::int32_t worked, remaining;
    } cases[] = {
        {"worked", &Form6::Command3, kNavy, kDarkRed, kNavy, kGrey},
        {"remaining", &Form6::Command1, kDarkGreen, kGrey, kDarkRed, kDarkGreen},
        {"worked, cancelled", &Form6::Command3, std::nullopt, kDarkRed, kDarkRed, kGrey},
        {"remaining, cancelled", &Form6::Command1, std::nullopt, kGrey, kDarkRed, kGrey},
        {"worked, black chosen", &Form6::Command3, 0, kDarkRed, 0, kGrey},
    };
    for (const auto& c : cases) {
        prefs.WorkedColor = kDarkRed;
        prefs.UnworkedColor = kGrey;
        Form6& w = open();
        fx.ui.colourAnswers = {c.answer};
        press(w.*c.pressed);
        ASSERT_EQ(fx.ui.colourDialogInitials.size(), 1u) << c.button;
        EXPECT_EQ(fx.ui.colourDialogInitials.back(), c.openedOn) << c.button;
        EXPECT_EQ(prefs.WorkedColor, c.worked) << c.button;
        EXPECT_EQ(prefs.UnworkedColor, c.remaining) << c.button;
        EXPECT_EQ(textColour(w.Label1), colourOf(c.worked)) << c.button;
        EXPECT_EQ(textColour(w.Label2), colourOf(c.remaining)) << c.button;
        EXPECT_TRUE(w.isVisible()) << c.button;
        fx.ui.colourDialogInitials.clear();
    }
}

// Space, Enter and the keypad's Enter all press the change button that has the focus.
TEST_F(ColourWindowTest, ASecondChangeStartsFromTheFirstChoiceWhicheverKeyPressesTheButton) {
    Form6& w = open();
    fx.ui.colourAnswers = {kNavy, std::nullopt, kDarkGreen};
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        w.Command3.setFocus();
        QTest::keyClick(&w.Command3, key);
    }
    EXPECT_EQ(fx.ui.colourDialogInitials, (std::vector<std::int32_t>{kDarkRed, kNavy, kNavy}));
    EXPECT_EQ(prefs.WorkedColor, kDarkGreen);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ColourWindowTest, EnterOnDoneEscAndTheCloseBoxEachCloseItKeepingTheChoice) {
    const struct {
        const char* how;
        std::function<void(Form6&)> close;
    } cases[] = {
        {"Enter on Done",
         [](Form6& w) {
             w.Command6.setFocus();
             QTest::keyClick(&w.Command6, Qt::Key_Return);
         }},
        {"Esc", [](Form6&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"close box", [](Form6& w) { w.close(); }},
    };
    for (const auto& c : cases) {
        prefs.WorkedColor = kDarkRed;
        Form6& w = open();
        fx.ui.colourAnswers = {kNavy};
        press(w.Command3);
        c.close(w);
        EXPECT_FALSE(w.isVisible()) << c.how;
        EXPECT_EQ(prefs.WorkedColor, kNavy) << c.how;
    }
}

// The colour a section label's style sheet draws its text in.
QColor styledColour(const QLabel& label, const char* property) {
    const QRegularExpression pattern(QStringLiteral("(^|[ ;])%1: *(#[0-9a-fA-F]{6})").arg(QLatin1String(property)));
    return QColor(pattern.match(label.styleSheet()).captured(2));
}
QColor sectionTextColour(const QLabel& label) { return styledColour(label, "color"); }
QColor sectionCellColour(const QLabel& label) { return styledColour(label, "background-color"); }

class ColoursFromTheMainWindow : public MainWindowTest {
protected:
    // Options > Appearance > Colors, with `operate` run on the colour window while it is open.
    void useColourWindow(std::function<void(Form6&)> operate) {
        whenModalOpens([operate = std::move(operate)](QWidget& modal) {
            // Keys reach the window only once the application has made it the active window.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &modal; }));
            operate(dynamic_cast<Form6&>(modal));
        });
        form.mnuColors->trigger();
    }
    QLabel& section(const char* abbreviation) {
        for (std::size_t i = 1; i < form.Label10.size(); ++i)
            if (textOf(*form.Label10[i]) == abbreviation) return *form.Label10[i];
        throw std::runtime_error(std::string("no section ") + abbreviation);
    }
    // Line `number` of 160pref.txt: the eighth holds the worked colour, the ninth the remaining one.
    std::string prefsLine(int number) const {
        const std::string text = work.read("160pref.txt");
        std::size_t start = 0;
        for (int i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    }
};

// Whichever way the window closes, even with nothing chosen, the preferences are written and
// the log is read again; then the next exchange goes straight into the call field.
TEST_F(ColoursFromTheMainWindow, EveryClosingSavesThePreferencesReloadsTheLogAndGivesTheKeysBack) {
    openOn(testing::line(testing::kCt));
    const struct {
        const char* how;
        std::function<void(Form6&)> close;
    } cases[] = {
        {"Done", [](Form6& w) { QTest::mouseClick(&w.Command6, Qt::LeftButton); }},
        {"Esc", [](Form6&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"close box", [](Form6& w) { w.close(); }},
        {"cancelled change, then Done",
         [this](Form6& w) {
             fx.ui.colourAnswers = {std::nullopt};
             press(w.Command1);
             press(w.Command6);
         }},
    };
    int contacts = 1;
    for (const auto& c : cases) {
        std::filesystem::remove(work.file("160pref.txt"));
        // A contact added to the file behind the program's back shows only after a reload.
        work.write("Log.txt", work.read("Log.txt") + testing::line(testing::kDx));
        useColourWindow(c.close);
        ++contacts;
        EXPECT_EQ(work.read("160pref.txt"), testing::kPrefs) << c.how;
        EXPECT_EQ(state.logbook.log.ContactCount(), contacts) << c.how;
        EXPECT_EQ(form.ListView1->topLevelItemCount(), contacts) << c.how;
        EXPECT_TRUE(testing::typeIntoWindow(form, "w2yy")) << c.how;
        EXPECT_EQ(textOf(*form.txtCall), "W2YY") << c.how;
        EXPECT_EQ(QApplication::focusWidget(), form.txtCall) << c.how;
        form.cmdClear_Click();
    }
}

TEST_F(ColoursFromTheMainWindow, ChosenColoursReachTheFileAndTheSectionLabelsAndWorkedStaysDistinct) {
    openOn(testing::line(testing::kCt));
    fx.ui.colourAnswers = {kNavy, kDarkGreen};
    useColourWindow([](Form6& w) {
        press(w.Command3);
        press(w.Command1);
        press(w.Command6);
    });
    EXPECT_EQ(prefsLine(8), std::to_string(kNavy));
    EXPECT_EQ(prefsLine(9), std::to_string(kDarkGreen));
    // A worked section fills its cell with the worked colour; an unworked one writes in its colour.
    EXPECT_EQ(sectionCellColour(section("CT")), colourOf(kNavy));
    EXPECT_EQ(sectionTextColour(section("EMA")), colourOf(kDarkGreen));

    fx.ui.colourAnswers = {kNavy};
    useColourWindow([](Form6& w) {
        press(w.Command1);
        press(w.Command6);
    });
    EXPECT_EQ(prefsLine(9), std::to_string(kNavy));
    // One colour for both states still tells them apart, by the filled cell.
    EXPECT_EQ(sectionCellColour(section("CT")), colourOf(kNavy));
    EXPECT_EQ(sectionTextColour(section("EMA")), colourOf(kNavy));
    EXPECT_NE(sectionCellColour(section("CT")), sectionCellColour(section("EMA")));
    // The colours only show the worked sections; they do not decide which ones count.
    EXPECT_EQ(textOf(*form.Label15), "Sections Worked: 1");
}

}  // namespace
}  // namespace topband
