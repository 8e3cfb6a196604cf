/*
 * Geometry and text helpers for drawing spots on a band map. narrowedRange, tickCaptions and
 * labelLeft set the visible frequency range, its captions and each label's pixel position.
 * ageColour, ageSeconds and spotTimeUtc describe a spot's age, and drawingPass picks which stored
 * slots to draw. sortByFrequency and stepByFrequency share one ordering key, frequency then call,
 * so a step lands where the sort placed the spot. placeInLanes stacks labels into lanes and reruns
 * once, keeping room at the right of the top lane when labels are left over.
 */
#include "spots/band_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace topband {
namespace {

// Frequencies are stored as floats: the limits are compared at the same precision.
bool strictlyBetween(double low, float mhz, double high) {
    // Example: a limit of 1.8 and a spot stored as 1.8f differ as doubles but compare equal as
    // floats, so a spot on the limit counts as outside.
    return static_cast<float>(low) < mhz && mhz < static_cast<float>(high);
}

std::string twoDigits(int value) {
    // Expects 0 to 99, the range of the hours, minutes and seconds passed to it.
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

FrequencyRange narrowedRange(const SpotStore::Slots& slots, FrequencyRange nominal) {
    float smallest = 0, largest = 0;
    bool any = false;
    // Slot 0 is skipped, and only spots strictly inside the nominal range count.
    for (std::size_t slot = 1; slot < slots.size(); ++slot) {
        const float mhz = slots[slot].freqMHz;
        if (!strictlyBetween(nominal.lower, mhz, nominal.upper)) continue;
        smallest = any ? std::min(smallest, mhz) : mhz;
        largest = any ? std::max(largest, mhz) : mhz;
        any = true;
    }
    // Fewer than two distinct frequencies keep the nominal range. Example: spots at 1.8235 and
    // 1.8410 give 1.8225 to 1.8420, a margin of 1 kHz on each side.
    if (!(largest > smallest)) return nominal;
    return {static_cast<double>(smallest) - 0.001, static_cast<double>(largest) + 0.001};
}

std::string megahertzCaption(double mhz, int decimals) {
    // Rounded to the last decimal first, so that 1.82 + 0.005 reads 1.825 whatever the binary
    // sum is.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(mhz * scale) / scale;
    char text[64];
    // A rounded 0 is written as positive zero, so a tiny negative value does not come out with a
    // minus sign.
    const auto written =
        std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, decimals);
    // A failed conversion gives an empty caption.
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
    // Example: with x1 100, x2 500, a range of 1.8 to 2.0, a spot at 1.85 and a label 40 wide,
    // along is 0.25, the centre 200 and the left 180. An empty range puts every label's centre at
    // x1.
    const double along = high > low ? (mhz - low) / (high - low) : 0;
    return x1 + along * (x2 - x1) - labelWidth / 2;
}

std::optional<std::uint32_t> ageColour(std::int64_t ageSeconds) {
    // The age bands are under ten minutes, under half an hour and under an hour; an hour or more
    // gives no colour, which ends the drawing pass. A negative age falls in the first band.
    if (ageSeconds < 600) return 0xFFFF80;  // pale yellow
    if (ageSeconds < 1800) return 0xFFFFFF;
    if (ageSeconds < 3600) return 0xC0C0C0;
    return std::nullopt;
}

std::int64_t ageSeconds(const Spot& spot, const CivilTime& now) { return secondsOf(now) - secondsOf(spot.arrival); }

std::string spotTimeUtc(const Spot& spot, float utcOffset) {
    // The offset comes from the preferences: a value beyond a day is damage, not a time zone.
    const double hours = std::isfinite(utcOffset) ? std::clamp(static_cast<double>(utcOffset), -24.0, 24.0) : 0.0;
    const CivilTime utc = civilFromSeconds(secondsOf(spot.arrival) + std::llround(hours * 3600));
    return twoDigits(utc.hour) + ":" + twoDigits(utc.minute) + ":" + twoDigits(utc.second);
}

std::vector<PlacedLabel> drawingPass(const SpotStore::Slots& slots, int band, double x1, double x2, double low,
                                     double high, double labelWidth, const CivilTime& now, bool drawBeyondTicks) {
    const FrequencyRange limits = nominalRange(band);
    std::vector<PlacedLabel> placed;
    // The slots are walked from the highest down, and the loop stops at the first aged slot that
    // is empty or an hour old; the slots below it are not examined.
    for (int slot = kSpotSlots - 1; slot >= 0; --slot) {
        const Spot& spot = slots[static_cast<std::size_t>(slot)];
        const bool drawn = drawBeyondTicks ? strictlyBetween(limits.lower, spot.freqMHz, limits.upper)
                                           : strictlyBetween(low, spot.freqMHz, high);
        // The strip ages only what it draws; the band-map window every slot, an empty one
        // counting as older than an hour.
        if (!drawn && !drawBeyondTicks) continue;
        const auto colour = spot.empty() ? std::nullopt : ageColour(ageSeconds(spot, now));
        if (!colour) break;
        // The slot index is kept so the caller can get back to the spot.
        if (drawn) placed.push_back({slot, labelLeft(x1, x2, low, high, spot.freqMHz, labelWidth), *colour});
    }
    return placed;
}

namespace {

// Frequency comes first, then call, so spots on one frequency are ordered by call.
std::pair<float, const std::string&> stepOrder(const Spot& spot) { return {spot.freqMHz, spot.call}; }

}  // namespace

// The sort is stable, so identical keys keep their previous order.
void sortByFrequency(std::vector<Spot>& spots) { std::ranges::stable_sort(spots, {}, stepOrder); }

std::optional<std::size_t> stepByFrequency(const std::vector<Spot>& byFrequency, const std::optional<Spot>& from,
                                           bool up) {
    if (byFrequency.empty()) return std::nullopt;
    const std::size_t last = byFrequency.size() - 1;
    // With nothing selected, up starts at the lowest spot and down at the highest.
    if (!from) return up ? 0 : last;
    if (up) {
        // Up goes to the first spot whose key is above the current one and stays on the last at
        // the top. Down goes to the spot before the first one at or above it and stays on 0.
        // Example: with spots at 1.81, 1.82 and 1.83, a current spot at 1.825 steps up to index 2
        // and down to index 1.
        const auto above = std::ranges::upper_bound(byFrequency, stepOrder(*from), {}, stepOrder);
        return above == byFrequency.end() ? last : static_cast<std::size_t>(above - byFrequency.begin());
    }
    const auto atOrAbove = std::ranges::lower_bound(byFrequency, stepOrder(*from), {}, stepOrder);
    return atOrAbove == byFrequency.begin() ? 0 : static_cast<std::size_t>(atOrAbove - byFrequency.begin()) - 1;
}

namespace {

struct Span {
    double left, right;
};

// Spans closer than gap count as overlapping: 0–10 and 12–20 with a gap of 3 overlap.
bool overlaps(const Span& a, const Span& b, double gap) { return a.left < b.right + gap && b.left < a.right + gap; }

// One pass of the stacking; `reserved` is kept free in the top lane.
LaneLayout stack(const std::vector<LabelClaim>& claims, int lanes, double left, double right, double gap,
                 std::optional<Span> reserved) {
    // A negative lane count means no lanes, so every claim is left over; the last lane is the top
    // one, where the reserved span goes.
    std::vector<std::vector<Span>> taken(static_cast<std::size_t>(std::max(lanes, 0)));
    if (reserved && !taken.empty()) taken.back().push_back(*reserved);
    // Each with its centre, to be put in order of frequency at the end.
    std::vector<std::pair<double, LanedLabel>> placed;
    std::vector<std::pair<double, int>> leftOver;
    for (const LabelClaim& claim : claims) {
        // The right limit is applied first and the left one wins. Example: with left 0 and right
        // 100, a label 20 wide centred at 95 starts at 80; a label wider than the range starts at
        // left.
        const double start = std::max(left, std::min(claim.centre - claim.width / 2, right - claim.width));
        const Span span{start, start + claim.width};
        // Each claim takes the lowest lane it fits, in claim order, so earlier claims get lower
        // lanes.
        const auto lane = std::ranges::find_if(taken, [&](const std::vector<Span>& spans) {
            return std::ranges::none_of(spans, [&](const Span& other) { return overlaps(span, other, gap); });
        });
        if (lane == taken.end()) {
            leftOver.emplace_back(claim.centre, claim.slot);
            continue;
        }
        lane->push_back(span);
        placed.emplace_back(claim.centre, LanedLabel{claim.slot, start, static_cast<int>(lane - taken.begin())});
    }
    const auto byCentre = [](const auto& entry) { return entry.first; };
    std::ranges::stable_sort(placed, {}, byCentre);
    std::ranges::stable_sort(leftOver, {}, byCentre);
    LaneLayout layout;
    for (const auto& entry : placed) layout.placed.push_back(entry.second);
    for (const auto& entry : leftOver) layout.leftOver.push_back(entry.second);
    // countLeft is set only when a span was reserved.
    if (reserved) layout.countLeft = reserved->left;
    return layout;
}

}  // namespace

LaneLayout placeInLanes(std::vector<LabelClaim> claims, int lanes, double left, double right, double gap,
                        double countWidth) {
    std::ranges::stable_sort(claims, [](const LabelClaim& a, const LabelClaim& b) {
        // Lower rank comes first, and within a rank the higher slot comes first.
        return a.rank != b.rank ? a.rank < b.rank : a.slot > b.slot;
    });
    LaneLayout layout = stack(claims, lanes, left, right, gap, std::nullopt);
    // The second pass runs only when something was left over and there are lanes. It keeps
    // countWidth free at the right end of the top lane, which can leave more claims over.
    if (layout.leftOver.empty() || lanes <= 0) return layout;
    return stack(claims, lanes, left, right, gap, Span{std::max(left, right - countWidth), right});
}

}  // namespace topband
