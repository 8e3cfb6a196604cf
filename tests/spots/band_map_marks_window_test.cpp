// The main window's strip on a busy night: fifty spots in lanes with no two labels meeting, full
// calls marked by what they are worth, and the keys that step through the spots from the call
// field, through the real widgets.
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "spots/band_map_window.h"
#include "tests/spots/fifty_spots.h"
#include "tests/spots/spot_area_fixture.h"
#include "tests/support/held_key.h"
#include "tests/support/widget_text.h"
#include "voice/voice_navigation.h"

namespace topband {
namespace {

using testing::kBandMap;
using testing::kList;
using testing::SpotAreaTest;

std::vector<QLabel*> withCount(std::vector<QLabel*> labels, QLabel* count) {
    labels.push_back(count);
    return labels;
}

TEST_F(SpotAreaTest, FiftySpotsAcrossTheBandStandInLanesWithNoTwoLabelsMeeting) {
    const struct { int width, height; } screens[] = {{1920, 1080}, {1366, 768}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.width);
        fx.screen.setPixels(s.width, s.height);
        form.PercentResize();
        form.PacketResize(kBandMap);
        for (const auto& spot : testing::fiftySpotsOn160()) this->spot(spot.call, spot.kHz);
        form.RefreshBandMap();
        const auto shown = shownSpotLabels();
        EXPECT_TRUE(
            testing::overlappingLabels(withCount({form.lblDXSpot.begin(), form.lblDXSpot.end()}, form.lblMoreSpots))
                .empty());
        // Most of them shown, with their full calls, over the line and on the strip; the rest
        // counted.
        EXPECT_GE(shown.size(), 20u);
        const QRect line = form.LineDX->geometry();
        for (QLabel* label : shown) {
            EXPECT_TRUE(form.lblDX->geometry().contains(label->geometry())) << label->text().toStdString();
            EXPECT_LT(label->geometry().bottom(), line.top()) << label->text().toStdString();
            EXPECT_GE(label->text().size(), 4) << label->text().toStdString();
        }
        const int counted = form.lblMoreSpots->isVisible()
                                ? form.lblMoreSpots->text().section(QLatin1Char(' '), 0, 0).mid(1).toInt()
                                : 0;
        // Slot 0 lies beyond the range the ticks narrow to only when it is the lowest or highest.
        EXPECT_GE(static_cast<int>(shown.size()) + counted, 49);
        if (counted > 0) {
            EXPECT_TRUE(form.lblDX->geometry().contains(form.lblMoreSpots->geometry()));
            EXPECT_EQ(form.lblMoreSpots->toolTip().count(QStringLiteral("MHz")), counted);
        }
        form.PacketResize(testing::kOff);
    }
}

// Alt+P from the call field says the newest spot of any band on the message line, which screen
// readers and speech say; it types nothing.
TEST_F(SpotAreaTest, AltPSaysTheLastSpotOnTheMessageLine) {
    form.txtCall->setFocus();
    QTest::keyClick(form.txtCall, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(textOf(*form.lblDialog), "No spots");
    spotAged("W3LPL", "1831", 10);
    spotAged("K1ABC", "1832.5", 3);
    spotAged("G3XYZ", "3510", 7);
    QTest::keyClick(form.txtCall, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(textOf(*form.lblDialog), "Last spot K1ABC 1832.5 kHz, 3 minutes ago");
    EXPECT_EQ(textOf(*form.txtCall), "");
}

// England is worked, by G3XYZ: G3XYZ is a duplicate, G4BUO a plain new contact.
class SpotMarksTest : public SpotAreaTest {
protected:
    void SetUp() override { openOn(testing::line(testing::kDx)); }
};

TEST_F(SpotMarksTest, LabelsShowTheFullCallMarkedByWhatItIsWorth) {
    form.PacketResize(kBandMap);
    spot("G3XYZ", "1821");
    spot("G4BUO", "1825");
    spot("VP2EAB", "1830");
    spot("K1ABC", "1835");
    form.RefreshBandMap();
    const struct {
        int slot;
        const char* text;
        bool bold;
        const char* words;
    } expected[] = {
        {46, "(G3XYZ)", false, "G3XYZ 1.8210 MHz, duplicate"},
        {47, "G4BUO", false, "G4BUO 1.8250 MHz, new contact"},
        {48, "VP2EAB*", true, "VP2EAB 1.8300 MHz, new country Anguilla"},
        {49, "K1ABC", false, "K1ABC 1.8350 MHz, new contact"},
    };
    for (const auto& e : expected) {
        QLabel* label = form.lblDXSpot[static_cast<std::size_t>(e.slot)];
        EXPECT_TRUE(label->isVisible()) << e.text;
        EXPECT_EQ(label->text(), QString::fromLatin1(e.text));
        EXPECT_EQ(label->font().bold(), e.bold) << e.text;
        EXPECT_EQ(label->accessibleName(), QString::fromLatin1(e.words));
        EXPECT_TRUE(label->accessibleDescription().startsWith(QString::fromLatin1(e.words))) << e.text;
    }
    // The duplicate is greyed, the others keep the colour of their age.
    EXPECT_EQ(form.lblDXSpot[46]->palette().color(QPalette::WindowText), QColor(0xA0, 0xA0, 0xA0));
    EXPECT_EQ(form.lblDXSpot[48]->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x80));
}

class SpotKeysTest : public SpotAreaTest {
protected:
    void SetUp() override {
        SpotAreaTest::SetUp();
        form.PacketResize(kBandMap);
        spot("W3LPL", "1831");
        spot("K1ABC", "1822.5");
        spot("VP2EAB", "1826");
        form.RefreshBandMap();
        form.txtCall->setFocus();
    }
    void step(Qt::Key arrow) { QTest::keyClick(form.txtCall, arrow, Qt::ControlModifier); }
    // The strip label with the yellow highlight; nothing when none has it.
    QLabel* highlighted() const {
        for (QLabel* label : shownSpotLabels())
            if (label->autoFillBackground()) return label;
        return nullptr;
    }
};

TEST_F(SpotKeysTest, CtrlArrowsStepByFrequencyHighlightingAndNamingTheSpot) {
    step(Qt::Key_Up);
    ASSERT_NE(highlighted(), nullptr);
    EXPECT_EQ(highlighted()->text(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(form.lblDupe->text().startsWith(QStringLiteral("K1ABC 1.8225 MHz, new contact")));
    step(Qt::Key_Up);
    EXPECT_EQ(highlighted()->text(), QStringLiteral("VP2EAB*"));
    EXPECT_TRUE(form.lblDupe->text().startsWith(QStringLiteral("VP2EAB 1.8260 MHz, new country")));
    step(Qt::Key_Up);
    step(Qt::Key_Up);  // the top of the band: stays on W3LPL
    EXPECT_EQ(highlighted()->text(), QStringLiteral("W3LPL"));
    step(Qt::Key_Down);
    EXPECT_EQ(highlighted()->text(), QStringLiteral("VP2EAB*"));
    // Only one spot is highlighted, the call field keeps the focus and nothing was typed.
    EXPECT_EQ(std::ranges::count_if(shownSpotLabels(), [](QLabel* l) { return l->autoFillBackground(); }), 1);
    EXPECT_TRUE(form.txtCall->hasFocus());
    EXPECT_TRUE(form.txtCall->text().isEmpty());
}

// Held down as X repeats it for a second after the keyboard's delay, Ctrl+Down steps at most
// four times a second (the press and four of the 25 repeats), not at the keyboard's rate.
TEST_F(SpotKeysTest, ACtrlArrowHeldStepsAtAPaceTheMessageLineCanBeRead) {
    const std::pair<const char*, const char*> above[] = {{"N1AA", "1833"}, {"N2BB", "1834"}, {"N3CC", "1835"},
                                                         {"N4DD", "1836"}, {"N5EE", "1837"}, {"N6FF", "1838"}};
    for (const auto& [call, kHz] : above) spot(call, kHz);
    form.RefreshBandMap();
    testing::holdAsX(Qt::Key_Down, 10'000, 25, Qt::ControlModifier);
    ASSERT_NE(highlighted(), nullptr);
    EXPECT_EQ(highlighted()->text(), QStringLiteral("N2BB"));
    EXPECT_TRUE(form.txtCall->text().isEmpty());
    // A new press steps at once.
    testing::holdAsX(Qt::Key_Down, 12'000, 0, Qt::ControlModifier);
    EXPECT_EQ(highlighted()->text(), QStringLiteral("N1AA"));
}

// The duplicates box is no place a screen reader follows: each step is told to it as the message
// line is, and spoken when speech is on, while the message line keeps what it said.
TEST_F(SpotKeysTest, EachStepIsToldToScreenReadersAndSpoken) {
    setSpeechOn(fx.settings, true);
    const std::string before = textOf(*form.lblDialog);
    step(Qt::Key_Up);
    EXPECT_EQ(form.messageNotice->text(), form.lblDupe->text());
    EXPECT_TRUE(form.messageNotice->text().startsWith(QStringLiteral("K1ABC 1.8225 MHz, new contact")));
    ASSERT_FALSE(fx.speaker.said.empty());
    EXPECT_EQ(fx.speaker.said.back(), textOf(*form.lblDupe));
    EXPECT_EQ(textOf(*form.lblDialog), before);
}

TEST_F(SpotKeysTest, EnterTakesTheSpotSteppedToAsARightClickDoes) {
    step(Qt::Key_Down);
    QTest::keyClick(form.txtCall, Qt::Key_Return);
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("W3LPL"));
    EXPECT_EQ(form.txtRSTS->text(), QStringLiteral("599"));
    EXPECT_FALSE(form.txtCall->hasFocus());
    EXPECT_EQ(highlighted(), nullptr);
}

TEST_F(SpotKeysTest, TypingACallAfterAStepLeavesEnterToThatCall) {
    step(Qt::Key_Up);
    QTest::keyClicks(form.txtCall, QStringLiteral("N2IC"));
    EXPECT_EQ(highlighted(), nullptr);
    QTest::keyClick(form.txtCall, Qt::Key_Return);
    EXPECT_NE(form.txtCall->text(), QStringLiteral("K1ABC"));
}

TEST_F(SpotKeysTest, WithTheListShownTheKeysStepThroughItsRowsByFrequency) {
    form.PacketResize(kList);
    form.txtCall->setFocus();
    step(Qt::Key_Up);
    step(Qt::Key_Up);
    ASSERT_TRUE(form.txtDX->currentIndex().isValid());
    EXPECT_EQ(form.txtDX->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("VP2EAB"));
    EXPECT_TRUE(form.lblDupe->text().startsWith(QStringLiteral("VP2EAB 1.8260 MHz")))
        << form.lblDupe->text().toStdString();
    QTest::keyClick(form.txtCall, Qt::Key_Return);
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("VP2EAB"));
}

}  // namespace
}  // namespace topband
