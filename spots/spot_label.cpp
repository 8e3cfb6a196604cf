#include "spots/spot_label.h"

#include <QPalette>
#include <QTextDocument>

#include "window/qt_text.h"

namespace topband {
namespace {

void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, colour);
    widget.setPalette(colours);
}

}  // namespace

void styleStrip(QLabel& strip, const QString& name) {
    strip.setAutoFillBackground(true);
    QPalette colours = strip.palette();
    colours.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    strip.setPalette(colours);
    strip.setAccessibleName(name);
}

void styleStripLine(QFrame& line) {
    line.setFrameShadow(QFrame::Plain);
    setTextColour(line, Qt::white);
}

void styleStripText(QLabel& label, const QString& name, Qt::Alignment alignment) {
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(alignment);
    setTextColour(label, Qt::white);
    label.setAccessibleName(name);
}

void styleSpotLabel(QLabel& label, const QString& name) {
    styleStripText(label, name, Qt::AlignCenter);
    label.setMouseTracking(true);
    label.hide();
}

void showSpot(QLabel& label, const Spot& spot, std::uint32_t colour, const std::string& toolTip) {
    label.setText(qtText(spot.label));
    setTextColour(label, QColor::fromRgb(colour));
    const QString tip = qtText(toolTip);
    label.setToolTip(Qt::convertFromPlainText(tip));
    label.setAccessibleDescription(tip);
}

std::optional<int> slotHolding(const SpotStore::Slots& slots, const Spot& shown) {
    if (shown.freqMHz == 0) return std::nullopt;
    for (int slot = kSpotSlots - 1; slot >= 0; --slot) {
        const Spot& spot = slots[static_cast<std::size_t>(slot)];
        if (spot.freqMHz == shown.freqMHz && spot.arrival == shown.arrival && spot.call == shown.call) return slot;
    }
    return std::nullopt;
}

}  // namespace topband
