#include "spots/band_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace topband {
namespace {

// Frequencies are stored as floats: the limits are compared at the same precision.
bool strictlyBetween(double low, float mhz, double high) {
    return static_cast<float>(low) < mhz && mhz < static_cast<float>(high);
}

std::string twoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

FrequencyRange narrowedRange(const SpotStore::Slots& slots, FrequencyRange nominal) {
    float smallest = 0, largest = 0;
    bool any = false;
    for (std::size_t slot = 1; slot < slots.size(); ++slot) {
        const float mhz = slots[slot].freqMHz;
        if (!strictlyBetween(nominal.lower, mhz, nominal.upper)) continue;
        smallest = any ? std::min(smallest, mhz) : mhz;
        largest = any ? std::max(largest, mhz) : mhz;
        any = true;
    }
    if (!(largest > smallest)) return nominal;
    return {static_cast<double>(smallest) - 0.001, static_cast<double>(largest) + 0.001};
}

std::string megahertzCaption(double mhz) {
    // Rounded to whole kHz first, so that 1.82 + 0.005 reads 1.825 whatever the binary sum is.
    const double rounded = std::round(mhz * 1000) / 1000;
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 3);
    if (written.ec != std::errc()) return {};
    return std::string(text, written.ptr);
}

std::array<std::string, 5> tickCaptions(FrequencyRange range) {
    std::array<std::string, 5> captions;
    for (std::size_t k = 0; k < captions.size(); ++k)
        captions[k] = megahertzCaption(range.lower + static_cast<double>(k) / 4 * (range.upper - range.lower));
    return captions;
}

double labelLeft(double x1, double x2, double low, double high, double mhz, double labelWidth) {
    const double along = high > low ? (mhz - low) / (high - low) : 0;
    return x1 + along * (x2 - x1) - labelWidth / 2;
}

std::optional<std::uint32_t> ageColour(std::int64_t ageSeconds) {
    if (ageSeconds < 600) return 0xFFFF80;  // pale yellow
    if (ageSeconds < 1800) return 0xFFFFFF;
    if (ageSeconds < 3600) return 0xC0C0C0;
    return std::nullopt;
}

std::int64_t ageSeconds(const Spot& spot, const CivilTime& now) { return secondsOf(now) - secondsOf(spot.arrival); }

std::string spotToolTip(const Spot& spot, float utcOffset) {
    // The offset comes from the preferences: a value beyond a day is damage, not a time zone.
    const double hours = std::isfinite(utcOffset) ? std::clamp(static_cast<double>(utcOffset), -24.0, 24.0) : 0.0;
    const CivilTime utc = civilFromSeconds(secondsOf(spot.arrival) + std::llround(hours * 3600));
    return spot.call + "  " + megahertzCaption(spot.freqMHz) + "  " + twoDigits(utc.hour) + ":" +
           twoDigits(utc.minute) + ":" + twoDigits(utc.second);
}

std::vector<PlacedLabel> drawingPass(const SpotStore::Slots& slots, int band, double x1, double x2, double low,
                                     double high, double labelWidth, const CivilTime& now, bool drawBeyondTicks) {
    const FrequencyRange limits = nominalRange(band);
    std::vector<PlacedLabel> placed;
    for (int slot = kSpotSlots - 1; slot >= 0; --slot) {
        const Spot& spot = slots[static_cast<std::size_t>(slot)];
        const bool drawn = drawBeyondTicks ? strictlyBetween(limits.lower, spot.freqMHz, limits.upper)
                                           : strictlyBetween(low, spot.freqMHz, high);
        // The strip ages only what it draws; the band-map window every slot, an empty one
        // counting as older than an hour.
        if (!drawn && !drawBeyondTicks) continue;
        const auto colour = spot.empty() ? std::nullopt : ageColour(ageSeconds(spot, now));
        if (!colour) break;
        if (drawn) placed.push_back({slot, labelLeft(x1, x2, low, high, spot.freqMHz, labelWidth), *colour});
    }
    return placed;
}

}  // namespace topband
