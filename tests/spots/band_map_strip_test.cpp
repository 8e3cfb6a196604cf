// The band-map strip of the main window: its ticks, where its labels stand, their colours and
// tool tips, and what clicks on them do, through the real widgets.
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "spots/band_map_window.h"
#include "tests/spots/fifty_spots.h"
#include "tests/spots/spot_area_fixture.h"

namespace topband {
namespace {

using testing::kBandMap;
using testing::kOff;
using testing::SpotAreaTest;

TEST_F(SpotAreaTest, TicksNarrowToTheSpotsOfSlotsOneToFortyNine) {
    form.PacketResize(kBandMap);
    // Without spots, the ticks cover 1.800 to 2.000 MHz in five steps of 0.050.
    const std::vector<QString> nominal = {QStringLiteral("1.800"), QStringLiteral("1.850"), QStringLiteral("1.900"),
                                          QStringLiteral("1.950"), QStringLiteral("2.000")};
    EXPECT_EQ(tickCaptions(), nominal);
    spot("K1ABC", "1821");
    newestLabel();
    EXPECT_EQ(tickCaptions(), nominal);  // one spot narrows nothing
    spot("K2ABC", "1839");
    newestLabel();
    // Spots on 1821 and 1839 narrow the ticks to 1.820 to 1.840 in steps of 0.005.
    EXPECT_EQ(tickCaptions(),
              (std::vector<QString>{QStringLiteral("1.820"), QStringLiteral("1.825"), QStringLiteral("1.830"),
                                    QStringLiteral("1.835"), QStringLiteral("1.840")}));
    // Tick k is centred k/4 along the line, just below it.
    const QRect line = form.LineDX->geometry();
    for (std::size_t k = 0; k < form.lblFreqSpot.size(); ++k) {
        const QRect tick = form.lblFreqSpot[k]->geometry();
        // QRect::center() falls half a pixel left of the true middle for an even width, and the
        // added 0.5 makes up for it.
        EXPECT_NEAR(tick.center().x() + 0.5, line.left() + static_cast<double>(k) / 4 * line.width(), 1.5) << k;
        EXPECT_GT(tick.top(), line.top());
    }
}

TEST_F(SpotAreaTest, ALabelStandsOnTheLineAtItsFrequency) {
    form.PacketResize(kBandMap);
    spot("K1ABC", "1830");
    QLabel* label = newestLabel();
    EXPECT_EQ(label->text(), QStringLiteral("K1ABC"));
    // 1830 kHz on the nominal 1.800 to 2.000 line lies (1.830 - 1.800) / 0.200 = 0.15 of the way
    // along.
    EXPECT_NEAR(alongLine(*label), 0.15, 0.01);
    EXPECT_LT(label->geometry().bottom(), form.LineDX->geometry().top());
    EXPECT_TRUE(form.lblDX->geometry().contains(label->geometry()));
    // The tool tip carries the call, the frequency and the UTC time, as plain text.
    EXPECT_TRUE(label->toolTip().contains(QStringLiteral("K1ABC")));
}

TEST_F(SpotAreaTest, SpotsAtTheBandEdgesAreNotDrawn) {
    form.PacketResize(kBandMap);
    // Spots exactly on 1800 and 2000 are not drawn, leaving only K3ABC on 1850.
    spot("K1ABC", "1800");
    spot("K2ABC", "2000");
    spot("K3ABC", "1850");
    newestLabel();
    const auto shown = shownSpotLabels();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text(), QStringLiteral("K3ABC"));
}

TEST_F(SpotAreaTest, LabelsTakeTheColourOfTheirAge) {
    form.PacketResize(kBandMap);
    // Each new spot pushes the older ones down a slot, so the 40-minute spot ends in slot 47 and
    // the 5-minute one in slot 49.
    spotAged("K1AAA", "1830", 40);
    spotAged("K2AAA", "1840", 20);
    spotAged("K3AAA", "1850", 5);
    newestLabel();
    const struct {
        int slot;
        QColor colour;
    } expected[] = {{47, QColor(0xC0, 0xC0, 0xC0)}, {48, QColor(Qt::white)}, {49, QColor(0xFF, 0xFF, 0x80)}};
    for (const auto& e : expected) {
        QLabel* label = form.lblDXSpot[static_cast<std::size_t>(e.slot)];
        EXPECT_TRUE(label->isVisible()) << e.slot;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), e.colour) << e.slot;
    }
}

TEST_F(SpotAreaTest, AnHourOldNewestSpotEndsThePassAndSlotZeroOutsideTheTicksIsNotDrawn) {
    form.PacketResize(kBandMap);
    spotAged("K1AAA", "1830", 10);
    // K2AAA is posted last, so the newest slot holds a 67-minute-old spot. Nothing is drawn,
    // although K1AAA is only 10 minutes old.
    spotAged("K2AAA", "1832", 67);
    form.RefreshBandMap();
    EXPECT_TRUE(shownSpotLabels().empty());

    // Slot 0 far below the range that slots 1..49 give is left off the strip.
    spot("K3AAA", "1805");
    // 49 spots alternating between 1821 and 1839 push K3AAA down to slot 0. Slots 1 to 49 then
    // narrow the ticks to 1.820 to 1.840, which leaves 1805 outside them.
    for (int i = 0; i < 49; ++i) spot("K" + std::to_string(i) + "BB", i % 2 ? "1821" : "1839");
    form.RefreshBandMap();
    EXPECT_EQ(state.spots.store.band(0)[0].call, "K3AAA");
    EXPECT_FALSE(form.lblDXSpot[0]->isVisible());
    EXPECT_TRUE(form.lblDXSpot[49]->isVisible());
}

