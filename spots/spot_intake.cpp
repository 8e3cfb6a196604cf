#include "spots/spot_intake.h"

#include "core/letter_case.h"
#include "core/number_text.h"
#include "spots/call_prefix.h"
#include "spots/spot_line.h"

namespace topband {

PostedSpot postSpot(SpotState& spots, const PrefixTable& prefixes, std::string_view ownCall, std::string_view call,
                    std::string_view frequencyText, std::string_view record, const CivilTime& arrival) {
    spots.LabelUpdateTimeCounter = 0;
    PostedSpot posted;
    const std::string_view own = trimBlanks(ownCall);
    // Raised even when the frequency is unusable: being spotted matters more than where.
    posted.ownCallAlert = !own.empty() && equalsIgnoringCase(trimBlanks(call), own);
    posted.record = std::string(record.substr(0, record.find('\r')));
    posted.call = std::string(call);

    const auto megahertz = spotMegahertz(frequencyText);
    if (!megahertz) return posted;
    // The record is the line without its "DX ": put back, the line's words read as they came.
    const SpotLineItems items = readSpotLine("DX " + posted.record);
    std::optional<SkimmerReport> skimmer;
    if (items.skimmer) skimmer = SkimmerReport{items.spotter, items.snrDb, items.wpm};
    const StoredSpot stored = spots.store.addSpot(call, static_cast<float>(*megahertz), arrival, skimmer);
    posted.band = stored.band;
    posted.id = stored.id;
    posted.merged = stored.merged;
    posted.mhzText = megahertzText(frequencyText);
    posted.country = CountryyLookupForDXSpots(prefixes, call);
    posted.label = CallPrefix(call);
    const Spot& entry = spots.store.band(stored.band).back();
    posted.row = spotListRow(call, posted.mhzText, posted.country, items, entry);
    return posted;
}

}  // namespace topband
