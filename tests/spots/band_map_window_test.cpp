// The band-map window: eleven strips over the work area, spots on their bands, and clicks.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "spots/band_map_window.h"
#include "tests/fakes/fake_services.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/spots/fifty_spots.h"
#include "tests/support/widget_text.h"
#include "tests/window/pixels.h"

namespace topband {
namespace {

// The fake clock and every added spot are measured from this instant, so the window's ages match
// the minutes given to add.
const CivilTime kNow{2026, 12, 5, 13, 5, 9};

// The window on its own, over a store the test fills.
class SpectrumMapTest : public ::testing::Test {
protected:
    // Sets the clock the window reads, before any window opens.
    SpectrumMapTest() { fx.clock.local = kNow; }

    void add(const std::string& call, float mhz, int minutesAgo = 0) {
        // Each spot arrives minutesAgo * 60 seconds before kNow, so the last one added sits in the
        // store's newest slot whatever its age.
        store.add(call, mhz, civilFromSeconds(secondsOf(kNow) - minutesAgo * 60));
    }
    std::unique_ptr<SpectrumMap> open() {
        // The callback records each call the window hands back for entry, so a test can check
        // whether a click entered one.
        auto map = std::make_unique<SpectrumMap>(store, prefs, logbook, prefixes, fx.services,
                                                 [this](const std::string& call) { entered.push_back(call); });
        // The window is shown so that isVisible on its labels reflects what is drawn.
        map->show();
        return map;
    }
    // Collects, in slot order, the labels of one band that are visible.
    static std::vector<QLabel*> shown(const SpectrumMap& map, int band) {
        std::vector<QLabel*> labels;
        for (QLabel* label : map.lblDXSpot[static_cast<std::size_t>(band)])
            if (label->isVisible()) labels.push_back(label);
        return labels;
    }
    static QString tick(const SpectrumMap& map, int band, int k) {
        // Tick labels are held flat, kTicksPerBand per band, so tick k of band b sits at
        // kTicksPerBand * b + k.
        return map.lblFreqSpot[static_cast<std::size_t>(kTicksPerBand * band + k)]->text();
    }

