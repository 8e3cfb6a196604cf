#pragma once
// A DX cluster spot announcement, "DX de SPOTTER:   1825.0  K1ABC   comment   2201Z", and the
// items the program takes from it.
#include <string>
#include <string_view>

namespace topband {

// A line whose first two characters are "DX", letter case ignored.
bool isSpotLine(std::string_view line);

struct SpotLineItems {
    std::string frequencyText;  // kHz as sent, e.g. "1825.0"; may not read as a number
    std::string call;           // the spotted call
    std::string record;         // the line without its first three characters, blanks trimmed
};

// The frequency and the call are the two words after the spotter field ("DX de SPOTTER:"),
// wherever the spotter's length puts them. A spotter without its colon ("DX de CALL 14010.0
// K1ABC") gives words 4 and 5 when word 4 is a number; any other line falls back to the fixed
// columns 16..24 and 27..39. The line may end in CR LF.
SpotLineItems readSpotLine(std::string_view line);

}  // namespace topband
