/*
 * Builds the band-map dialog's controls once, places them in design units through form_, and
 * redraws the spots whenever the window is activated or a spot label is clicked. Each redraw first
 * writes the tick captions from each band's narrowed range, then reads the first and last captions
 * back as numbers. Those numbers give the scale for drawingPass over the band's slots. The placed
 * spots, valued by spotWorth, go to showInLanes, which stacks them into the band's spot labels and
 * its "more" label. shown_ keeps the spot behind each label, so a later press on that label
 * reaches lblDXSpot_MouseDown through the event hook and acts on what was drawn.
 */
#include "spots/band_map_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "core/number_text.h"
#include "spots/band_map.h"
#include "spots/spot_label.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Design units of the 9600 × 7200 window: eleven strips, one above the other, each with its band
// name at the left, the spot labels stacked over its line and the ticks hanging below it at the
// strip's foot.
constexpr double kStripPitch = 7200.0 / kBandCount;
constexpr double kStripGap = 40;
constexpr double kStripLeft = 60, kStripRight = 9540;
constexpr double kLineLeft = 1300, kLineRight = kStripRight - 280;
constexpr double kTickGap = 0.004 * 7200, kTickWidth = 600, kTickHeight = 220;
// The ticks start kTickGap below the line and are kTickHeight tall, so this puts their foot
// exactly on the strip's lower edge, which lies at stripTop + kStripPitch − kStripGap.
constexpr double kLineFromTop = kStripPitch - kStripGap - kTickHeight - kTickGap;
constexpr double kNameLeft = 100, kNameTop = 40, kNameWidth = 900, kNameHeight = 260;
constexpr double kSpotFont = 7.5, kTickFont = 6.75, kNameFont = 9.75;

// Half the gap goes above each strip, so the lower edge of strip b, at (b+1)·pitch − gap/2, lies a
// full kStripGap above the top of strip b+1.
double stripTop(int band) { return band * kStripPitch + kStripGap / 2; }
double lineY(int band) { return stripTop(band) + kLineFromTop; }
// The labels keep clear of the band name and stack from the line up to the strip's top edge.
LaneRoom laneRoom(int band) {
    // Horizontally the labels run from the band name's right edge (100 + 900 = 1000) to kTickGap
    // short of the strip's right edge; vertically from the strip's top to kTickGap above the line.
    return {kNameLeft + kNameWidth, kStripRight - kTickGap, stripTop(band), lineY(band) - kTickGap, kSpotFont};
}
// Converts the int indices used throughout to std::array subscripts; a negative index would wrap,
// so lblDXSpot_MouseDown checks its indices before using this.
std::size_t at(int index) { return static_cast<std::size_t>(index); }

