// The spot area at the foot of the main window: switching it on, between the list and the
// band-map strip and off, the spot list, the own-call alert and a spotted call taken into the
// entry, through the real widgets.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "tests/spots/spot_area_fixture.h"

namespace topband {
namespace {

using testing::kBandMap;
using testing::kList;
using testing::kOff;
using testing::SpotAreaTest;

// The controls above the spot area, whose room the area takes.
std::vector<QWidget*> upperControls(const Form1& form) {
    return {form.txtCall, form.lblDialog, form.lblDupe, form.List1, form.ListView1, form.Label10[1], form.cmdList};
}

TEST_F(SpotAreaTest, SwitchingOnMakesRoomAtTheFootAndSwitchingOffGivesItBack) {
    std::vector<QRect> before;
    for (QWidget* w : upperControls(form)) before.push_back(w->geometry());
    EXPECT_FALSE(form.txtDX->isVisible());
    EXPECT_FALSE(form.lblDX->isVisible());

    form.PacketResize(kBandMap);
    const auto controls = upperControls(form);
    int lowestBottom = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QRect now = controls[i]->geometry();
        EXPECT_NEAR(now.top(), 0.9 * before[i].top(), 1) << i;
        EXPECT_NEAR(now.height(), 0.9 * before[i].height(), 1) << i;
        EXPECT_EQ(now.left(), before[i].left()) << i;
        lowestBottom = std::max(lowestBottom, now.bottom());
    }
    const QRect strip = form.lblDX->geometry();
    EXPECT_TRUE(form.lblDX->isVisible());
    EXPECT_TRUE(form.LineDX->isVisible());
    EXPECT_FALSE(form.txtDX->isVisible());
    EXPECT_TRUE(panel().rect().contains(strip));
    EXPECT_GT(strip.top(), lowestBottom);
    EXPECT_NEAR(strip.bottom(), panel().height() - 1, 1);
    EXPECT_NEAR(strip.left(), 0.01 * panel().width(), 1);
    EXPECT_NEAR(strip.width(), 0.97 * panel().width(), 1);
    // The line runs across the strip's lower half, leaving the upper part to the labels' lanes.
    EXPECT_GT(form.LineDX->geometry().center().y(), strip.center().y());
    EXPECT_LT(form.LineDX->geometry().bottom(), strip.bottom());

    // Switching on again, or to the same thing, changes nothing.
    form.PacketResize(kBandMap);
    EXPECT_EQ(form.lblDX->geometry(), strip);
    EXPECT_EQ(form.txtCall->geometry(), controls[0]->geometry());

    form.PacketResize(kList);
    EXPECT_TRUE(form.txtDX->isVisible());
    EXPECT_FALSE(form.lblDX->isVisible());
    EXPECT_FALSE(form.LineDX->isVisible());
    EXPECT_EQ(form.txtDX->geometry(), strip);

    form.PacketResize(kOff);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_NEAR(controls[i]->geometry().top(), before[i].top(), 1) << i;
        EXPECT_NEAR(controls[i]->geometry().height(), before[i].height(), 1) << i;
    }
    EXPECT_FALSE(form.txtDX->isVisible());
    EXPECT_FALSE(form.lblDX->isVisible());
    for (QLabel* tick : form.lblFreqSpot) EXPECT_FALSE(tick->isVisible());

    // Off when already off leaves the window alone.
    form.PacketResize(kOff);
    EXPECT_NEAR(form.txtCall->geometry().top(), before[0].top(), 1);
}

TEST_F(SpotAreaTest, TheAreaStaysAtTheFootWhenTheWindowIsScaledAgain) {
    form.PacketResize(kList);
    state.prefs.FormSizePercent = 75;
    form.PercentResize();
    const QRect list = form.txtDX->geometry();
    EXPECT_TRUE(panel().rect().contains(list));
    EXPECT_NEAR(list.bottom(), panel().height() - 1, 1);
    EXPECT_NEAR(list.width(), 0.97 * panel().width(), 1);
    EXPECT_GT(list.top(), form.ListView1->geometry().bottom());
}

