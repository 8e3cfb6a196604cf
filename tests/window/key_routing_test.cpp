// The window's key routing on real widgets, fed the key events a held key brings: the handler
// must see each repeat flagged as one, however the system sent it, and the focused control
// must still get every event as it came.
#include "window/key_routing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace topband {
namespace {

struct KeyStep {
    QEvent::Type type;
    int key;
    std::uint64_t timeMs;
    bool flagged = false;  // isAutoRepeat() as the system set it
    quint32 scanCode = 0;  // the physical key, where the system names it
    const char* text = "";
};

KeyStep down(int key, std::uint64_t timeMs, quint32 scanCode = 0, const char* text = "") {
    return {QEvent::KeyPress, key, timeMs, false, scanCode, text};
}
KeyStep up(int key, std::uint64_t timeMs, quint32 scanCode = 0, const char* text = "") {
    return {QEvent::KeyRelease, key, timeMs, false, scanCode, text};
}

class KeyRoutingTest : public ::testing::Test {
protected:
    KeyRoutingTest() {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    void send(const KeyStep& s) {
        QKeyEvent event(s.type, s.key, Qt::NoModifier, s.scanCode, 0, 0, QString::fromLatin1(s.text), s.flagged);
        event.setTimestamp(s.timeMs);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    // One letter for each press the handler saw: R flagged as a repeat, P not.
    std::string run(const std::vector<KeyStep>& steps) {
        for (const KeyStep& s : steps) send(s);
        return seen;
    }

    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    std::string seen;
    std::unique_ptr<EventHook> routing = routeWindowKeys(window, [this](QKeyEvent& key) {
        seen += key.isAutoRepeat() ? 'R' : 'P';
        return key.key() == Qt::Key_F2;  // the window takes F2, and leaves the letters to the field
    });
};

TEST_F(KeyRoutingTest, ARepeatReachesTheHandlerFlaggedHoweverTheSystemSentIt) {
    const struct {
        const char* what;
        std::vector<KeyStep> steps;
        const char* seen;
    } cases[] = {
        {"X's release-press pairs stamped alike, left unflagged",
         {down(Qt::Key_F2, 1000), up(Qt::Key_F2, 1660), down(Qt::Key_F2, 1660), up(Qt::Key_F2, 1700),
          down(Qt::Key_F2, 1700), up(Qt::Key_F2, 1750)},
         "PRR"},
        {"flagged by the system",
         {down(Qt::Key_F2, 1000), {QEvent::KeyPress, Qt::Key_F2, 1660, true}, up(Qt::Key_F2, 1700)},
         "PR"},
        {"a real release, then the key pressed again",
         {down(Qt::Key_F2, 1000), up(Qt::Key_F2, 1100), down(Qt::Key_F2, 1150), up(Qt::Key_F2, 1200)},
         "PP"},
        {"presses with no release between",
         {down(Qt::Key_F2, 1000), down(Qt::Key_F2, 1660), up(Qt::Key_F2, 1700)},
         "PR"},
        // Shift pressed during the hold turns 1 into !: the key is let go all the same.
        {"the same physical key under another name",
         {down(Qt::Key_1, 1000, 10, "1"), up(Qt::Key_Exclam, 1200, 10, "!"), down(Qt::Key_1, 1300, 10, "1"),
          up(Qt::Key_1, 1400, 10, "1")},
         "PP"},
    };
    for (const auto& c : cases) {
        seen.clear();
        EXPECT_EQ(run(c.steps), c.seen) << c.what;
    }
}

TEST_F(KeyRoutingTest, TheFocusedControlGetsEveryPressAsItCame) {
    // A held letter left by the handler types on in the field, as a keyboard's repeat does.
    run({down(Qt::Key_A, 1000, 0, "a"), up(Qt::Key_A, 1660, 0, "a"), down(Qt::Key_A, 1660, 0, "a"),
         up(Qt::Key_A, 1700, 0, "a")});
    EXPECT_EQ(seen, "PR");
    EXPECT_EQ(field->text(), QStringLiteral("aa"));
    // The releases of a key the window takes are seen wherever the focus has moved.
    seen.clear();
    run({down(Qt::Key_F2, 2000)});
    other->setFocus();
    run({up(Qt::Key_F2, 2100), down(Qt::Key_F2, 2200)});
    EXPECT_EQ(seen, "PP");
}

TEST_F(KeyRoutingTest, AKeyHeldWhenTheWindowLostTheKeyboardIsAFreshPressLater) {
    run({down(Qt::Key_F2, 1000)});
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));  // its release went there
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    run({down(Qt::Key_F2, 1500)});
    EXPECT_EQ(seen, "PP");
}

}  // namespace
}  // namespace topband
