#pragma once
// What a spotted call is worth to the log: a duplicate, a new DX country (a multiplier) or a
// plain new contact; and how a band map marks it and says it in words.
#include <string>
#include <string_view>

#include "core/logbook.h"
#include "core/prefix_table.h"
#include "spots/spot_store.h"

namespace topband {

enum class Worth {
    NewContact,  // not yet in the log; a W/VE station or a DX country already worked
    NewCountry,  // a DX country not yet worked: a multiplier
    Duplicate,   // the call is already in the log
};

struct SpotWorth {
    Worth worth = Worth::NewContact;
    std::string country;  // the country the prefix table gives the call; empty when none
};

// A W/VE call not yet worked is a plain new contact: its section, the multiplier it might be,
// cannot be told from the call alone.
SpotWorth spotWorth(std::string_view call, const Logbook& logbook, const PrefixTable& prefixes);

// The text of a label: the full call, a multiplier followed by "*", a duplicate in parentheses.
std::string worthLabel(std::string_view call, Worth worth);

// The spot in words for a screen reader and the tool tip: "VP2EAB 1.8225 MHz, new country
// Anguilla", "K1ABC 1.8300 MHz, duplicate", "W3LPL 1.8310 MHz, new contact".
std::string spotInWords(const Spot& spot, const SpotWorth& worth);
// spotInWords and when it came: "K1ABC 1.8300 MHz, new contact, spotted 18:05:09 UTC".
std::string spotToolTip(const Spot& spot, const SpotWorth& worth, float utcOffset);

}  // namespace topband
