/*
 * Styles the dark band-map strip and its white text, and lays spot labels out over it. showInLanes
 * writes every spot onto its slot's label through writeSpot, which sets the font size and measures
 * the text. Each width, turned into design units, becomes a LabelClaim ranked by claimRank, and
 * placeInLanes picks a lane and position for each claim. Placed labels are shown; the rest stay
 * hidden and are listed by the count label.
 */
#include "spots/spot_label.h"

#include <QPalette>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "platform/screen.h"
#include "spots/band_map.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// A duplicate is greyed, but still readable on the dark blue strip.
constexpr std::uint32_t kDuplicateColour = 0xA0A0A0;
// The spot stepped to stands out as black on yellow.
constexpr std::uint32_t kSteppedText = 0x000000, kSteppedBackground = 0xFFFF00;
// Pixels of room beside and above each label's text.
constexpr int kTextPadding = 6, kLaneGap = 1, kLabelGap = 4;

void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, colour);
    widget.setPalette(colours);
}

// Lower claims are placed first: the spot stepped to, then what the log would gain most from.
int claimRank(const StripSpot& spot) {
    // Ranks run from 0 to 3; a worth outside the listed cases falls through to the duplicate rank.
    if (spot.stepped) return 0;
    switch (spot.worth.worth) {
        case Worth::NewCountry: return 1;
        case Worth::NewContact: return 2;
        case Worth::Duplicate: return 3;
    }
    return 3;
}

void setBold(QLabel& label, bool bold) {
    QFont font = label.font();
    font.setBold(bold);
    label.setFont(font);
}

// Writes the spot on its label, which is then placed at the room's font size; the label's width
// in pixels comes back.
int writeSpot(DesignedForm& form, QLabel& label, const StripSpot& shown, double fontPoints, float utcOffset) {
    label.setText(qtText(worthLabel(shown.spot.call, shown.worth.worth)));
    setBold(label, shown.worth.worth == Worth::NewCountry || shown.stepped);
    // The stepped spot wins over a duplicate, which wins over the age colour.
    const std::uint32_t colour = shown.stepped                           ? kSteppedText
                                 : shown.worth.worth == Worth::Duplicate ? kDuplicateColour
                                                                         : shown.ageColour;
    setTextColour(label, QColor::fromRgb(colour));
    QPalette colours = label.palette();
    // The yellow is always stored, but only the stepped spot fills its background with it.
    colours.setColor(QPalette::Window, QColor::fromRgb(kSteppedBackground));
    label.setPalette(colours);
    label.setAutoFillBackground(shown.stepped);
    const QString words = qtText(spotInWords(shown.spot, shown.worth));
    label.setAccessibleName(words);
    const QString tip = qtText(spotToolTip(shown.spot, shown.worth, utcOffset));
    label.setToolTip(Qt::convertFromPlainText(tip));
    label.setAccessibleDescription(tip);
    // Placing the label at the room's font size first makes fontMetrics below measure the text as
    // it will be drawn.
    form.place(label, 0, 0, 1, 1, fontPoints);
    return label.fontMetrics().horizontalAdvance(label.text()) + kTextPadding;
}

QString countToolTip(const std::vector<const StripSpot*>& leftOver) {
    QString tip = QStringLiteral("Not shown for want of room:");
    // One line per hidden spot, in the order the layout left them out.
    for (const StripSpot* spot : leftOver) tip += QLatin1Char('\n') + qtText(spotInWords(spot->spot, spot->worth));
    return tip;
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
    // A plain frame draws its line in the WindowText colour, so this makes the line white.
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
    // Stays hidden until showInLanes places it.
    label.hide();
}

void showInLanes(DesignedForm& form, const LaneRoom& room, const std::vector<StripSpot>& spots,
                 const std::array<QLabel*, kSpotSlots>& labels, QLabel& count, float utcOffset) {
    // Widths are measured in pixels and laid out in design units.
    const double unitsAcross = kLayoutUnitsPerPixel / form.scaling().x;
    const double unitsDown = kLayoutUnitsPerPixel / form.scaling().y;
    std::vector<LabelClaim> claims;
    for (const StripSpot& shown : spots) {
        QLabel& label = *labels[static_cast<std::size_t>(shown.slot)];
        const int pixelsWide = writeSpot(form, label, shown, room.fontPoints, utcOffset);
        claims.push_back({shown.slot, shown.centre, pixelsWide * unitsAcross, claimRank(shown)});
    }
    // The count is first sized for every spot, the widest text it can hold, so the width reserved
    // for it covers the smaller count set later.
    count.setText(QStringLiteral("+%1 more").arg(spots.size()));
    form.place(count, 0, 0, 1, 1, room.fontPoints);
    const QFontMetrics metrics = count.fontMetrics();
    const double countWidth = (metrics.horizontalAdvance(count.text()) + kTextPadding) * unitsAcross;
    const double laneHeight = (metrics.height() + kLaneGap) * unitsDown;
    // At least one lane, even when the room is shorter than one; e.g. a room 60 units high with
    // lanes 15 units tall holds floor(60 / 15) = 4 lanes.
    const int lanes = std::max(1, static_cast<int>(std::floor((room.bottom - room.top) / laneHeight)));
    const LaneLayout layout = placeInLanes(claims, lanes, room.left, room.right, kLabelGap * unitsAcross, countWidth);

    // Lane 0 sits just above bottom and higher lanes stack upward: with bottom 100 and laneHeight
    // 15, lane 0 starts at 85 and lane 3 at 40.
    const auto laneTop = [&](int lane) { return room.bottom - (lane + 1) * laneHeight; };
    for (const LanedLabel& placed : layout.placed) {
        QLabel& label = *labels[static_cast<std::size_t>(placed.slot)];
        const double width = std::ranges::find(claims, placed.slot, &LabelClaim::slot)->width;
        // Each label is one lane tall less the gap, so stacked labels stay kLaneGap pixels apart.
        form.place(label, placed.left, laneTop(placed.lane), width, laneHeight - kLaneGap * unitsDown, room.fontPoints);
        label.show();
    }
    count.setVisible(!layout.leftOver.empty());
    if (layout.leftOver.empty()) return;
    std::vector<const StripSpot*> leftOver;
    // Each left-over slot is looked up again in spots so the tool tip can name it.
    for (const int slot : layout.leftOver) leftOver.push_back(&*std::ranges::find(spots, slot, &StripSpot::slot));
    count.setText(QStringLiteral("+%1 more").arg(leftOver.size()));
    count.setAccessibleName(QStringLiteral("%1 more spots not shown").arg(leftOver.size()));
    const QString tip = countToolTip(leftOver);
    count.setToolTip(Qt::convertFromPlainText(tip));
    count.setAccessibleDescription(tip);
    // The count stands in the topmost lane, at the position placeInLanes left for it.
    form.place(count, layout.countLeft, laneTop(lanes - 1), countWidth, laneHeight - kLaneGap * unitsDown,
               room.fontPoints);
}

std::optional<int> slotHolding(const SpotStore::Slots& slots, const Spot& shown) {
    // A zero frequency or a zero id marks a spot that cannot be found again.
    if (shown.freqMHz == 0 || shown.id == 0) return std::nullopt;
    // Slots are searched from the last one down, so the highest-numbered match is returned.
    for (int slot = kSpotSlots - 1; slot >= 0; --slot) {
        const Spot& spot = slots[static_cast<std::size_t>(slot)];
        if (spot.freqMHz != 0 && spot.id == shown.id) return slot;
    }
    return std::nullopt;
}

}  // namespace topband
