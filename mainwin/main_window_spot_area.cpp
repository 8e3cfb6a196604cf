// The spot area at the foot of the main window: the spot list or the band-map strip, switched on,
// between the two and off by the spotting window's Done. It is laid out in design units like
// every other control, so each later scaling of the window keeps it in place.
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "core/number_text.h"
#include "mainwin/main_window.h"
#include "mainwin/spot_list_view.h"
#include "spots/band_map_window.h"
#include "spots/spot_label.h"
#include "spots/spot_list.h"
#include "window/qt_text.h"

namespace topband {
namespace {

constexpr double kDesignWidth = 9600, kDesignHeight = 7200;
// Room for the area: every control moves up and shrinks by the first factor, and back by the
// second when the area goes.
constexpr double kMakeRoom = 0.9, kGiveRoomBack = 1.1111111;
constexpr double kAreaLeft = 0.01 * kDesignWidth, kAreaWidth = 0.97 * kDesignWidth;
constexpr double kAreaGap = 0.006 * kDesignHeight;
constexpr double kAreaMinHeight = 400;
// The labels stand this far above the line and the ticks hang this far below it; the line's
// ends lie this far inside the strip, so that a tick centred on either end still lies on it.
constexpr double kLineGap = 0.004 * kDesignHeight;
constexpr double kLineInset = 280;
constexpr double kTickWidth = 700, kTickHeight = 220;
constexpr double kListFont = 8.25, kTickFont = 6.75, kSpotFont = 8.25;
constexpr int kBandMapRedrawMs = 150;
constexpr int kSpotExpiryCheckMs = 60'000;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

}  // namespace

void Form1::createSpotArea() {
    QWidget* panel = centralWidget();
    txtDX = new SpotListView(*new SpotListModel(this), panel);
    txtDX->setAccessibleName(QStringLiteral("DX spots"));
    // The area is a few rows high: a scroll bar across it would take one of them.
    txtDX->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    std::vector<double> widths;
    for (int c = 0; c < static_cast<int>(kSpotListColumns.size()); ++c) {
        widths.push_back(kSpotListColumns[at(c)].designWidth);
        txtDX->setColumnHidden(c, widths.back() == 0);
    }
    layout_->setColumnWidths(*txtDX->horizontalHeader(), std::move(widths));

    lblDX = new QLabel(panel);
    styleStrip(*lblDX, QStringLiteral("160 m band map"));
    LineDX = new QFrame(panel);
    styleStripLine(*LineDX);
    LineDX->setAccessibleName(QStringLiteral("Band map frequency line"));
    for (std::size_t k = 0; k < lblFreqSpot.size(); ++k) {
        lblFreqSpot[k] = new QLabel(panel);
        styleStripText(*lblFreqSpot[k], QStringLiteral("Band map tick %1").arg(k + 1), Qt::AlignCenter);
    }
    // Made last, so that the spots lie over the strip, its line and its ticks.
    for (std::size_t k = 0; k < lblDXSpot.size(); ++k) {
        lblDXSpot[k] = new QLabel(panel);
        styleSpotLabel(*lblDXSpot[k], QStringLiteral("Spot %1").arg(k + 1));
    }
    lblMoreSpots = new QLabel(panel);
    styleSpotLabel(*lblMoreSpots, QStringLiteral("More spots"));
    // The duplicates box shows spot records from outside: as they are, never as markup.
    lblDupe->setTextFormat(Qt::PlainText);

    bandMapRedraw_ = new QTimer(this);
    bandMapRedraw_->setSingleShot(true);
    bandMapRedraw_->setInterval(kBandMapRedrawMs);
    connect(bandMapRedraw_, &QTimer::timeout, this, [this] {
        RefreshBandMap();
        if (spectrumMap_) spectrumMap_->BandMapLabelDisplay();
    });
    spotExpiry_ = new QTimer(this);
    spotExpiry_->setInterval(kSpotExpiryCheckMs);
    connect(spotExpiry_, &QTimer::timeout, this, [this] { expireOldSpots(); });
    spotExpiry_->start();
    placeSpotArea();
    showSpotArea(SpotArea::Off);
}

void Form1::connectSpotArea() {
    EventHook& hook = addHook([this](QObject* watched, QEvent* event) { return spotAreaEvent(watched, *event); });
    hook.watch(*this).watch(*lblDX);
    txtDX->onClick = [this](const std::optional<SpotListEntry>& pressed) { txtDX_Click(pressed); };
    txtDX->onDoubleClick = [this] { txtDX_DblClick(); };
    for (QLabel* label : lblDXSpot) hook.watch(*label);
}

bool Form1::spotAreaEvent(QObject* watched, const QEvent& event) {
    const QEvent::Type type = event.type();
    const bool leftPress = type == QEvent::MouseButtonPress &&
                           static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
    if (watched == this) {
        if (type == QEvent::WindowActivate) RefreshBandMap();
    } else if (watched == lblDX) {
        if (leftPress) lblDX_Click();
        if (type == QEvent::MouseButtonDblClick) lblDX_DblClick();
    } else if (const auto spot = std::ranges::find(lblDXSpot, watched); spot != lblDXSpot.end()) {
        // Taken here: passed on, a move would reach the window's background, which empties the
        // duplicates box again.
        const int index = static_cast<int>(spot - lblDXSpot.begin());
        if (type == QEvent::MouseMove) lblDXSpot_MouseMove(index);
        if (type == QEvent::MouseButtonPress)
            lblDXSpot_MouseDown(index, static_cast<const QMouseEvent&>(event).button());
        return type == QEvent::MouseMove || type == QEvent::MouseButtonPress;
    }
    return false;
}

void Form1::PacketResize(const SpotAreaChoice& choice) {
    const SpotArea wanted = choice.sourceIsNone ? SpotArea::Off : choice.list ? SpotArea::List : SpotArea::BandMap;
    if (wanted == spotArea_) return;
    if (spotArea_ == SpotArea::Off)
        switchSpotAreaOn(wanted);
    else if (wanted == SpotArea::Off)
        switchSpotAreaOff();
    else
        showSpotArea(wanted);
}

void Form1::switchSpotAreaOn(SpotArea shown) {
    layout_->scaleVertically(kMakeRoom);
    FitCountryList();
    placeSpotArea();
    BandMapScale();
    showSpotArea(shown);
}

void Form1::switchSpotAreaOff() {
    layout_->scaleVertically(kGiveRoomBack);
    FitCountryList();
    showSpotArea(SpotArea::Off);
}

bool Form1::isSpotAreaControl(const QWidget& control) const {
    return &control == txtDX || &control == lblDX || &control == lblMoreSpots ||
           std::ranges::find(lblFreqSpot, &control) != lblFreqSpot.end() ||
           std::ranges::find(lblDXSpot, &control) != lblDXSpot.end();
}

void Form1::placeSpotArea() {
    DesignedForm& form = *layout_;
    // Below every other control, across nearly the whole width, down to the window's foot.
    const double above = form.lowestBottom([this](const QWidget& control) { return !isSpotAreaControl(control); });
    const double top = std::min(above + kAreaGap, kDesignHeight - kAreaMinHeight);
    const double height = kDesignHeight - top;
    form.place(*txtDX, kAreaLeft, top, kAreaWidth, height, kListFont);
    form.place(*lblDX, kAreaLeft, top, kAreaWidth, height, kTickFont);

    // The ticks hang at the foot; the labels stack in lanes over the line, as many as fit.
    const double tickHeight = std::min(kTickHeight, height / 2 - kLineGap);
    const double lineY = top + height - tickHeight - kLineGap;
    strip_ = {
        kAreaLeft + kLineInset, kAreaLeft + kAreaWidth - kLineInset,
        LaneRoom{kAreaLeft + kLineGap, kAreaLeft + kAreaWidth - kLineGap, top + kLineGap, lineY - kLineGap, kSpotFont}};
    form.placeLine(*LineDX, strip_.x1, lineY, strip_.x2, lineY);
    for (std::size_t k = 0; k < lblFreqSpot.size(); ++k) {
        const double centre = strip_.x1 + static_cast<double>(k) / 4 * (strip_.x2 - strip_.x1);
        form.place(*lblFreqSpot[k], centre - kTickWidth / 2, lineY + kLineGap, kTickWidth, tickHeight, kTickFont);
    }
}

void Form1::showSpotArea(SpotArea shown) {
    spotArea_ = shown;
    const bool map = shown == SpotArea::BandMap;
    txtDX->setVisible(shown == SpotArea::List);
    lblDX->setVisible(map);
    LineDX->setVisible(map);
    for (QLabel* tick : lblFreqSpot) tick->setVisible(map);
    for (QLabel* label : lblDXSpot) label->hide();
    lblMoreSpots->hide();
    DisplayBandMapLabels();
    markRigFrequency();
}

void Form1::txtDX_Click(const std::optional<SpotListEntry>& pressed) {
    txtCall->setFocus();
    const auto mhz = pressed ? parseNumber(pressed->texts[1]) : std::nullopt;
    if (!mhz) return;
    enterSpottedCall(pressed->texts[0]);
    tuneToSpot(*mhz);
}

void Form1::txtDX_DblClick() { mnuBandMap_Click(); }

void Form1::lblDX_Click() { mnuDXSpotting_Click(); }

void Form1::lblDX_DblClick() { mnuBandMap_Click(); }

}  // namespace topband
