#include "core/worked_countries.h"

#include <algorithm>
#include <array>

#include "core/letter_case.h"
#include "core/prefix_lookup.h"

namespace topband {
namespace {

bool isAnyOf(std::string_view text, std::span<const std::string_view> names) {
    return std::ranges::any_of(names, [&](std::string_view name) { return equalsIgnoringCase(text, name); });
}

// The W/VE countries, the one list of them: when the contest's rules change who takes part as a
// W/VE station, this is the edit. Beside each, the prefixes and the sections it sends.
constexpr std::string_view kWVeCountries[] = {
    "USA",                       // K, N, W, AA-AL; the US sections
    "Canada",                    // VE, VA, VO, VY and the rest; the RAC sections
    "Alaska",                    // KL7; AK
    "Hawaii",                    // KH6, KH7; PAC
    "Puerto Rico",               // KP3, KP4; PR
    "Virgin Is.",                // KP2; VI
    "Navassa Island",            // KP1; PR or VI
    "Desecheo Island",           // KP5; PR or VI
    "Mariana Islands",           // KH0; PAC
    "Baker & Howland Islands",   // KH1; PAC
    "Guam",                      // KH2; PAC
    "Johnston Island",           // KH3; PAC
    "Midway Island",             // KH4; PAC
    "Palmyra & Jarvis Islands",  // KH5; PAC
    "Kure Island",               // KH7K; PAC
    "American Samoa",            // KH8; PAC
    "Swains Island",             // KH8S; PAC
    "Wake Island",               // KH9; PAC
};

// Logged contacts that count as a DX country. Unlike the "New" label, the load excludes only
// the sections R1 to R3 and a country the lookup did not find.
bool countsAsDxCountry(const Contact& c) {
    return !c.country.empty() && !isWVeCountry(c.country) && !equalsIgnoringCase(c.country, kNotFound) &&
           !isAnyOf(c.section, std::array<std::string_view, 3>{"R1", "R2", "R3"});
}

}  // namespace

std::span<const std::string_view> wVeCountries() { return kWVeCountries; }

bool isWVeCountry(std::string_view country) { return isAnyOf(country, kWVeCountries); }

bool WorkedCountries::contains(std::string_view country) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const std::string& e) { return equalsIgnoringCase(e, country); });
}

bool WorkedCountries::isNew(std::string_view countryField, std::string_view sectionField) const {
    if (countryField.empty() || equalsIgnoringCase(countryField, kNotFound)) return false;
    if (isWVeCountry(countryField) || startsWithIgnoringCase(sectionField, "R")) return false;
    return !contains(countryField);
}

WorkedCountries::AddResult WorkedCountries::add(std::string_view country) {
    if (contains(country)) return AddResult::AlreadyWorked;
    if (WorkedCountryCount() >= MaxWorkedCountries) return AddResult::Full;
    entries_.emplace_back(country);
    return AddResult::Added;
}

bool WorkedCountries::rebuild(const std::vector<Contact>& records) {
    entries_.clear();
    bool allFit = true;
    for (const Contact& c : records)
        if (countsAsDxCountry(c) && add(c.country) == AddResult::Full) allFit = false;
    return allFit;
}

}  // namespace topband
