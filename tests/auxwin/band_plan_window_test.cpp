// The privileges chart window on the installed BandPlan.txt: classes, labels, colours, keys and
// the failure message.
#include "auxwin/band_plan_window.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/installed_data.h"
#include "tests/support/widget_text.h"
#include "tests/window/pixels.h"

namespace topband {
namespace {

using testing::FakeServices;
using testing::installedDataFile;
using testing::MainWindowTest;
using testing::TempFolder;
using testing::whenModalOpens;

// Finds child labels by name prefix: "blbl" labels are bars, "bnlb" labels are band-name boxes and
// "priv" labels are segments. A class change must remove the labels of the previous one.
std::vector<QLabel*> labelsNamed(const frmBandPlan& window, const QString& prefix) {
    std::vector<QLabel*> found;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->objectName().startsWith(prefix)) found.push_back(label);
    return found;
}

// Returns the first label of that kind whose tooltip matches exactly, or null, which the tests
// check before use.
QLabel* labelWithToolTip(const frmBandPlan& window, const QString& prefix, const QString& toolTip) {
    for (QLabel* label : labelsNamed(window, prefix))
        if (label->toolTip() == toolTip) return label;
    return nullptr;
}

class BandPlanWindowTest : public ::testing::Test {
protected:
    BandPlanWindowTest() {
        fx.screen.setPixels(1920, 1080, 40);
        // The window reads BandPlan.txt from the working folder, so each test works on its own
        // copy of the installed file.
        work.write("BandPlan.txt", installedDataFile("BandPlan.txt"));
    }

