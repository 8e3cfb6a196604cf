// Spots on the main window: the own-call alert, the spot list, the band-map strip with its
// labels, the band-map window, and a spotted call taken into the entry.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "core/number_text.h"
#include "mainwin/main_window.h"
#include "mainwin/spot_list_view.h"
#include "spots/band_map.h"
#include "spots/band_map_window.h"
#include "spots/last_spot.h"
#include "spots/spot_intake.h"
#include "spots/spot_label.h"
#include "spots/spot_worth.h"
#include "voice/voice_navigation.h"
#include "window/qt_text.h"

namespace topband {
namespace {

constexpr int kBand160 = 0;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

}  // namespace

void Form1::BandMapSpots(const std::string& qDXSpotCall, const std::string& qDXSpotFreq,
                         const std::string& qDXSpotRecord) {
    const PostedSpot posted = postSpot(state_.spots, state_.prefixes, state_.prefs.OwnCall, qDXSpotCall, qDXSpotFreq,
                                       qDXSpotRecord, services_.clock.localNow());
    if (posted.ownCallAlert) showOwnCallAlert(posted.record);
    if (!posted.band) return;
    // A new entry goes on top (the oldest row leaving once the list is full); a merged one
    // changes its row where it stands.
    txtDX->spotModel().upsert(posted.id, posted.row);
    redrawBandMapsSoon();
}

void Form1::expireOldSpots() { SpotsExpired(state_.spots.store.expire(services_.clock.localNow())); }

void Form1::SpotsExpired(const std::vector<std::uint64_t>& ids) {
    if (ids.empty()) return;
    txtDX->spotModel().remove(ids);
    redrawBandMapsSoon();
}

void Form1::showOwnCallAlert(const std::string& record) {
    services_.ui.beep();
    lblDialog->setText(QStringLiteral("You've been spotted! "));
    messageNotice->announce(lblDialog->text());
    lblDialog->setStyleSheet(QStringLiteral("background-color: #FFFFFF; padding-left: 4px;"));
    lblDupe->setText(QStringLiteral("You've been spotted!  ") + qtText(record));
    lblDupe->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
}

void Form1::redrawBandMapsSoon() {
    if (spotArea_ != SpotArea::BandMap && spectrumMap_ == nullptr) return;
    // Started only when idle: spots arriving meanwhile join the pending redraw, and the first of
    // them still shows within the interval.
    if (!bandMapRedraw_->isActive()) bandMapRedraw_->start();
}

void Form1::BandMapScale() {
    const auto captions = tickCaptions(narrowedRange(state_.spots.store.band(kBand160), nominalRange(kBand160)));
    for (std::size_t k = 0; k < lblFreqSpot.size(); ++k) lblFreqSpot[k]->setText(qtText(captions[k]));
}

std::vector<StripSpot> Form1::stripSpotsNow() const {
    const SpotStore::Slots& slots = state_.spots.store.band(kBand160);
    const FrequencyRange range = narrowedRange(slots, nominalRange(kBand160));
    // The ticks' rounded captions are what the operator reads the positions against.
    const auto captions = tickCaptions(range);
    const auto low = parseNumber(captions.front());
    const auto high = parseNumber(captions.back());
    if (!low || !high) return {};
    std::vector<StripSpot> spots;
    for (const PlacedLabel& placed :
         drawingPass(slots, kBand160, strip_.x1, strip_.x2, *low, *high, 0, services_.clock.localNow(), false)) {
        const Spot& spot = slots[at(placed.slot)];
        const bool stepped = steppedSpot_ && steppedSpot_->call == spot.call && steppedSpot_->freqMHz == spot.freqMHz;
        spots.push_back({placed.slot, spot, spotWorth(spot.call, state_.logbook, state_.prefixes), placed.colour,
                         placed.left, stepped});
    }
    return spots;
}

void Form1::DisplayBandMapLabels() {
    if (spotArea_ != SpotArea::BandMap) return;
    for (QLabel* label : lblDXSpot) label->hide();
    BandMapScale();
    const std::vector<StripSpot> spots = stripSpotsNow();
    for (const StripSpot& shown : spots) stripSpots_[at(shown.slot)] = shown.spot;
    showInLanes(*layout_, strip_.labels, spots, lblDXSpot, *lblMoreSpots, state_.prefs.UtcOffset);
    markRigFrequency();
}

void Form1::RefreshBandMap() { DisplayBandMapLabels(); }

void Form1::lblDXSpot_MouseMove(int index) {
    if (index < 0 || index >= kSpotSlots) return;
    lblDupe->setText(lblDXSpot[at(index)]->accessibleDescription());
}

void Form1::lblDXSpot_MouseDown(int index, Qt::MouseButton button) {
    if (index < 0 || index >= kSpotSlots) return;
    const Spot shown = stripSpots_[at(index)];
    if (button == Qt::RightButton) {
        enterSpottedCall(shown.call);
        tuneToSpot(shown.freqMHz);
        return;
    }
    if (const auto slot = slotHolding(state_.spots.store.band(kBand160), shown))
        state_.spots.store.hide(kBand160, *slot);
    DisplayBandMapLabels();
    if (spectrumMap_) spectrumMap_->BandMapLabelDisplay();
}

void Form1::mnuBandMap_Click() {
    if (spectrumMap_) return;
    SpectrumMap window(
        state_.spots.store, state_.prefs, state_.logbook, state_.prefixes, services_,
        [this](const std::string& call) { enterSpottedCall(call); }, this);
    spectrumMap_ = &window;
    window.exec();
    spectrumMap_ = nullptr;
}

void Form1::sayLastSpot() { showMessage(qtText(lastSpotText(state_.spots.store, services_.clock.localNow()))); }

// The duplicates box is a label away from the focus, whose new text a screen reader drops: the
// step is told to it as the message line is, and spoken, while the message line keeps its text.
void Form1::saySteppedSpot(const QString& text) {
    lblDupe->setText(text);
    messageNotice->announce(text);
    speakIfOn(services_.settings, services_.speaker, stdText(text));
}

void Form1::stepSpot(bool up) {
    if (spotArea_ == SpotArea::List) {
        stepSpotListRow(up);
        return;
    }
    std::vector<StripSpot> shown = stripSpotsNow();
    std::vector<Spot> spots;
    for (const StripSpot& spot : shown) spots.push_back(spot.spot);
    sortByFrequency(spots);
    const auto reached = stepByFrequency(spots, steppedSpot_, up);
    if (!reached) {
        saySteppedSpot(QStringLiteral("No spots on 160 m"));
        return;
    }
    steppedSpot_ = spots[*reached];
    const Spot& spot = *steppedSpot_;
    const auto worth = spotWorth(spot.call, state_.logbook, state_.prefixes);
    saySteppedSpot(qtText(spotToolTip(spot, worth, state_.prefs.UtcOffset)) + QStringLiteral(" - Enter takes it"));
    tuneToSpot(spot.freqMHz);
    DisplayBandMapLabels();
}

void Form1::stepSpotListRow(bool up) {
    // Through the list's model, whatever view shows it: the call in column 0, the MHz in column 1.
    const QAbstractItemModel& rows = *txtDX->model();
    std::vector<Spot> spots;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto mhz = parseNumber(stdText(rows.index(row, 1).data().toString()));
        if (!mhz) continue;
        spots.push_back({stdText(rows.index(row, 0).data().toString()), static_cast<float>(*mhz), {}, {}});
    }
    sortByFrequency(spots);
    const auto reached = stepByFrequency(spots, steppedSpot_, up);
    if (!reached) return;
    steppedSpot_ = spots[*reached];
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex call = rows.index(row, 0);
        if (stdText(call.data().toString()) != steppedSpot_->call) continue;
        const auto mhz = parseNumber(stdText(rows.index(row, 1).data().toString()));
        if (!mhz || static_cast<float>(*mhz) != steppedSpot_->freqMHz) continue;
        txtDX->setCurrentIndex(call);
        txtDX->scrollTo(call);
        break;
    }
    saySteppedSpot(qtText(spotInWords(*steppedSpot_, spotWorth(steppedSpot_->call, state_.logbook, state_.prefixes))) +
                   QStringLiteral(" - Enter takes it"));
    tuneToSpot(steppedSpot_->freqMHz);
}

bool Form1::takeSteppedSpot() {
    if (!steppedSpot_) return false;
    const std::string call = steppedSpot_->call;
    forgetSteppedSpot();
    enterSpottedCall(call);
    return true;
}

void Form1::forgetSteppedSpot() {
    if (!steppedSpot_) return;
    steppedSpot_.reset();
    DisplayBandMapLabels();
}

void Form1::enterSpottedCall(const std::string& call) {
    const QString text = qtText(call);
    // The call field's own rule decides what of the call it takes; a call it would empty
    // leaves the field as it was.
    const bool anyTaken =
        std::ranges::any_of(text, [](QChar c) { return fieldCharacter(EntryField::Call, c.unicode()) != 0; });
    if (!anyTaken) return;
    txtCall->setFocus();
    txtCall->setText(text);
    moveOnFromCall();
}

void Form1::moveOnFromCall() {
    if (leaveCallUnlessDupe()) focusNextChild();
}

}  // namespace topband
