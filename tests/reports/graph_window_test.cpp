/*
 * Tests the rate graph window. Each test builds a ContactLog of contacts a fixed number of seconds
 * apart, turns it into a graph with rateGraph and shows it as a GraphQSO backed by fake services.
 * The window is then checked through its label texts, palettes and pixels grabbed from the shown
 * window, through keys sent while it is modal, and through the fake screen's size. showRateGraph
 * is also checked for when it shows the graph and when it shows a message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <memory>
#include <ostream>

#include "reports/graph_window.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/modal.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::FakeServices;

// Every contact's time counts from here; the expected axis labels follow from it.
const std::int64_t kStart = secondsOf({2026, 12, 5, 22, 0, 0});

// Pixels of the pure blue of the curve.
int curvePixels(const QImage& image) {
    // Only exact pure blue counts, so the result only shows whether any curve was drawn, not its
    // length.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0, 0, 255)) ++count;
    return count;
}

class GraphWindow : public ::testing::Test {
protected:
    FakeServices fake;
    ContactLog log;
    std::unique_ptr<GraphQSO> window;

    void addContact(const QString& date, const QString& time) {
        // Only the date and time vary between contacts; they are passed as text, so tests can also
        // give times that cannot be read.
        log.add({"K1ABC", "599", "CT", "599", "USA", stdText(date), stdText(time)});
    }
    // `count` contacts `step` seconds apart from 22:00 UTC on 2026/12/05.
    void addContacts(int count, std::int64_t step) {
        for (int i = 0; i < count; ++i) {
            // Read as UTC, so the date and time strings do not depend on the machine's time zone.
            const QDateTime t = QDateTime::fromSecsSinceEpoch(kStart + i * step, Qt::UTC);
            addContact(t.toString(QStringLiteral("yyyy/MM/dd")), t.toString(QStringLiteral("hh:mm:ss")));
        }
    }

    GraphQSO& open() {
        auto graph = rateGraph(log);
        EXPECT_TRUE(graph);
        // The window is built only from a graph that rateGraph returned.
        window = std::make_unique<GraphQSO>(std::move(graph).value(), fake.services);
        window->show();
        // Waits until the window is on screen, so later grabs and geometry describe what was
        // shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    // Every label and line in its colour, and the pixels to match.
    static void expectColours(GraphQSO& w, const char* background, const char* lines) {
        // Each failure names the colour pair, so the first and second toggle can be told apart.
        SCOPED_TRACE(std::string("background ") + background + ", lines " + lines);
        const auto colourOf = [](const QWidget& widget) { return widget.palette().color(QPalette::WindowText).name(); };
        EXPECT_EQ(w.palette().color(QPalette::Window).name(), QString::fromLatin1(background));
        for (const QLabel* label : w.findChildren<QLabel*>()) EXPECT_EQ(colourOf(*label), QString::fromLatin1(lines));
        for (const QFrame* line : {&w.Line1, &w.Line2, &w.Line3, &w.Line4})
            EXPECT_EQ(colourOf(*line), QString::fromLatin1(lines));
        for (const DottedLine* line : w.gridLines) EXPECT_EQ(colourOf(*line), QString::fromLatin1(lines));

        const QImage image = w.grab().toImage();
        // Two pixels in from the bottom-right corner is taken as background.
        EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2).name(), QString::fromLatin1(background));
        EXPECT_EQ(image.pixelColor(w.Line2.geometry().center()).name(), QString::fromLatin1(lines));
        const QRect grid = w.gridLines[3]->geometry();
        int dots = 0;
        for (int x = grid.left(); x <= grid.right(); ++x)
            dots += image.pixelColor(x, grid.top()).name() == QString::fromLatin1(lines);
        EXPECT_GT(dots, grid.width() / 5) << "a dotted grid line";
        EXPECT_GT(curvePixels(image), 0) << "the curve is drawn";
    }
};

TEST_F(GraphWindow, LoadLabelsTheTimeAxisAndTheValueScale) {
    // 420 gaps of 120 s are 14 hours, so the fifteen hourly labels run from 22:00 to 12:00. Five
    // contacts per 10 minutes times 6 gives 30 per hour, the top label, and the labels step by 1.5
    // from 6.0 (8 steps reach 18.0).
    addContacts(421, 120);  // one every two minutes for 14 hours
    GraphQSO& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"));
    EXPECT_EQ(w.Command1.text(), QStringLiteral("Black Background"));
    EXPECT_EQ(w.lblTime[0]->text(), QStringLiteral("22:00"));
    EXPECT_EQ(w.lblDate[0]->text(), QStringLiteral("12/05"));
    EXPECT_EQ(w.lblTime[1]->text(), QStringLiteral("23:00"));
    EXPECT_EQ(w.lblTime[2]->text(), QStringLiteral("00:00"));
    EXPECT_EQ(w.lblDate[2]->text(), QStringLiteral("12/06"));
    EXPECT_EQ(w.lblTime[14]->text(), QStringLiteral("12:00"));
    EXPECT_EQ(w.lblY[0]->text(), QStringLiteral("6.0"));
    EXPECT_EQ(w.lblY[8]->text(), QStringLiteral("18.0"));
    EXPECT_EQ(w.lblY[16]->text(), QStringLiteral("30.0"));
    EXPECT_LT(w.lblY[16]->geometry().center().y(), w.lblY[0]->geometry().center().y()) << "the top of the scale on top";
    EXPECT_EQ(w.lblNote.text(), QString());
    EXPECT_GT(curvePixels(w.grab().toImage()), 0);
}

TEST_F(GraphWindow, ToggledTwiceTheBackgroundIsBlackAgainWithWhiteLinesGridIncluded) {
    addContacts(421, 120);
    GraphQSO& w = open();
    // Before any toggle the grid is grey; after a toggle expectColours wants it in the line
    // colour.
    EXPECT_EQ(w.gridLines[0]->palette().color(QPalette::WindowText), QColor(128, 128, 128)) << "grey grid as designed";

    w.Command1.click();
    EXPECT_EQ(w.Command1.text(), QStringLiteral("White Background"));
    expectColours(w, "#ffffff", "#000000");

    w.Command1.click();
    EXPECT_EQ(w.Command1.text(), QStringLiteral("Black Background"));
    expectColours(w, "#000000", "#ffffff");
}

TEST_F(GraphWindow, ContactsWithAnUnreadableTimeAreLeftOutAndNamed) {
    // The last of 60 contacts falls 59 × 120 s = 1 h 58 min after 22:00, giving 23:58. Minute 61
    // and month 13 make the two unreadable times.
    addContacts(60, 120);
    addContact(QStringLiteral("2026/12/05"), QStringLiteral("22:61:00"));
    addContact(QStringLiteral("2026/13/05"), QStringLiteral("22:10:00"));
    GraphQSO& w = open();
    EXPECT_EQ(w.lblNote.text(), QStringLiteral("2 contacts with an unreadable time left out."));
    EXPECT_EQ(w.lblTime[14]->text(), QStringLiteral("23:58")) << "the time axis ends at the last readable contact";
    EXPECT_GT(curvePixels(w.grab().toImage()), 0);
}

TEST_F(GraphWindow, ContactsAllInOneSecondLabelOneTimeAndDrawNoCurve) {
    // A step of 0 puts all seven contacts in one second, so there is no span to turn into a rate.
    addContacts(7, 0);
    GraphQSO& w = open();
    for (const QLabel* label : w.lblTime) EXPECT_EQ(label->text(), QStringLiteral("22:00"));
    for (const QLabel* label : w.lblY) EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(w.lblNote.text(), QStringLiteral("Every contact has the same time, so there is no rate to draw."));
    EXPECT_EQ(curvePixels(w.grab().toImage()), 0);
}

TEST_F(GraphWindow, TabReachesTheButtonSpaceTogglesAndEscCloses) {
    addContacts(30, 120);
    QString caption;
    bool graphOpened = false;
    bool closedByEsc = false;
    // Tab must bring focus to the button; its caption is read after Space toggled it, and Esc is
    // tried before any close.
    testing::whenModalOpens([&](QWidget& modal) {
        graphOpened = qobject_cast<GraphQSO*>(&modal) != nullptr;
        QTest::keyClick(&modal, Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(modal.focusWidget());
        if (button) QTest::keyClick(button, Qt::Key_Space);
        caption = button ? button->text() : QString();
        QTest::keyClick(&modal, Qt::Key_Escape);
        closedByEsc = !modal.isVisible();
        modal.close();  // whatever Esc did, the test goes on
    });
    showRateGraph(nullptr, log, fake.services);
    EXPECT_TRUE(graphOpened);
    EXPECT_EQ(caption, QStringLiteral("White Background"));
    EXPECT_TRUE(closedByEsc);
    // A graph that opens leaves no message behind.
    EXPECT_TRUE(fake.ui.messages.empty());
}

struct ContactCount {
    int contacts;
    bool graphShown;
    friend void PrintTo(const ContactCount& c, std::ostream* os) {
        *os << c.contacts << " contacts: " << (c.graphShown ? "the graph" : "the message");
    }
};

class GraphOrMessage : public GraphWindow, public ::testing::WithParamInterface<ContactCount> {};

// Rows sit on both sides of the limit: 6 contacts get the message and 7 get the graph.
TEST_P(GraphOrMessage, SevenContactsAreNeededForAGraph) {
    const ContactCount& c = GetParam();
    addContacts(c.contacts, 120);
    // Closes the graph if it opens; with the message it runs only after the call returned.
    bool graphShown = false;
    // A zero-delay timer runs only once events are processed: inside the graph's modal loop, or at
    // processEvents below when only a message was shown.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            graphShown = qobject_cast<GraphQSO*>(modal) != nullptr;
            modal->close();
        }
    });
    showRateGraph(nullptr, log, fake.services);
    // Lets the timer run when showRateGraph returned without a modal loop, so graphShown is read
    // after it.
    QCoreApplication::processEvents();
    EXPECT_EQ(graphShown, c.graphShown);
    if (c.graphShown) {
        EXPECT_TRUE(fake.ui.messages.empty());
    } else {
        ASSERT_EQ(fake.ui.messages.size(), 1u);
        EXPECT_EQ(fake.ui.messages[0].title, "Not Enough Contacts to Graph.");
        EXPECT_EQ(fake.ui.messages[0].text,
                  "The graph will not display with less than 7 contacts.  The graph becomes more meaningful as "
                  "several hours of contest logging are accumulated.");
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, GraphOrMessage, ::testing::Values(ContactCount{6, false}, ContactCount{7, true}));

struct ScreenSize {
    int width, height, panel;
    friend void PrintTo(const ScreenSize& s, std::ostream* os) {
        *os << s.width << " x " << s.height << " with a panel of " << s.panel;
    }
};

class GraphOnScreen : public GraphWindow, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(GraphOnScreen, FillsTheWorkAreaAndKeepsTheScaleBesideThePlot) {
    const ScreenSize& s = GetParam();
    // The work area is the screen minus a panel of this height along the bottom, as workArea below
    // spells out.
    fake.screen.setPixels(s.width, s.height, s.panel);
    addContacts(100, 120);
    GraphQSO& w = open();
    const QRect workArea(0, 0, s.width, s.height - s.panel);
    // Fitted again once the platform reports the real frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return workArea.contains(w.frameGeometry()); })) << "frame inside the work area";
    // The window must take more than 90% of the width and 80% of the work area's height.
    EXPECT_GT(w.width(), s.width * 9 / 10);
    EXPECT_GT(w.height(), (s.height - s.panel) * 8 / 10);
    // The scale labels must sit left of Line4 so they never overlap the plot; the button and last
    // time label must stay inside the window.
    EXPECT_LE(w.lblY[0]->geometry().right(), w.Line4.geometry().left());
    EXPECT_LE(w.Command1.geometry().bottom(), w.height());
    EXPECT_LE(w.lblTime[14]->geometry().right(), w.width());
}

// Rows cover a common, a smaller and a panel-less small screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, GraphOnScreen,
    ::testing::Values(ScreenSize{1920, 1080, 40}, ScreenSize{1366, 768, 40}, ScreenSize{1024, 600, 0}));

}  // namespace
}  // namespace topband
