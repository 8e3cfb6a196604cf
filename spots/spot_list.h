#pragma once
// A row of the main window's spot list, made from a spot line's words and its stored entry.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "spots/spot_line.h"
#include "spots/spot_store.h"

namespace topband {

inline constexpr int kSpotListMaxRows = 200;

struct SpotListColumn {
    const char* heading;
    double designWidth;  // in 1/9600 of the main window's width; 0 hides the column
    bool rightAligned;
    bool centred;
};

// Call, Frequency, QTH, Status, Comments, Prefix, Time, From.
inline constexpr std::array<SpotListColumn, 8> kSpotListColumns{{
    {"Call", 1040, false, false},
    {"Frequency", 880, true, false},
    {"QTH", 2000, false, false},
    {"Status", 0, false, true},
    {"Comments", 3400, false, false},
    {"Prefix", 520, false, false},
    {"Time", 600, false, false},
    {"From", 520, false, false},
}};

// The texts of one row in column order.
using SpotListRow = std::array<std::string, 8>;

// The MHz of a spot's kHz text; nothing unless it reads as a positive number whose MHz value
// a float holds (the store's type) without becoming infinite or 0.
std::optional<double> spotMegahertz(std::string_view kilohertzText);

// The frequency column: the kHz text divided by 1000 in plain decimal notation ("1825.5" gives
// "1.8255", "1825.0" gives "1.825"); nothing when spotMegahertz gives nothing.
std::string megahertzText(std::string_view kilohertzText);

// A skimmer entry's comment: "3 skimmers  24 dB  22 WPM  CQ", the count of skimmers, the
// entry's best SNR and latest speed, and the remark of its latest spot; a figure it lacks is
// left out.
std::string skimmerComment(const Spot& entry, std::string_view remark);

// A row: the call, the MHz text, the country, an empty status, then the comment (a skimmer
// entry's as skimmerComment writes it), the words after the time (a locator, a state), the
// time of the line (HHMM) and the spotter, all from the line's words.
SpotListRow spotListRow(std::string_view call, std::string_view mhzText, std::string_view country,
                        const SpotLineItems& items, const Spot& entry);

}  // namespace topband
