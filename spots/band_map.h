#pragma once
// The arithmetic of the band maps: the range a band's strip shows, its five tick captions,
// where a spot's label stands on the line, and the colour its age gives it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spots/spot_store.h"

namespace topband {

struct FrequencyRange {
    double lower = 0;  // MHz
    double upper = 0;
};

// The range of a strip: when slots 1..49 hold at least two different frequencies strictly
// inside the nominal limits, the smallest minus 0.001 to the largest plus 0.001; otherwise
// the nominal limits (slot 0 takes no part).
FrequencyRange narrowedRange(const SpotStore::Slots& slots, FrequencyRange nominal);
inline FrequencyRange nominalRange(int band) {
    return {kBands.at(static_cast<std::size_t>(band)).lower, kBands.at(static_cast<std::size_t>(band)).upper};
}

// The five tick captions lower + k/4 (upper - lower), rounded to three decimals, "#.000".
std::array<std::string, 5> tickCaptions(FrequencyRange range);
// A frequency as the ticks and tool tips write it: "1.825", "0.500", "14.000"; with four
// decimals "1.8225" (100 Hz, the finest a cluster spot gives).
std::string megahertzCaption(double mhz, int decimals = 3);

// The left edge of a label `labelWidth` wide centred on `mhz` along a line from x1 to x2 whose
// first and last ticks read `low` and `high`. Any unit, as long as all are the same.
double labelLeft(double x1, double x2, double low, double high, double mhz, double labelWidth);

// The text colour of a spot label by age; nothing at 3600 s or more (the drawing pass ends).
// Values are 0xRRGGBB: under 600 s pale yellow 0xFFFF80, under 1800 s white, under 3600 s
// light grey 0xC0C0C0.
std::optional<std::uint32_t> ageColour(std::int64_t ageSeconds);
std::int64_t ageSeconds(const Spot& spot, const CivilTime& now);

// The arrival time plus utcOffset hours, "hh:mm:ss".
std::string spotTimeUtc(const Spot& spot, float utcOffset);

// One label of a drawing pass: the slot it shows and its left edge along the line.
struct PlacedLabel {
    int slot;
    double left;
    std::uint32_t colour;
};

// A drawing pass over one band's slots, 49 down to 0. The main window's strip
// (`drawBeyondTicks` false) places each slot whose frequency lies strictly between `low` and
// `high` and ends the pass at the first such slot an hour old or more. The band-map window
// (`drawBeyondTicks` true) places each slot inside the band's nominal limits, even outside
// [low, high], and ends the pass at the first slot an hour old or more whatever its frequency,
// an empty slot counting as older.
std::vector<PlacedLabel> drawingPass(const SpotStore::Slots& slots, int band, double x1, double x2, double low,
                                     double high, double labelWidth, const CivilTime& now, bool drawBeyondTicks);

// A label to stack over a strip's line: the slot it shows, its centre along the line and its
// width, in any unit as long as all are the same. `rank` orders the claims on the room: lower
// ranks are placed first (the spot being stepped to, then multipliers, new contacts,
// duplicates), newer slots first within a rank.
struct LabelClaim {
    int slot = 0;
    double centre = 0;
    double width = 0;
    int rank = 0;
};

struct LanedLabel {
    int slot = 0;
    double left = 0;
    int lane = 0;  // 0 is the lane nearest the line
};

struct LaneLayout {
    std::vector<LanedLabel> placed;  // by frequency, lowest first
    std::vector<int> leftOver;       // the slots no lane had room for, by frequency
    double countLeft = 0;            // where the count of those left over stands, in the top lane
};

// Stacks labels in `lanes` rows between `left` and `right`, no two closer than `gap`: each
// label in order of its claim goes to the lowest lane where it overlaps no label placed before
// it, centred on its frequency but moved inside [left, right]. A label no lane has room for is
// left over; when any is, the right end of the top lane, `countWidth` wide, is kept free for
// their count ("+7 more").
// A step through spots in order of frequency (by call on one frequency): the index in
// `byFrequency`, so ordered, of the first spot above `from` (`up`) or the last below it; from
// nothing, the lowest spot (`up`) or the highest. A step beyond either end stays on the last
// spot there. Nothing when there are no spots.
std::optional<std::size_t> stepByFrequency(const std::vector<Spot>& byFrequency, const std::optional<Spot>& from,
                                           bool up);
// Puts spots in the order stepByFrequency steps through.
void sortByFrequency(std::vector<Spot>& spots);

LaneLayout placeInLanes(std::vector<LabelClaim> claims, int lanes, double left, double right, double gap,
                        double countWidth);

}  // namespace topband