    testing::FakeServices fx;
    SpotStore store;
    Preferences prefs;
    Logbook logbook;
    PrefixTable prefixes;
    std::vector<std::string> entered;
};

TEST_F(SpectrumMapTest, EachBandHasItsStripLineAndNominalTicks) {
    const auto map = open();
    EXPECT_EQ(map->windowTitle(), QStringLiteral(" HF Spectrum Map"));
    const struct {
        int band;
        const char* first;
        const char* last;
        const char* name;
    } bands[] = {{0, "1.800", "2.000", "160m"},
                 {3, "10.100", "10.150", "30m"},
                 {5, "18.068", "18.168", "17m"},
                 {10, "144.000", "148.000", "2m"}};
    for (const auto& b : bands) {
        EXPECT_EQ(tick(*map, b.band, 0), QString::fromLatin1(b.first)) << b.band;
        EXPECT_EQ(tick(*map, b.band, 4), QString::fromLatin1(b.last)) << b.band;
        EXPECT_EQ(map->lblBandName[static_cast<std::size_t>(b.band)]->text(), QString::fromLatin1(b.name));
    }
    // The strips lie one above the other inside the window, each holding its line.
    for (int b = 0; b < kBandCount; ++b) {
        const QRect strip = map->lblHFSpots[static_cast<std::size_t>(b)]->geometry();
        EXPECT_TRUE(map->rect().contains(strip)) << b;
        EXPECT_TRUE(strip.contains(map->lineHF[static_cast<std::size_t>(b)]->geometry())) << b;
        if (b > 0) {
            // Each strip starts below the bottom of the one above, so band 0 is at the top.
            EXPECT_GT(strip.top(), map->lblHFSpots[static_cast<std::size_t>(b - 1)]->geometry().bottom());
        }
    }
}

TEST_F(SpectrumMapTest, FillsTheWorkArea) {
    fx.screen.setPixels(1366, 768, 40);
    const auto map = open();
    const QRect workArea = testing::pixels(fx.screen.work);
    // Fitted again once the platform reports the real frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return workArea.contains(map->frameGeometry()); }));
    // The window takes most of a 1366 by 768 screen.
    EXPECT_GT(map->width(), 1300);
    EXPECT_GT(map->height(), 600);
}

TEST_F(SpectrumMapTest, ASpotIsDrawnOnTheLineOfItsBand) {
    add("K1ABC", 10.12f);
    add("W1AW", 1.8f);  // a band edge belongs to no band
    const auto map = open();
    const auto labels = shown(*map, 3);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("K1ABC"));
    const QRect line = map->lineHF[3]->geometry();
    EXPECT_LT(labels[0]->geometry().bottom(), line.top());
    EXPECT_LE(line.top() - labels[0]->geometry().bottom(), 6);
    // 10.12 MHz lies 40% of the way along 30 m's 10.100 to 10.150 line, and the label is centred
    // there, at most 6 pixels above the line.
    EXPECT_NEAR((labels[0]->geometry().center().x() + 0.5 - line.left()) / line.width(), 0.4, 0.01);
    for (int b = 0; b < kBandCount; ++b)
        if (b != 3) {
            EXPECT_TRUE(shown(*map, b).empty()) << b;
        }
}

TEST_F(SpectrumMapTest, AnHourOldNewestSpotLeavesItsBandEmpty) {
    add("K1ABC", 1.83f, 10);
    // K2ABC is added last, so it holds the newest slot; being 67 minutes old it ends band 0's
    // pass, and the 10-minute spot below it is not drawn, while 20 m is unaffected.
    add("K2ABC", 1.84f, 67);
    add("K3ABC", 14.025f, 5);
    const auto map = open();
    EXPECT_TRUE(shown(*map, 0).empty());
    EXPECT_EQ(shown(*map, 4).size(), 1u);
}

TEST_F(SpectrumMapTest, SlotZeroBeyondTheNarrowedTicksIsStillDrawnOnItsStrip) {
    // Added first, this spot ends up in slot 0 once the 49 spots after it fill slots 49 to 1.
    add("K3AAA", 1.805f);
    for (int i = 0; i < 49; ++i) add("K" + std::to_string(i) + "BB", i % 2 ? 1.821f : 1.839f);
    const auto map = open();
    EXPECT_EQ(tick(*map, 0, 0), QStringLiteral("1.820"));
    QLabel* slot0 = map->lblDXSpot[0][0];
    EXPECT_TRUE(slot0->isVisible());
    // The narrowed ticks start at 1.820, yet slot 0 at 1.805 is drawn left of the first tick and
    // still inside its strip.
    EXPECT_LT(slot0->geometry().center().x(), map->lblFreqSpot[0]->geometry().center().x());
    EXPECT_TRUE(map->lblHFSpots[0]->geometry().contains(slot0->geometry()));
}

TEST_F(SpectrumMapTest, FiftySpotsOnOneBandStandInLanesWithNoTwoLabelsMeeting) {
    // Both a tall and a short screen are tried, since the room for lanes depends on the strip's
    // height.
    for (const int height : {1080, 768}) {
        SCOPED_TRACE(height);
        fx.screen.setPixels(height == 1080 ? 1920 : 1366, height);
        for (const auto& spot : testing::fiftySpotsOn160()) add(spot.call, spot.mhz);
        // A single 20 m spot shows that a band whose spots all fit keeps its count label hidden.
        add("K1ABC", 14.025f);
        const auto map = open();
        std::vector<QLabel*> labels = shown(*map, 0);
        const std::size_t on160 = labels.size();
        for (QLabel* count : map->lblMoreSpots) labels.push_back(count);
        for (QLabel* label : shown(*map, 4)) labels.push_back(label);
        EXPECT_TRUE(testing::overlappingLabels(labels).empty());
        EXPECT_GE(on160, 10u);
        const QRect strip = map->lblHFSpots[0]->geometry();
        for (QLabel* label : shown(*map, 0)) EXPECT_TRUE(strip.contains(label->geometry()));
        // The count label shows exactly when fewer than all 50 spots are drawn.
        EXPECT_EQ(map->lblMoreSpots[0]->isVisible(), on160 < 50);
        EXPECT_FALSE(map->lblMoreSpots[4]->isVisible());
    }
}

TEST_F(SpectrumMapTest, ALeftClickRemovesTheSpot) {
    add("K1ABC", 14.025f);
    add("K2ABC", 14.030f);
    const auto map = open();
    // Slot 49 is the newest spot, K2ABC.
    QLabel* label = map->lblDXSpot[4][49];
    ASSERT_TRUE(label->isVisible());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(label->isVisible());
    // A removed spot keeps its slot, with its frequency set to 0, so the slot below stays drawn.
    EXPECT_EQ(store.band(4)[49].freqMHz, 0);
    EXPECT_TRUE(map->lblDXSpot[4][48]->isVisible());
    EXPECT_TRUE(entered.empty());
}

// Opened from the main window, as the operator does.
class SpectrumMapFromMainWindow : public testing::MainWindowTest {
protected:
    void SetUp() override { openOn({}); }
};

TEST_F(SpectrumMapFromMainWindow, ARightClickClosesTheWindowAndEntersTheCall) {
    // 10120 kHz puts G3XYZ in the newest slot of band 3.
    form.BandMapSpots("G3XYZ", "10120", "de W3LPL: spot");
    bool openWhileShown = false;
    // The menu opens the window modally, so this handler runs while mnuBandMap_Click is still
    // waiting and does the clicking from inside.
    testing::whenModalOpens([&](QWidget& modal) {
        auto& map = dynamic_cast<SpectrumMap&>(modal);
        openWhileShown = form.spectrumMap() == &map;
        QLabel* label = map.lblDXSpot[3][49];
        EXPECT_TRUE(label->isVisible());
        if (label->isVisible())
            QTest::mouseClick(label, Qt::RightButton);
        else
            map.close();
    });
    form.mnuBandMap_Click();
    EXPECT_TRUE(openWhileShown);
    // After the right click the main window no longer holds the map, and the call, its country and
    // the default report are filled in.
    EXPECT_EQ(form.spectrumMap(), nullptr);
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("G3XYZ"));
    EXPECT_EQ(form.txtCntry->text(), QStringLiteral("England"));
    EXPECT_EQ(form.txtRSTS->text(), QStringLiteral("599"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SpectrumMapFromMainWindow, ASpotArrivingWhileOpenIsDrawn) {
    bool drawn = false;
    testing::whenModalOpens([&](QWidget& modal) {
        auto& map = dynamic_cast<SpectrumMap&>(modal);
        form.BandMapSpots("K1ABC", "14025", "de W3LPL: spot");
        // A spot received while the modal window is open must be drawn within a second.
        drawn = QTest::qWaitFor([&] { return map.lblDXSpot[4][49]->isVisible(); }, 1000);
        map.close();
    });
    form.mnuBandMap_Click();
    EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace topband
