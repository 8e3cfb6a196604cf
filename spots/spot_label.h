#pragma once
// The parts both band maps share: the dark strip with its white line and captions, and the spot
// labels stacked in lanes over a strip's line, with what they show and how a click finds their
// spot again.
#include <QFrame>
#include <QLabel>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "spots/spot_store.h"
#include "spots/spot_worth.h"
#include "window/designed_form.h"

namespace topband {

// Dark blue, with nothing written on it: the labels and the line are laid over it.
void styleStrip(QLabel& strip, const QString& name);
void styleStripLine(QFrame& line);
// White text on the strip: the tick captions and the band names.
void styleStripText(QLabel& label, const QString& name, Qt::Alignment alignment);

// A spot label: small centred text that reports the mouse moving over it.
void styleSpotLabel(QLabel& label, const QString& name);

// A spot a band map draws: what a drawing pass and the log say of it.
struct StripSpot {
    int slot = 0;
    Spot spot;
    SpotWorth worth;
    std::uint32_t ageColour = 0;  // 0xRRGGBB
    double centre = 0;            // along the strip, in design units of its window
    bool stepped = false;         // the spot the keyboard has stepped to
};

// Where a strip's labels may stand, in design units of its window: across from `left` to
// `right`, stacked upwards from `bottom` (just above the line) no higher than `top`.
struct LaneRoom {
    double left = 0, right = 0, top = 0, bottom = 0;
    double fontPoints = 0;
};

// Shows each spot on the label of its slot, stacked in as many lanes as the room holds, the
// spot stepped to and the multipliers claiming the room first. The spots with no room stay
// hidden and `count` names them ("+7 more"); it is hidden when there are none.
void showInLanes(DesignedForm& form, const LaneRoom& room, const std::vector<StripSpot>& spots,
                 const std::array<QLabel*, kSpotSlots>& labels, QLabel& count, float utcOffset);

// The slot of a band that now holds the spot a label was drawn for, found by its id: every newer
// spot of the band moves it down one slot, and a skimmer heard again moves it up to the newest, so
// the label may stand for another slot by now. Nothing when the spot has gone or is hidden.
std::optional<int> slotHolding(const SpotStore::Slots& slots, const Spot& shown);

}  // namespace topband
