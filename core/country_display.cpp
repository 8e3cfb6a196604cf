/*
 * Fills the country fields shown for a call from a prefix lookup, with the bearing and distance
 * from the operator's own position.
 */
#include "core/country_display.h"

#include "core/bearing.h"
#include "core/prefix_lookup.h"

namespace topband {

void setBearing(CountryFields& fields, const Preferences& own, float latitude, float longitude) {
    fields.position = StationPosition{latitude, longitude};
    // When keepsBearingLabels holds, the position is still updated but bearing and miles keep
    // their shown values.
    if (keepsBearingLabels(fields.country)) return;
    BearingLabels labels = bearingLabels(own.OwnLatitude, own.OwnLongitude, latitude, longitude);
    fields.bearing = std::move(labels.bearing);
    fields.miles = std::move(labels.miles);
}

CountryFields countryFieldsFor(const PrefixTable& table, const Preferences& own, std::string_view call,
                               const CountryFields& shown) {
    const CountryLookup found = lookupCountry(table, call);
    switch (found.outcome) {
        // Unchanged keeps what is shown, NotFound shows kNotFound with the other fields empty, and
        // NoCountry clears everything.
        case LookupOutcome::Unchanged: return shown;
        case LookupOutcome::NotFound: return {kNotFound, {}, {}, {}, {}};
        case LookupOutcome::NoCountry: return {};
        case LookupOutcome::Found: break;
    }
    // Starting from shown keeps any field the lookup does not set.
    CountryFields fields = shown;
    fields.country = found.country;
    fields.continent = found.continent;
    setBearing(fields, own, found.latitude, found.longitude);
    return fields;
}

}  // namespace topband