TEST_F(SpotAreaTest, TheListShowsTheNewestSpotOnTopAndKeepsTwoHundred) {
    form.PacketResize(kList);
    spot("G3XYZ", "1825.5");
    const SpotListModel& rows = form.txtDX->spotModel();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.index(0, 0).data(), QStringLiteral("G3XYZ"));
    EXPECT_EQ(rows.index(0, 1).data(), QStringLiteral("1.8255"));
    EXPECT_EQ(rows.index(0, 2).data(), QStringLiteral("England"));
    EXPECT_TRUE(rows.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_TRUE(form.txtDX->isColumnHidden(3));

    // A frequency that is not a number neither lists nor stores the spot.
    spot("K1ABC", "18x5");
    EXPECT_EQ(form.txtDX->spotModel().rowCount(), 1);

    for (int i = 1; i <= 200; ++i) spot("K" + std::to_string(i) + "AA", "1830");
    ASSERT_EQ(form.txtDX->spotModel().rowCount(), 200);
    EXPECT_EQ(form.txtDX->spotModel().index(0, 0).data().toString(), QStringLiteral("K200AA"));
    // The 201st spot pushed the first out of the bottom.
    EXPECT_EQ(form.txtDX->spotModel().index(199, 0).data().toString(), QStringLiteral("K1AA"));
}

TEST_F(SpotAreaTest, AnOwnCallSpotAlertsEvenWithAnUnusableFrequency) {
    spot("w1xyz", "abc", "de K1TTT: 1826.0 W1XYZ loud\r\nDX de next");
    EXPECT_EQ(fx.ui.beeps, 1);
    EXPECT_EQ(form.lblDialog->text(), QStringLiteral("You've been spotted! "));
    EXPECT_EQ(form.lblDupe->text(), QStringLiteral("You've been spotted!  de K1TTT: 1826.0 W1XYZ loud"));
    EXPECT_TRUE(form.lblDialog->styleSheet().contains(QStringLiteral("#FFFFFF")));
    EXPECT_TRUE(form.lblDupe->styleSheet().contains(QStringLiteral("#FFFFFF")));
    EXPECT_EQ(form.txtDX->spotModel().rowCount(), 0);

    // A record from outside is shown as it is, never as markup.
    spot("W1XYZ", "1826", "de X: <b>bold</b>");
    EXPECT_EQ(form.lblDupe->textFormat(), Qt::PlainText);
}

TEST_F(SpotAreaTest, ARightClickEntersTheCallAndMovesOnAsTabDoes) {
    form.PacketResize(kBandMap);
    spot("g3x!yz", "1830");
    QTest::mouseClick(newestLabel(), Qt::RightButton);
    // The call passes the call field's own rule; the lookup and the lost-focus handling run.
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("G3XYZ"));
    EXPECT_EQ(form.txtCntry->text(), QStringLiteral("England"));
    EXPECT_TRUE(form.txtRSTR->hasFocus());
    EXPECT_EQ(form.txtRSTS->text(), QStringLiteral("599"));
}

TEST_F(SpotAreaTest, ACallTheFieldRuleEmptiesLeavesTheFieldAlone) {
    QTest::keyClicks(form.txtCall, QStringLiteral("K1ABC"));
    form.enterSpottedCall("!?*");
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(form.txtCall->hasFocus());
}

TEST_F(SpotAreaTest, AClickOnAListRowEntersItsCall) {
    form.PacketResize(kList);
    spot("G3XYZ", "1825.5");
    spot("K1ABC", "1830");
    const QRect row = form.txtDX->visualRect(form.txtDX->spotModel().index(1, 0));
    QTest::mouseClick(form.txtDX->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("G3XYZ"));
    EXPECT_EQ(form.txtCntry->text(), QStringLiteral("England"));
    EXPECT_TRUE(form.txtRSTR->hasFocus());
}

}  // namespace
}  // namespace topband
