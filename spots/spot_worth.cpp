/*
 * Sorts a spotted call into duplicate, new DX country or plain new contact, and turns that verdict
 * into the band map's label and spoken text. spotWorth gives the verdict and the country,
 * worthLabel marks the call for the label, and spotToolTip extends spotInWords with the spot's
 * time in UTC.
 */
#include "spots/spot_worth.h"

#include "core/prefix_lookup.h"
#include "spots/band_map.h"

namespace topband {

SpotWorth spotWorth(std::string_view call, const Logbook& logbook, const PrefixTable& prefixes) {
    SpotWorth result;
    // The country is filled in only when the lookup finds one, so the result names the country
    // even for a duplicate.
    const CountryLookup lookup = lookupCountry(prefixes, call);
    if (lookup.outcome == LookupOutcome::Found) result.country = lookup.country;
    // An empty call keeps the default NewContact and skips the log.
    if (call.empty()) return result;
    // The log check comes first: a call already logged is a duplicate even when its country is
    // still unworked.
    if (logbook.log.firstRecordWithCall(call) != 0) {
        result.worth = Worth::Duplicate;
    } else if (!result.country.empty() && !isWVeCountry(result.country) &&
               !logbook.workedCountries.contains(result.country)) {
        result.worth = Worth::NewCountry;
    }
    return result;
}

std::string worthLabel(std::string_view call, Worth worth) {
    switch (worth) {
        // "VP2EAB" becomes "VP2EAB*" and "K1ABC" becomes "(K1ABC)"; a plain new contact keeps the
        // call as it is.
        case Worth::NewCountry: return std::string(call) + "*";
        case Worth::Duplicate: return "(" + std::string(call) + ")";
        case Worth::NewContact: break;
    }
    return std::string(call);
}

std::string spotInWords(const Spot& spot, const SpotWorth& worth) {
    // The frequency is shown with four decimals, so 1.8225 gives "1.8225 MHz".
    std::string words = spot.call + " " + megahertzCaption(spot.freqMHz, 4) + " MHz, ";
    switch (worth.worth) {
        case Worth::NewCountry: return words + "new country " + worth.country;
        case Worth::Duplicate: return words + "duplicate";
        case Worth::NewContact: break;
    }
    return words + "new contact";
}

std::string spotToolTip(const Spot& spot, const SpotWorth& worth, float utcOffset) {
    return spotInWords(spot, worth) + ", spotted " + spotTimeUtc(spot, utcOffset) + " UTC";
}

}  // namespace topband
