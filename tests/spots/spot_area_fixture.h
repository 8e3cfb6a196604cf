#pragma once
// The main window with its spot area, as the spot-area and band-map strip tests use it.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/widget_text.h"

namespace topband::testing {

using Choice = Form1::SpotAreaChoice;

inline constexpr Choice kOff{true, false};
inline constexpr Choice kList{false, true};
inline constexpr Choice kBandMap{false, false};

// Local time 13:05:09 with the stored offset of 5 hours; the own call is W1XYZ.
class SpotAreaTest : public MainWindowTest {
protected:
    void SetUp() override { openOn({}); }

    // A spot as the spotting window passes it on: call, kHz text, record.
    void spot(const std::string& call, const std::string& kHz, const std::string& record = "de W3LPL: spot") {
        form.BandMapSpots(call, kHz, record);
    }
    // A spot that arrived `minutesAgo` before the fixture's local time.
    void spotAged(const std::string& call, const std::string& kHz, int minutesAgo) {
        const CivilTime now = fx.clock.local;
        fx.clock.local = civilFromSeconds(secondsOf(now) - minutesAgo * 60);
        spot(call, kHz);
        fx.clock.local = now;
    }
    // The strip label of the newest spot of 160 m, the strip drawn afresh.
    QLabel* newestLabel() {
        form.RefreshBandMap();
        return form.lblDXSpot[49];
    }
    std::vector<QString> tickCaptions() const {
        std::vector<QString> captions;
        for (QLabel* tick : form.lblFreqSpot) captions.push_back(tick->text());
        return captions;
    }
    std::vector<QLabel*> shownSpotLabels() const {
        std::vector<QLabel*> shown;
        for (QLabel* label : form.lblDXSpot)
            if (label->isVisible()) shown.push_back(label);
        return shown;
    }
    QWidget& panel() const { return *form.centralWidget(); }
    // Where the centre of a label stands along the strip's line, as a share of the line.
    double alongLine(const QLabel& label) const {
        const QRect line = form.LineDX->geometry();
        return (label.geometry().center().x() + 0.5 - line.left()) / line.width();
    }
};

}  // namespace topband::testing
