#pragma once
// The parts both band maps share: the dark strip with its white line and captions, and a spot's
// label with what it shows and how a click finds its spot again.
#include <QFrame>
#include <QLabel>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "spots/spot_store.h"

namespace topband {

// Dark blue, with nothing written on it: the labels and the line are laid over it.
void styleStrip(QLabel& strip, const QString& name);
void styleStripLine(QFrame& line);
// White text on the strip: the tick captions and the band names.
void styleStripText(QLabel& label, const QString& name, Qt::Alignment alignment);

// A spot label: small centred text that reports the mouse moving over it.
void styleSpotLabel(QLabel& label, const QString& name);
// Shows `spot` on its label: the short label text in `colour` (0xRRGGBB) and `toolTip`, which
// comes from outside and is therefore shown as plain text.
void showSpot(QLabel& label, const Spot& spot, std::uint32_t colour, const std::string& toolTip);

// The slot of a band that now holds the spot a label was drawn for: every newer spot of the band
// moves it down one slot, so the label may stand for another slot by now. Nothing when the spot
// has gone or is hidden.
std::optional<int> slotHolding(const SpotStore::Slots& slots, const Spot& shown);

}  // namespace topband
