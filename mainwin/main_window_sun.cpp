// Sunrise and sunset at both ends of the path beside the bearing, and the grayline note while
// either end is within half an hour of one.
#include <QLabel>

#include "mainwin/main_window.h"
#include "platform/clock.h"
#include "window/qt_text.h"

namespace topband {
namespace {

constexpr double kSunFont = 8.25;
constexpr std::int64_t kMinutesPerDay = 1440;

}  // namespace

void Form1::createSunLine() {
    QWidget* panel = centralWidget();
    lblSunTimes = new QLabel(panel);
    lblSunTimes->setTextFormat(Qt::PlainText);
    lblSunTimes->setToolTip(
        QStringLiteral("Sunrise (SR) and sunset (SS) in UTC today at the call area's position, "
                       "then at your own (here); day or night where the sun stays up or down."));
    lblGrayline = new QLabel(panel);
    lblGrayline->setTextFormat(Qt::PlainText);
    lblGrayline->setStyleSheet(
        QStringLiteral("color: black; background-color: #FFC000; font-weight: bold; padding-left: 4px;"));
    lblGrayline->hide();
    // Two rows right of the distance, between the message line and the section grid: the
    // times, and the grayline note under them.
    layout_->place(*lblSunTimes, 5250, 1730, 4230, 235, kSunFont);
    layout_->place(*lblGrayline, 5250, 1965, 4230, 230, kSunFont);
}

void Form1::showDxSun(const std::optional<StationPosition>& position) {
    if (position == dxSunPosition_) return;
    dxSunPosition_ = position;
    showSunLine();
}

void Form1::followSunMinute() {
    const CivilTime utc = services_.clock.utcNow();
    const std::int64_t minute = secondsOf(utc) / 60;
    if (minute == sunMinute_) return;
    sunMinute_ = minute;
    showSunLine();
}

void Form1::showSunLine() {
    if (!sunMinute_) return;  // the window's clock has not started yet
    const std::int64_t day = *sunMinute_ / kMinutesPerDay;
    // The positions' times change with the date only: the minute that turns it works them out.
    if (sunCalendar_.day() != day) sunCalendar_.fill(state_.prefixes, day);
    const int minuteOfDay = static_cast<int>(*sunMinute_ % kMinutesPerDay);
    sunCalendar_.include(state_.prefs.OwnLatitude, state_.prefs.OwnLongitude);
    const SunDays own = sunCalendar_.at(state_.prefs.OwnLatitude, state_.prefs.OwnLongitude);
    std::optional<SunDays> dx;
    if (dxSunPosition_) dx = sunCalendar_.at(dxSunPosition_->latitude, dxSunPosition_->westLongitude);
    lblSunTimes->setText(qtText(sunLineText(dx ? std::optional(dx->today) : std::nullopt, own.today)));
    const std::string grayline =
        graylineText(dx ? nearestGrayline(*dx, minuteOfDay) : std::nullopt, nearestGrayline(own, minuteOfDay));
    lblGrayline->setText(qtText(grayline));
    lblGrayline->setVisible(!grayline.empty());
}

}  // namespace topband