// The busy pointer while a pass runs; the normal one comes back however the pass ends.
struct BusyPointer {
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

// createControls must run before layOut, which dereferences every label pointer it made.
// BandMapLabelDisplay writes the ticks again itself.
SpectrumMap::SpectrumMap(SpotStore& store, const Preferences& prefs, const Logbook& logbook,
                         const PrefixTable& prefixes, Services& services, EnterCall enterCall, QWidget* parent)
    : QDialog(parent),
      store_(store),
      prefs_(prefs),
      logbook_(logbook),
      prefixes_(prefixes),
      services_(services),
      enterCall_(std::move(enterCall)),
      form_(*this, 9600, 7200) {
    setWindowTitle(QStringLiteral(" HF Spectrum Map"));
    setAccessibleName(QStringLiteral("HF Spectrum Map"));
    createControls();
    layOut();
    HFBandScales();
    FitToWorkArea();
    BandMapLabelDisplay();
}

void SpectrumMap::createControls() {
    for (int b = 0; b < kBandCount; ++b) {
        const QString band = QString::fromLatin1(kBands[at(b)].name);
        lblHFSpots[at(b)] = new QLabel(this);
        styleStrip(*lblHFSpots[at(b)], band + QStringLiteral(" band map"));
        lblBandName[at(b)] = new QLabel(band, this);
        styleStripText(*lblBandName[at(b)], band + QStringLiteral(" band"), Qt::AlignLeft | Qt::AlignVCenter);
        lineHF[at(b)] = new QFrame(this);
        styleStripLine(*lineHF[at(b)]);
        lineHF[at(b)]->setAccessibleName(band + QStringLiteral(" frequency line"));
        for (int k = 0; k < kTicksPerBand; ++k) {
            // Ticks are stored flat, band by band; tick k of band b is at kTicksPerBand·b + k.
            QLabel*& tick = lblFreqSpot[at(kTicksPerBand * b + k)];
            tick = new QLabel(this);
            styleStripText(*tick, band + QStringLiteral(" tick %1").arg(k + 1), Qt::AlignCenter);
        }
    }
    // Made last, so that the spots lie over every strip, line and tick.
    for (int b = 0; b < kBandCount; ++b) {
        const QString band = QString::fromLatin1(kBands[at(b)].name);
        for (int k = 0; k < kSpotSlots; ++k) {
            QLabel*& label = lblDXSpot[at(b)][at(k)];
            label = new QLabel(this);
            styleSpotLabel(*label, band + QStringLiteral(" spot %1").arg(k + 1));
            // Registers the label with spotLabels_, so that its mouse presses reach
            // spotLabelEvent.
            spotLabels_.watch(*label);
        }
        lblMoreSpots[at(b)] = new QLabel(this);
        styleSpotLabel(*lblMoreSpots[at(b)], band + QStringLiteral(" more spots"));
    }
}

void SpectrumMap::layOut() {
    for (int b = 0; b < kBandCount; ++b) {
        const double top = stripTop(b), y = lineY(b);
        form_.place(*lblHFSpots[at(b)], kStripLeft, top, kStripRight - kStripLeft, kStripPitch - kStripGap);
        form_.place(*lblBandName[at(b)], kNameLeft, top + kNameTop, kNameWidth, kNameHeight, kNameFont);
        form_.placeLine(*lineHF[at(b)], kLineLeft, y, kLineRight, y);
        for (int k = 0; k < kTicksPerBand; ++k) {
            // The ticks are evenly spaced from kLineLeft to kLineRight (9260): the centres fall at
            // 1300, 3290, 5280, 7270 and 9260, each tick 600 wide around them.
            const double centre = kLineLeft + k * (kLineRight - kLineLeft) / (kTicksPerBand - 1);
            form_.place(*lblFreqSpot[at(kTicksPerBand * b + k)], centre - kTickWidth / 2, y + kTickGap, kTickWidth,
                        kTickHeight, kTickFont);
        }
    }
}

void SpectrumMap::ZoomBandRange(int band, double& upper, double& lower) const {
    // The in-out pair is passed upper first but goes to narrowedRange as {lower, upper}; both are
    // overwritten with the narrowed range.
    const FrequencyRange range = narrowedRange(store_.band(band), {lower, upper});
    lower = range.lower;
    upper = range.upper;
}

void SpectrumMap::HFBandScales() {
    for (int b = 0; b < kBandCount; ++b) {
        // Each pass starts again from the nominal limits, so narrowing never builds on an earlier
        // narrowing.
        double upper = kBands[at(b)].upper, lower = kBands[at(b)].lower;
        ZoomBandRange(b, upper, lower);
        const auto captions = tickCaptions({lower, upper});
        for (int k = 0; k < kTicksPerBand; ++k)
            lblFreqSpot[at(kTicksPerBand * b + k)]->setText(qtText(captions[at(k)]));
    }
}

void SpectrumMap::FitToWorkArea() { form_.fillWorkArea(services_.screen); }

void SpectrumMap::BandMapLabelDisplay() {
    const BusyPointer busy;
    // Every spot label is hidden first, so that a slot which is not placed in this pass disappears
    // from the strip.
    for (const auto& band : lblDXSpot)
        for (QLabel* label : band) label->hide();
    HFBandScales();
    const CivilTime now = services_.clock.localNow();
    for (int b = 0; b < kBandCount; ++b) {
        lblMoreSpots[at(b)]->hide();
        // The scale comes from the rounded captions as shown, not from the unrounded range, so
        // spots line up with the tick texts. A band whose captions don't parse is skipped, and its
        // labels stay hidden.
        const auto low = parseNumber(stdText(lblFreqSpot[at(kTicksPerBand * b)]->text()));
        const auto high = parseNumber(stdText(lblFreqSpot[at(kTicksPerBand * b + kTicksPerBand - 1)]->text()));
        if (!low || !high) continue;
        const SpotStore::Slots& slots = store_.band(b);
        std::vector<StripSpot> spots;
        // With a label width of 0, `left` is the frequency's own point on the line rather than a
        // label edge. The lanes then centre the real label there.
        for (const PlacedLabel& placed : drawingPass(slots, b, kLineLeft, kLineRight, *low, *high, 0, now, true)) {
            const Spot& spot = slots[at(placed.slot)];
            // Only placed slots update shown_; a label not placed this pass is hidden, so its
            // older entry cannot be clicked.
            shown_[at(b)][at(placed.slot)] = spot;
            spots.push_back({placed.slot, spot, spotWorth(spot.call, logbook_, prefixes_), placed.colour, placed.left});
        }
        // A spot beyond the narrowed ticks still stays on its strip.
        showInLanes(form_, laneRoom(b), spots, lblDXSpot[at(b)], *lblMoreSpots[at(b)], prefs_.UtcOffset);
    }
}

void SpectrumMap::lblDXSpot_MouseDown(int band, int index, Qt::MouseButton button) {
    if (band < 0 || band >= kBandCount || index < 0 || index >= kSpotSlots) return;
    // A copy is taken, since done() closes the dialog before the call is handed on.
    const Spot shown = shown_[at(band)][at(index)];
    if (button == Qt::RightButton) {
        done(QDialog::Accepted);
        if (enterCall_) enterCall_(shown.call);
        return;
    }
    // The store may have moved or replaced the spot since the last draw, so its current slot is
    // looked up. Nothing is hidden when no slot still holds it, but the maps are redrawn either
    // way.
    if (const auto slot = slotHolding(store_.band(band), shown)) store_.hide(band, *slot);
    BandMapLabelDisplay();
}

bool SpectrumMap::spotLabelEvent(QObject* watched, const QEvent& event) {
    if (event.type() != QEvent::MouseButtonPress) return false;
    for (int b = 0; b < kBandCount; ++b) {
        const auto& labels = lblDXSpot[at(b)];
        // Linear search over every band's labels. A press on a watched spot label is consumed by
        // returning true; any other event goes on to its target.
        const auto it = std::ranges::find(labels, watched);
        if (it == labels.end()) continue;
        lblDXSpot_MouseDown(b, static_cast<int>(it - labels.begin()), static_cast<const QMouseEvent&>(event).button());
        return true;
    }
    return false;
}

bool SpectrumMap::event(QEvent* event) {
    // The redraw runs before the base class handles the activation, and the event is still passed
    // on.
    if (event->type() == QEvent::WindowActivate) BandMapLabelDisplay();
    return QDialog::event(event);
}

}  // namespace topband
