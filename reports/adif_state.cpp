#include "reports/adif_state.h"

#include <algorithm>
#include <iterator>

#include "core/letter_case.h"
#include "core/number_text.h"

namespace topband {
namespace {

struct SectionState {
    std::string_view section;
    std::string_view state;  // empty: the section lies in no state
};

// The sections that are not themselves a state's code.
constexpr SectionState kSectionStates[] = {
    {"EMA", "MA"}, {"WMA", "MA"}, {"NNY", "NY"}, {"ENY", "NY"}, {"WNY", "NY"}, {"NLI", "NY"}, {"NNJ", "NJ"},
    {"SNJ", "NJ"}, {"EPA", "PA"}, {"WPA", "PA"}, {"NFL", "FL"}, {"WCF", "FL"}, {"SFL", "FL"}, {"MDC", "MD"},
    {"NTX", "TX"}, {"STX", "TX"}, {"WTX", "TX"}, {"EB", "CA"},  {"LAX", "CA"}, {"ORG", "CA"}, {"SB", "CA"},
    {"SCV", "CA"}, {"SDG", "CA"}, {"SJV", "CA"}, {"SF", "CA"},  {"SV", "CA"},  {"PAC", "HI"}, {"EWA", "WA"},
    {"WWA", "WA"}, {"PR", ""},    {"VI", ""},
};

constexpr int kUsa = 291, kAlaska = 6, kHawaii = 110;

// tests/reports/adif_tables_test.cpp checks this list against the ADIF enumeration in tools/sources/dxcc.
// clang-format off
constexpr AdifSubdivision kUsStates[] = {
    {kUsa, "AL"}, {kUsa, "AR"}, {kUsa, "AZ"}, {kUsa, "CA"}, {kUsa, "CO"}, {kUsa, "CT"}, {kUsa, "DC"}, {kUsa, "DE"},
    {kUsa, "FL"}, {kUsa, "GA"}, {kUsa, "IA"}, {kUsa, "ID"}, {kUsa, "IL"}, {kUsa, "IN"}, {kUsa, "KS"}, {kUsa, "KY"},
    {kUsa, "LA"}, {kUsa, "MA"}, {kUsa, "MD"}, {kUsa, "ME"}, {kUsa, "MI"}, {kUsa, "MN"}, {kUsa, "MO"}, {kUsa, "MS"},
    {kUsa, "MT"}, {kUsa, "NC"}, {kUsa, "ND"}, {kUsa, "NE"}, {kUsa, "NH"}, {kUsa, "NJ"}, {kUsa, "NM"}, {kUsa, "NV"},
    {kUsa, "NY"}, {kUsa, "OH"}, {kUsa, "OK"}, {kUsa, "OR"}, {kUsa, "PA"}, {kUsa, "RI"}, {kUsa, "SC"}, {kUsa, "SD"},
    {kUsa, "TN"}, {kUsa, "TX"}, {kUsa, "UT"}, {kUsa, "VA"}, {kUsa, "VT"}, {kUsa, "WA"}, {kUsa, "WI"}, {kUsa, "WV"},
    {kUsa, "WY"},
    {kAlaska, "AK"}, {kHawaii, "HI"},
};
// clang-format on

// The state a contact's section and country give: for the USA the state of the section (a
// section that is itself a state's code gives that code, PR and VI none); AK for Alaska and HI
// for Hawaii whatever the section; empty for every other country.
std::string stateOfSection(std::string_view section, std::string_view country) {
    country = trimBlanks(country);
    if (equalsIgnoringCase(country, "Alaska")) return "AK";
    if (equalsIgnoringCase(country, "Hawaii")) return "HI";
    if (!equalsIgnoringCase(country, "USA")) return {};
    const std::string upper = upperCased(trimBlanks(section));
    for (const SectionState& s : kSectionStates)
        if (s.section == upper) return std::string(s.state);
    return upper;
}

}  // namespace

std::span<const AdifSubdivision> adifUsStates() { return kUsStates; }

std::string adifState(std::string_view section, std::string_view country, int dxcc) {
    std::string state = stateOfSection(section, country);
    const bool listed = std::any_of(std::begin(kUsStates), std::end(kUsStates),
                                    [&](const AdifSubdivision& s) { return s.dxcc == dxcc && s.code == state; });
    return listed ? state : std::string();
}

}  // namespace topband