    frmBandPlan& open() {
        // Assigning a new window destroys any previous one, so each call gives a fresh window.
        window = std::make_unique<frmBandPlan>(fx.services, work.path());
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // The chart the installed file gives a class on the window as it is now.
    PrivilegeChart expected(const std::string& letter) const {
        // Only counts and tooltips are compared with this chart, so the header-line position given
        // here does not matter.
        const ChartArea area{static_cast<double>(window->width()), static_cast<double>(window->height()), 0};
        return privilegeChart(parseBandPlan(installedDataFile("BandPlan.txt")).records, letter, area);
    }

    TempFolder work;
    FakeServices fx;
    std::unique_ptr<frmBandPlan> window;
};

TEST_F(BandPlanWindowTest, OpensOnTheExtraChartFillingTheWorkArea) {
    frmBandPlan& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Frequency Privileges"));
    EXPECT_EQ(w.Label2.text(), QStringLiteral("Extra Frequency Privileges"));
    EXPECT_EQ(w.Label1.text(), QStringLiteral("Frequencies Effective: February 13, 2026"));
    // Sixteen bars and name boxes: Extra holds all sixteen bands of the installed plan.
    EXPECT_EQ(labelsNamed(w, QStringLiteral("blbl")).size(), 16u);
    EXPECT_EQ(labelsNamed(w, QStringLiteral("bnlb")).size(), 16u);
    EXPECT_EQ(labelsNamed(w, QStringLiteral("priv")).size(), expected("E").segments.size());
    EXPECT_TRUE(fx.ui.messages.empty());
    const QRect workArea = testing::pixels(fx.screen.work);
    // The geometry may settle only after the window is shown, so it is polled until it lies inside
    // the work area.
    EXPECT_TRUE(QTest::qWaitFor([&] { return workArea.contains(w.frameGeometry()); }));
    EXPECT_GT(w.width(), 1900);
    EXPECT_GT(w.height(), 950);
    // Every bar lies below the header line and inside the window.
    for (QLabel* bar : labelsNamed(w, QStringLiteral("blbl"))) {
        EXPECT_GT(bar->geometry().top(), w.Line1.geometry().bottom()) << stdText(bar->objectName());
        EXPECT_TRUE(w.rect().contains(bar->geometry())) << stdText(bar->objectName());
    }
}

TEST_F(BandPlanWindowTest, SwitchingClassesNeverLeavesTheLabelsOfAnother) {
    frmBandPlan& w = open();
    QPushButton* buttons[] = {&w.Command1, &w.Command2, &w.Command3, &w.Command4, &w.Command5, &w.Command6};
    for (int round = 0; round < 2; ++round) {
        // The button indices match kLicenceClasses, so button i shows class i. The repeated 1
        // checks that choosing the same class again draws it only once.
        for (std::size_t i : {3u, 0u, 5u, 1u, 1u, 4u, 2u}) {
            QTest::mouseClick(buttons[i], Qt::LeftButton);
            const LicenceClass& c = kLicenceClasses[i];
            EXPECT_EQ(w.Label2.text(), QString::fromLatin1(c.heading));
            const PrivilegeChart chart = expected(c.letter);
            EXPECT_EQ(labelsNamed(w, QStringLiteral("blbl")).size(), chart.bars.size()) << c.letter;
            EXPECT_EQ(labelsNamed(w, QStringLiteral("bnlb")).size(), chart.bars.size()) << c.letter;
            const std::vector<QLabel*> segments = labelsNamed(w, QStringLiteral("priv"));
            ASSERT_EQ(segments.size(), chart.segments.size()) << c.letter;
            for (std::size_t k = 0; k < segments.size(); ++k)
                EXPECT_EQ(segments[k]->toolTip(), qtText(chart.segments[k].toolTip)) << c.letter;
            // Two labels per bar (bar and name box) plus one per segment, so no label of an
            // earlier class is left over.
            EXPECT_EQ(w.chartLabels().size(), 2 * chart.bars.size() + chart.segments.size());
        }
    }
}

TEST_F(BandPlanWindowTest, SegmentsCarryTheirColoursAndTooltipsAndAWholeBandFillsItsBar) {
    frmBandPlan& w = open();
    const QImage shot = w.grab().toImage();
    // Just inside the single-line border.
    const auto colourIn = [&](const QLabel& label) {
        // The point 3 px inside the corner lies past the border, so it reads the fill colour.
        return shot.pixelColor(label.geometry().topLeft() + QPoint(3, 3));
    };
    QLabel* cw = labelWithToolTip(w, QStringLiteral("priv"), QStringLiteral("CW  3,500.000 - 3,600.000"));
    QLabel* phone = labelWithToolTip(w, QStringLiteral("priv"), QStringLiteral("PH  3,600.000 - 4,000.000"));
    ASSERT_TRUE(cw && phone);
    EXPECT_EQ(colourIn(*cw), QColor(0, 0, 255));
    EXPECT_EQ(colourIn(*phone), QColor(0, 255, 0));
    EXPECT_EQ(colourIn(w.Label3), QColor(0, 0, 255));
    // Label3 and Label4 are the key and use the same blue for CW and green for phone as the
    // segments.
    EXPECT_EQ(colourIn(w.Label4), QColor(0, 255, 0));
    QLabel* name = labelWithToolTip(w, QStringLiteral("bnlb"), QStringLiteral("160M  1,800.000 - 2,000.000"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("160M"));
    EXPECT_EQ(colourIn(*name), QColor(255, 255, 0));
    QLabel* bar = labelWithToolTip(w, QStringLiteral("blbl"), QStringLiteral("160M  1,800.000 - 2,000.000"));
    QLabel* wholeBand = labelWithToolTip(w, QStringLiteral("priv"), QStringLiteral("PH  1,800.000 - 2,000.000"));
    ASSERT_TRUE(bar && wholeBand);
    // A range that covers its whole band takes exactly the bar's rectangle.
    EXPECT_EQ(wholeBand->geometry(), bar->geometry());
    EXPECT_EQ(wholeBand->accessibleDescription(), wholeBand->toolTip());
}

TEST_F(BandPlanWindowTest, SixtyMetreChannelsAreSeenAndNamed) {
    frmBandPlan& w = open();
    // Index 3 is General, which holds 60M, where the widened channels appear.
    w.Command_Click(3);  // General
    const QImage shot = w.grab().toImage();
    QLabel* bar = labelWithToolTip(w, QStringLiteral("blbl"), QStringLiteral("60M  5,330.600 - 5,406.400"));
    QLabel* channel =
        labelWithToolTip(w, QStringLiteral("priv"), QStringLiteral("PH  channel 5,348.000 (5,346.600 - 5,349.400)"));
    ASSERT_TRUE(bar && channel);
    EXPECT_TRUE(channel->isVisible());
    // The widening keeps each channel at one hundredth or more of its bar's width, enough to be
    // seen.
    EXPECT_GE(channel->width(), bar->width() / 100);
    EXPECT_TRUE(bar->geometry().contains(channel->geometry()));
    EXPECT_EQ(shot.pixelColor(channel->geometry().topLeft() + QPoint(2, 2)), QColor(0, 255, 0));
    // The accessible name is the channel's centre, the same text as its caption.
    EXPECT_EQ(channel->accessibleName(), QStringLiteral("5,348.000"));
    EXPECT_EQ(channel->accessibleDescription(), channel->toolTip());
    // Neither a Technician nor a Novice has 60 m.
    for (std::size_t i : {0u, 1u, 2u}) {
        w.Command_Click(i);
        EXPECT_FALSE(labelWithToolTip(w, QStringLiteral("blbl"), QStringLiteral("60M  5,330.600 - 5,406.400"))) << i;
    }
}

TEST_F(BandPlanWindowTest, CaptionsShowWhereTheyFitAndNeverSpillOver) {
    // Captions are checked on a large and a small screen, because segment widths and fonts both
    // change with the screen.
    for (const auto& screen : {QSize(1920, 1080), QSize(1366, 768)}) {
        fx.screen.setPixels(screen.width(), screen.height(), 40);
        frmBandPlan& w = open();
        for (std::size_t i : {5u, 3u, 1u, 0u}) {
            w.Command_Click(i);
            for (QLabel* segment : labelsNamed(w, QStringLiteral("priv"))) {
                const QFontMetrics metrics(segment->font());
                // A caption may break into lines; each line must fit within the label's contents
                // width.
                for (const QString& line : segment->text().split(QLatin1Char('\n')))
                    EXPECT_LE(metrics.horizontalAdvance(line), segment->contentsRect().width())
                        << screen.width() << " " << stdText(segment->toolTip());
            }
        }
        // A range of a fifth of its band reads on one line.
        w.Command_Click(5);
        // 3500–3600 is a fifth of the 500 kHz 80M band, wide enough on both screens to read on one
        // line.
        QLabel* cw = labelWithToolTip(w, QStringLiteral("priv"), QStringLiteral("CW  3,500.000 - 3,600.000"));
        ASSERT_TRUE(cw);
        EXPECT_EQ(cw->text(), QStringLiteral("3,500.000 - 3,600.000")) << screen.width();
    }
}

TEST_F(BandPlanWindowTest, ChartFontsFollowTheScreenWidthUpToOneAndAHalf) {
    const struct {
        int width, height;
        double nameBoxPoints, segmentPoints;
    } cases[] = {{1920, 1080, 12, 10.5}, {1366, 768, 12, 10.5}, {800, 600, 10, 8.75}};
    for (const auto& c : cases) {
        fx.screen.setPixels(c.width, c.height);
        frmBandPlan& w = open();
        const std::vector<QLabel*> names = labelsNamed(w, QStringLiteral("bnlb"));
        const std::vector<QLabel*> segments = labelsNamed(w, QStringLiteral("priv"));
        ASSERT_FALSE(names.empty() || segments.empty());
        // The window's frame may shrink the factor a little.
        EXPECT_NEAR(names[0]->font().pointSizeF(), c.nameBoxPoints, 0.1 * c.nameBoxPoints) << c.width;
        // The font may be a little smaller than the target, but never larger.
        EXPECT_LE(names[0]->font().pointSizeF(), c.nameBoxPoints + 0.01) << c.width;
        EXPECT_TRUE(names[0]->font().bold());
        EXPECT_NEAR(segments[0]->font().pointSizeF(), c.segmentPoints, 0.1 * c.segmentPoints) << c.width;
    }
}

TEST_F(BandPlanWindowTest, ABandPlanThatCannotBeReadSaysSoAndTheWindowStillOpens) {
    const std::string twoRecords =
        "\"May 2024\"\r\n\"160M\",\"O\",\"\",1800,2000\r\n\"160M\",\"E\",\"CW\",1800,1900\r\n";
    const struct {
        const char* why;
        std::function<void(const TempFolder&)> prepare;
        // The number of segments Extra draws from the records read before the failure: none, the
        // one E record, or 1 + 198 of the 201 records, because 200 are kept.
        std::size_t segmentsAfterExtra;
    } cases[] = {
        {"missing", [](const TempFolder& f) { std::filesystem::remove(f.file("BandPlan.txt")); }, 0},
        {"a bad number",
         [&](const TempFolder& f) { f.write("BandPlan.txt", twoRecords + "\"80M\",\"O\",\"\",x,1\r\n"); }, 1},
        {"201 records",
         [&](const TempFolder& f) {
             std::string content = twoRecords;
             for (int i = 0; i < 199; ++i) content += "\"160M\",\"E\",\"PH\",1900,2000\r\n";
             f.write("BandPlan.txt", content);
         },
         199},
    };
    for (const auto& c : cases) {
        c.prepare(work);
        // The message list is cleared and the window destroyed, so each case counts only its own
        // message from a new window.
        fx.ui.messages.clear();
        bool windowShownAtMessage = true;
        // Records whether the window was visible when the message came: the message must come
        // before the window shows.
        fx.ui.onMessage = [&](const testing::ShownMessage&) { windowShownAtMessage = window && window->isVisible(); };
        window.reset();
        frmBandPlan& w = open();
        ASSERT_EQ(fx.ui.messages.size(), 1u) << c.why;
        EXPECT_EQ(fx.ui.messages[0].title, "Band Data Not Available.");
        EXPECT_EQ(fx.ui.messages[0].text, "Band data not available.");
        EXPECT_FALSE(windowShownAtMessage);
        EXPECT_TRUE(w.isVisible()) << c.why;
        EXPECT_TRUE(w.chartLabels().empty()) << c.why << ": nothing is drawn on opening";
        // What was read before the failure can still be drawn.
        QTest::mouseClick(&w.Command6, Qt::LeftButton);
        EXPECT_EQ(labelsNamed(w, QStringLiteral("priv")).size(), c.segmentsAfterExtra) << c.why;
    }
}

TEST_F(BandPlanWindowTest, TheClassButtonsTakeTheKeysAndEscOrDoneHideIt) {
    frmBandPlan& w = open();
    // The focus starts on the button of the class shown, Extra (Command6).
    EXPECT_TRUE(w.Command6.hasFocus()) << "the class shown has the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(w.Command7.hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(w.Command5.hasFocus());
    // Return on Command5 chooses Advanced; the next lines show that Space on Command4 chooses
    // General.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.Label2.text(), QStringLiteral("Advanced Frequency Privileges"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(w.Label2.text(), QStringLiteral("General Frequency Privileges"));
    // Esc only hides the window, so open() can build and show another.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());

    frmBandPlan& again = open();
    QTest::mouseClick(&again.Command7, Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
}

TEST_F(MainWindowTest, CtrlFOpensTheChartAndClosingItGivesTheKeysBackToTheCallField) {
    openOn(testing::records(2));
    work.write("BandPlan.txt", installedDataFile("BandPlan.txt"));
    const struct {
        const char* how;
        std::function<void(frmBandPlan&)> close;
    } cases[] = {
        {"Done", [](frmBandPlan& w) { QTest::mouseClick(&w.Command7, Qt::LeftButton); }},
        {"Esc", [](frmBandPlan& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](frmBandPlan& w) { w.close(); }},
    };
    for (const auto& c : cases) {
        QString heading;
        // The chart is modal, so the checks and the close run inside the callback while the chart
        // is open.
        whenModalOpens([&](QWidget& modal) {
            auto& chart = dynamic_cast<frmBandPlan&>(modal);
            heading = chart.Label2.text();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&chart));
            c.close(chart);
        });
        form.txtRSTR->setFocus();
        QTest::keyClick(form.txtRSTR, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(heading, QStringLiteral("Extra Frequency Privileges")) << c.how;
        // After each way of closing, the focus goes to the call field, not back to the RST field
        // that had it.
        EXPECT_EQ(form.focusWidget(), form.txtCall) << c.how;
    }
    // The file is present, so no band-data message appears.
    EXPECT_FALSE(fx.ui.shownMessageTitled("Band Data Not Available."));
}

}  // namespace
}  // namespace topband
