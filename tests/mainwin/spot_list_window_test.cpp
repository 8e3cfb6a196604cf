// The main window's spot list through its real widgets: a click takes the spot that was under
// the pointer when the button went down, rows held still while the operator looks at them, the
// count of newer spots waiting above, and the list following the newest spots otherwise.
#include <QEnterEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "tests/mainwin/main_window_fixture.h"

namespace topband {
namespace {

constexpr Form1::SpotAreaChoice kList{false, true};

class SpotListTest : public testing::MainWindowTest {
protected:
    void SetUp() override {
        openOn({});
        form.PacketResize(kList);
    }
    SpotListView& list() { return *form.txtDX; }
    QWidget* viewport() { return list().viewport(); }
    // `count` spots on 160 m, K1AA first.
    void spots(int count) {
        for (int i = 0; i < count; ++i)
            form.BandMapSpots("K" + std::to_string(next_++) + "AA", "1830", "de W3LPL: spot");
    }
    QPoint centreOfRow(int row) { return list().visualRect(list().spotModel().index(row, 0)).center(); }
    // The call of the row shown at `point` of the list.
    QString callAt(const QPoint& point) { return list().indexAt(point).siblingAtColumn(0).data().toString(); }
    int firstInView() { return list().verticalScrollBar()->value(); }
    // The operator scrolls until `row` is the first row in view, once the list is laid out.
    void scrollDownTo(int row) {
        QScrollBar& bar = *list().verticalScrollBar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar.maximum() >= row; }));
        bar.setValue(row);
    }
    void pointerEnters(const QPoint& at) {
        QEnterEvent enter(at, viewport()->mapTo(&form, at), viewport()->mapToGlobal(at));
        QApplication::sendEvent(viewport(), &enter);
    }
    void pointerLeaves() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(viewport(), &leave);
    }
    int next_ = 1;
};

TEST_F(SpotListTest, SpotsArrivingUnderAPointerRestingOnTheListLeaveItsRowInPlace) {
    spots(20);
    const QPoint aim = centreOfRow(2);
    pointerEnters(aim);
    ASSERT_EQ(callAt(aim), QStringLiteral("K18AA"));
    spots(3);
    EXPECT_EQ(callAt(aim), QStringLiteral("K18AA"));
    EXPECT_EQ(list().newerWaiting(), 3);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, aim);
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("K18AA"));
    // The pointer gone, the list follows the newest spots again.
    pointerLeaves();
    EXPECT_EQ(firstInView(), 0);
    EXPECT_EQ(list().newerWaiting(), 0);
}

TEST_F(SpotListTest, AClickTakesTheRowPressedWhateverArrivesOrLeavesBeforeTheRelease) {
    enum class Meanwhile { SpotsArrive, ThePressedSpotExpires, AFullListDropsIt };
    for (const Meanwhile meanwhile :
         {Meanwhile::SpotsArrive, Meanwhile::ThePressedSpotExpires, Meanwhile::AFullListDropsIt}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        form.txtCall->clear();
        spots(10);
        const QPoint aim = centreOfRow(1);
        const QString aimed = callAt(aim);
        const std::uint64_t id = list().spotModel().rows().at(1).id;
        QTest::mousePress(viewport(), Qt::LeftButton, {}, aim);
        if (meanwhile == Meanwhile::ThePressedSpotExpires) form.SpotsExpired({id});
        spots(meanwhile == Meanwhile::AFullListDropsIt ? kSpotListMaxRows : 5);
        if (list().spotModel().rows().rowOf(id)) {
            EXPECT_EQ(callAt(aim), aimed);
        }
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, aim);
        EXPECT_EQ(form.txtCall->text(), aimed);
        list().showNewest();
    }
}

