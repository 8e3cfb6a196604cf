/*
 * Turns one recognised spot into a PostedSpot. The own-call alert, record and call are always
 * filled; only a frequency that spotMegahertz accepts goes on to the store, the country lookup,
 * the label and the list row.
 */
#include "spots/spot_intake.h"

#include "core/letter_case.h"
#include "core/number_text.h"
#include "spots/call_prefix.h"

namespace topband {

PostedSpot postSpot(SpotState& spots, const PrefixTable& prefixes, std::string_view ownCall, std::string_view call,
                    std::string_view frequencyText, std::string_view record, const CivilTime& arrival) {
    spots.LabelUpdateTimeCounter = 0;
    PostedSpot posted;
    const std::string_view own = trimBlanks(ownCall);
    // Raised even when the frequency is unusable: being spotted matters more than where.
    posted.ownCallAlert = !own.empty() && equalsIgnoringCase(trimBlanks(call), own);
    // find gives npos when there is no CR, and substr then keeps the whole record.
    posted.record = std::string(record.substr(0, record.find('\r')));
    posted.call = std::string(call);

    const auto megahertz = spotMegahertz(frequencyText);
    if (!megahertz) return posted;
    posted.band = spots.store.add(call, static_cast<float>(*megahertz), arrival);
    // The id is taken from the last entry of the band the store reported.
    posted.id = spots.store.band(*posted.band).back().id;
    posted.mhzText = megahertzText(frequencyText);
    posted.country = CountryyLookupForDXSpots(prefixes, call);
    posted.label = CallPrefix(call);
    posted.row = spotListRow(call, posted.mhzText, posted.country, posted.record);
    return posted;
}

}  // namespace topband
