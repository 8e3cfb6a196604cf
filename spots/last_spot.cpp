#include "spots/last_spot.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace topband {
namespace {

// Tenths of a kHz, the whole number alone when the tenths are 0: "1832.5", "1830".
std::string kilohertzText(float freqMHz) {
    const std::int64_t tenths = std::llround(static_cast<double>(freqMHz) * 10'000);
    const std::string whole = std::to_string(tenths / 10);
    return tenths % 10 == 0 ? whole : whole + "." + std::to_string(tenths % 10);
}

std::string ageText(std::int64_t seconds) {
    const std::int64_t minutes = seconds / 60;
    if (minutes <= 0) return "just now";  // a clock set back counts as now
    return std::to_string(minutes) + (minutes == 1 ? " minute ago" : " minutes ago");
}

}  // namespace

std::string lastSpotText(const SpotStore& store, const CivilTime& now) {
    // The latest arrival; of two in one second the one stored last.
    const auto newness = [](const Spot& spot) { return std::pair(secondsOf(spot.arrival), spot.id); };
    const Spot* newest = nullptr;
    for (int band = 0; band <= kOutOfBand; ++band)
        for (const Spot& spot : store.band(band)) {
            if (spot.call.empty() || spot.freqMHz == 0) continue;
            if (newest == nullptr || newness(spot) > newness(*newest)) newest = &spot;
        }
    if (newest == nullptr) return "No spots";
    return "Last spot " + newest->call + " " + kilohertzText(newest->freqMHz) + " kHz, " +
           ageText(secondsOf(now) - secondsOf(newest->arrival));
}

}  // namespace topband
