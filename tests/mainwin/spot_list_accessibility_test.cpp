// The spot list under a screen reader's session (run by tests/support/with_accessibility_bus.sh:
// Qt's AT-SPI bridge on, as the README tells screen-reader users to start the program). With a
// row clicked, every spot that arrives makes the bridge ask the list about its rows; the
// accessible objects it is given must leave with their rows, or each spot costs memory for good.
#include <QAccessible>
#include <QTest>
#include <string>

#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/live_accessibles.h"

namespace topband {
namespace {

using testing::liveAccessibleInterfaces;

constexpr Form1::SpotAreaChoice kList{false, true};

class SpotListAccessibilityTest : public testing::MainWindowTest {
protected:
    // As openOn, without waiting for the window to be made active: there is no window manager.
    void SetUp() override {
        work.write("arrlpre2.txt", testing::installedDataFile("arrlpre2.txt"));
        work.write("160pref.txt", testing::kPrefs);
        work.write("Log.txt", "");
        ASSERT_TRUE(startUp());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            << "Qt's accessibility bridge did not come up";
        form.PacketResize(kList);
    }
    // `count` spots on 160 m, each handled as it arrives from a cluster.
    void spots(int count) {
        for (int i = 0; i < count; ++i) {
            form.BandMapSpots("K" + std::to_string(next_++) + "AA", "1830", "de W3LPL: spot");
            QCoreApplication::processEvents();
        }
    }
    int next_ = 1;
};

TEST_F(SpotListAccessibilityTest, AClickedRowLeavesTheAccessibleObjectsBoundedOverManySpots) {
    spots(kSpotListMaxRows);
    const QRect row = form.txtDX->visualRect(form.txtDX->spotModel().index(2, 0));
    QTest::mouseClick(form.txtDX->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(form.txtCall->text(), QStringLiteral("K198AA"));
    spots(100);
    const int settled = liveAccessibleInterfaces();
    spots(2000);
    const int after = liveAccessibleInterfaces();
    // A tree view's accessible object made a new cell object for each of the eight columns of
    // the row asked about at every spot and never deleted one: 16000 more here.
    EXPECT_LE(after, settled + static_cast<int>(kSpotListColumns.size())) << "from " << settled << " to " << after;
}

}  // namespace
}  // namespace topband