TEST_F(SpotAreaTest, HoveringALabelShowsItsToolTipInTheDuplicatesBox) {
    form.PacketResize(kBandMap);
    spot("K1ABC", "1830");
    QLabel* label = newestLabel();
    QTest::mouseMove(label, label->rect().center());
    EXPECT_EQ(form.lblDupe->text(), QStringLiteral("K1ABC 1.8300 MHz, new contact, spotted 18:05:09 UTC"));
}

TEST_F(SpotAreaTest, ALeftClickRemovesTheSpotFromBothMapsButNotFromTheList) {
    form.PacketResize(kBandMap);
    spot("K1ABC", "1830");
    spot("K2ABC", "1840");
    QLabel* label = newestLabel();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(label->isVisible());
    // A removed spot's frequency is 0 in the store, while the older spot in slot 48 is still
    // drawn.
    EXPECT_EQ(state.spots.store.band(0)[49].freqMHz, 0);
    EXPECT_TRUE(form.lblDXSpot[48]->isVisible());
    // The list keeps both rows after the click.
    EXPECT_EQ(form.txtDX->spotModel().rowCount(), 2);

    bool drawnOnTheWindow = true;
    // The callback runs when the spectrum map opens from the menu below. It checks band 0's slot
    // 49 there and closes the map so that the click returns.
    testing::whenModalOpens([&](QWidget& modal) {
        auto& map = dynamic_cast<SpectrumMap&>(modal);
        drawnOnTheWindow = map.lblDXSpot[0][49]->isVisible();
        EXPECT_TRUE(map.lblDXSpot[0][48]->isVisible());
        map.close();
    });
    form.mnuBandMap_Click();
    EXPECT_FALSE(drawnOnTheWindow);
}

TEST_F(SpotAreaTest, AClickActsOnTheSpotTheLabelShowsEvenWhenNewerSpotsHaveMovedIt) {
    form.PacketResize(kBandMap);
    spot("K1ABC", "1830");
    QLabel* label = newestLabel();
    // A newer spot moves K1ABC to slot 48 before the strip is drawn again.
    spot("K2ABC", "1840");
    // The label still shows K1ABC, so the click clears slot 48, where K1ABC now is, and leaves
    // K2ABC in slot 49.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(state.spots.store.band(0)[48].freqMHz, 0);
    EXPECT_NE(state.spots.store.band(0)[49].freqMHz, 0);
}

TEST_F(SpotAreaTest, AFloodOfSpotsIsDrawnWithinASecond) {
    form.PacketResize(kBandMap);
    // 1000 spots between 1810 and 1959 kHz. The list holds only 200 rows of them.
    for (int i = 0; i < 1000; ++i) spot("K" + std::to_string(i) + "ZZ", std::to_string(1810 + i % 150));
    EXPECT_EQ(form.txtDX->spotModel().rowCount(), 200);
    // Drawn by the event loop once the burst has been taken in, not once per spot.
    QLabel* label = form.lblDXSpot[49];
    // Right after the burst, the newest label is not yet drawn. It must appear within 1000 ms as
    // the event loop runs.
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([label] { return label->isVisible(); }, 1000));
    EXPECT_EQ(label->text(), QStringLiteral("K999ZZ"));
}

// Pictures of the strip for a person to look at: written only when TOPBAND_SHOTS names a folder.
TEST_F(SpotAreaTest, Screenshots) {
    const char* folder = std::getenv("TOPBAND_SHOTS");
    // The test is skipped unless TOPBAND_SHOTS is set.
    if (folder == nullptr) GTEST_SKIP() << "TOPBAND_SHOTS is not set";
    std::filesystem::create_directories(folder);
    const struct { int width, height; } screens[] = {{1920, 1080}, {1366, 768}};
    for (const auto& s : screens) {
        fx.screen.setPixels(s.width, s.height);
        state.prefs.FormSizePercent = 100;
        form.PercentResize();
        form.PacketResize(kBandMap);
        const auto spots = testing::fiftySpotsOn160();
        for (std::size_t i = 0; i < spots.size(); ++i)
            spotAged(spots[i].call, spots[i].kHz, static_cast<int>(spots.size() - i));
        newestLabel();
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        form.grab().save(QString::fromStdString(std::string(folder) + "/main-" + size + ".png"));
        // The callback saves the spectrum map when the menu click below opens it, and then closes
        // it.
        testing::whenModalOpens([&](QWidget& modal) {
            modal.grab().save(QString::fromStdString(std::string(folder) + "/spectrum-" + size + ".png"));
            modal.close();
        });
        const char* other[] = {"EA8ABC", "VK2XX", "ZL1AA", "OH2BH", "K5ZD", "JA3AAA"};
        const char* otherKHz[] = {"3505", "7010", "10120", "14025", "21030", "28025"};
        // Spots on other bands give the spectrum map more than the 160 m strip to show.
        for (std::size_t i = 0; i < std::size(other); ++i) spot(other[i], otherKHz[i]);
        form.mnuBandMap_Click();
        form.PacketResize(kOff);
    }
}

}  // namespace
}  // namespace topband
