#pragma once
// What becomes of a spot line once it has been recognised: the own-call alert, the store, and
// the spot-list row. The main window and the command line take spots through here alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/prefix_table.h"
#include "spots/spot_list.h"
#include "spots/spot_state.h"

namespace topband {

struct PostedSpot {
    bool ownCallAlert = false;  // the spotted call is the own call (letter case ignored)
    std::string record;         // the record cut before its first CR
    // Set when the frequency read as a number and the spot was stored.
    std::optional<int> band;
    // The stored entry the spot went to; `merged` when it joined an entry already listed (a
    // skimmer heard the same call again), whose row is then updated in place.
    std::uint64_t id = 0;
    bool merged = false;
    std::string call;
    std::string mhzText;  // as the list shows it
    std::string country;
    std::string label;
    SpotListRow row;
};

// BandMapSpots without the windows: the alert (an empty own call never alerts), then, when
// spotMegahertz reads the frequency, the store, the country, the label and the list row.
// Resets LabelUpdateTimeCounter as PostSpot does, usable frequency or not.
PostedSpot postSpot(SpotState& spots, const PrefixTable& prefixes, std::string_view ownCall, std::string_view call,
                    std::string_view frequencyText, std::string_view record, const CivilTime& arrival);

}  // namespace topband