TEST_F(SpotListTest, ScrolledAwayTheListCountsTheNewerSpotsAboveUntilHomeReturnsToTheTop) {
    spots(30);
    scrollDownTo(5);
    const QPoint top = centreOfRow(5);
    ASSERT_EQ(callAt(top), QStringLiteral("K25AA"));
    const QPushButton& notice = list().newerNotice();
    EXPECT_FALSE(notice.isVisible());

    spots(3);
    EXPECT_EQ(callAt(top), QStringLiteral("K25AA"));
    EXPECT_EQ(list().newerWaiting(), 3);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.text(), QStringLiteral("3 newer spots above"));
    EXPECT_EQ(list().accessibleDescription(), QStringLiteral("3 newer spots above"));

    // Expired spots above the rows in view no longer wait there, and the rows stay put.
    const SpotListRows& rows = list().spotModel().rows();
    form.SpotsExpired({rows.at(0).id, rows.at(1).id});
    EXPECT_EQ(callAt(top), QStringLiteral("K25AA"));
    EXPECT_EQ(notice.text(), QStringLiteral("1 newer spot above"));

    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Home);
    EXPECT_EQ(firstInView(), 0);
    EXPECT_EQ(callAt(centreOfRow(0)), QStringLiteral("K31AA"));
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(list().accessibleDescription(), QString());
}

TEST_F(SpotListTest, TheNoticeTakesTheListBackToTheNewestSpot) {
    spots(30);
    scrollDownTo(4);
    spots(2);
    ASSERT_TRUE(list().newerNotice().isVisible());
    QTest::mouseClick(const_cast<QPushButton*>(&list().newerNotice()), Qt::LeftButton);
    EXPECT_EQ(firstInView(), 0);
    EXPECT_EQ(list().newerWaiting(), 0);
}

TEST_F(SpotListTest, AtItsTopAndLeftAloneTheListShowsEachNewSpot) {
    spots(30);
    spots(2);
    EXPECT_EQ(firstInView(), 0);
    EXPECT_EQ(callAt(centreOfRow(0)), QStringLiteral("K32AA"));
    EXPECT_EQ(list().newerWaiting(), 0);
    EXPECT_FALSE(list().newerNotice().isVisible());
}

TEST_F(SpotListTest, AClickOnTheCutOffLastRowLeavesTheListWhereItWas) {
    spots(30);
    const int lastInView = list().rowAt(viewport()->height() - 1);
    ASSERT_GT(lastInView, 0);
    const QRect cutOff = list().visualRect(list().spotModel().index(lastInView, 0));
    ASSERT_GT(cutOff.bottom(), viewport()->height() - 1) << "the last row in view is whole";
    const QString call = list().spotModel().index(lastInView, 0).data().toString();
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(cutOff.center().x(), viewport()->height() - 2));
    EXPECT_EQ(form.txtCall->text(), call);
    // A view scrolls its clicked row into view once the double-click time has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(firstInView(), 0);
}

// Skimmers hearing one call make one row that counts them; twenty minutes after it was last heard
// the row leaves with the next check, while a person's spot of the same age stays.
TEST_F(SpotListTest, SkimmerSpotsOfOneCallShareARowThatLeavesWhenTheyAreOld) {
    const auto skimmer = [&](const std::string& spotter, const std::string& kHz) {
        const std::string line = "DX de " + spotter + ":  " + kHz + "  W1ABC  CW 24 dB 22 WPM CQ  1805Z";
        form.BandMapSpots("W1ABC", kHz, line.substr(3));
    };
    form.BandMapSpots("K1ZZ", "1822.5", "de W3LPL:  1822.5  K1ZZ  599  1805Z");
    skimmer("KM3T-2-#", "1822.0");
    skimmer("W3OA-#", "1822.4");
    const SpotListRows& rows = list().spotModel().rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(list().spotModel().index(0, 0).data().toString(), QStringLiteral("W1ABC"));
    EXPECT_TRUE(list().spotModel().index(0, 4).data().toString().startsWith(QStringLiteral("2 skimmers")))
        << stdText(list().spotModel().index(0, 4).data().toString());

    fx.clock.local = civilFromSeconds(secondsOf(fx.clock.local) + 20 * 60);
    form.expireOldSpots();
    EXPECT_EQ(rows.size(), 2) << "not yet older than twenty minutes";
    fx.clock.local = civilFromSeconds(secondsOf(fx.clock.local) + 61);
    form.expireOldSpots();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(list().spotModel().index(0, 0).data().toString(), QStringLiteral("K1ZZ"));
}

}  // namespace
}  // namespace topband
