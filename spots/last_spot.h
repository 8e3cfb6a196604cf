#pragma once
// The newest spot of the store in one line for the message line, which screen readers and
// speech say: "Last spot K1ABC 1832.5 kHz, 3 minutes ago", or "No spots".
#include <string>

#include "platform/clock.h"
#include "spots/spot_store.h"

namespace topband {

// The newest spot of every band (a hidden one left out); `now` is local time, as the arrivals are.
std::string lastSpotText(const SpotStore& store, const CivilTime& now);

}  // namespace topband
