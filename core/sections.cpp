/*
 * Holds the section list, which sections are worked, and the texts shown for them. The constructor
 * numbers sections from 1, keeps a case-blind map from abbreviation to index, and gathers group
 * headings in first-seen order. worked_ and sectionsWorked_ change together only through
 * markWorked, clearWorked and rebuild. CheckSection judges an entered section against the country
 * and offers a retired section's replacement. The text functions read the table through its
 * 1-based accessors.
 */
#include "core/sections.h"

#include <algorithm>
#include <array>
#include <functional>

#include "core/letter_case.h"
#include "core/number_text.h"
#include "core/one_based.h"
#include "core/worked_countries.h"

namespace topband {
namespace {

// The group spellings that canonicalSectionGroup accepts, in call-area order.
constexpr std::array<std::string_view, 11> kGroups = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Canada"};

// One compiled-in row; builtInSections copies each into an owned Section.
struct BuiltIn {
    std::string_view abbreviation;
    std::string_view name;
    std::string_view group;
};

// Kept equal to data/sections.txt, which the operator may edit when sections change again.
constexpr BuiltIn kBuiltIn[] = {
    {"CT", "Connecticut", "1"},
    {"EMA", "East Massachusetts", "1"},
    {"ME", "Maine", "1"},
    {"NH", "New Hampshire", "1"},
    {"RI", "Rhode Island", "1"},
    {"VT", "Vermont", "1"},
    {"WMA", "West Massachusetts", "1"},
    {"NNY", "North New York", "2"},
    {"ENY", "East New York", "2"},
    {"NLI", "NY Long Island", "2"},
    {"NNJ", "North New Jersey", "2"},
    {"SNJ", "South New Jersey", "2"},
    {"WNY", "West New York", "2"},
    {"DE", "Delaware", "3"},
    {"EPA", "East Pennsylvania", "3"},
    {"MDC", "Maryland-DC", "3"},
    {"WPA", "West Pennsylvania", "3"},
    {"AL", "Alabama", "4"},
    {"GA", "Georgia", "4"},
    {"KY", "Kentucky", "4"},
    {"NC", "North Carolina", "4"},
    {"NFL", "North Florida", "4"},
    {"SC", "South Carolina", "4"},
    {"SFL", "South Florida", "4"},
    {"WCF", "West Central Florida", "4"},
    {"TN", "Tennessee", "4"},
    {"VA", "Virginia", "4"},
    {"PR", "Puerto Rico", "4"},
    {"VI", "Virgin Islands", "4"},
    {"AR", "Arkansas", "5"},
    {"LA", "Louisiana", "5"},
    {"MS", "Mississippi", "5"},
    {"NM", "New Mexico", "5"},
    {"NTX", "North Texas", "5"},
    {"OK", "Oklahoma", "5"},
    {"STX", "South Texas", "5"},
    {"WTX", "West Texas", "5"},
    {"EB", "East Bay", "6"},
    {"LAX", "Los Angeles", "6"},
    {"ORG", "Orange", "6"},
    {"SB", "Santa Barbara", "6"},
    {"SCV", "Santa Clara Valley", "6"},
    {"SDG", "San Diego", "6"},
    {"SF", "San Francisco", "6"},
    {"SJV", "San Joaquin Valley", "6"},
    {"SV", "Sacramento Valley", "6"},
    {"PAC", "Pacific", "6"},
    {"AZ", "Arizona", "7"},
    {"EWA", "East Washington", "7"},
    {"ID", "Idaho", "7"},
    {"MT", "Montana", "7"},
    {"NV", "Nevada", "7"},
    {"OR", "Oregon", "7"},
    {"UT", "Utah", "7"},
    {"WWA", "West Washington", "7"},
    {"WY", "Wyoming", "7"},
    {"AK", "Alaska", "7"},
    {"MI", "Michigan", "8"},
    {"OH", "Ohio", "8"},
    {"WV", "West Virginia", "8"},
    {"IL", "Illinois", "9"},
    {"IN", "Indiana", "9"},
    {"WI", "Wisconsin", "9"},
    {"CO", "Colorado", "0"},
    {"IA", "Iowa", "0"},
    {"KS", "Kansas", "0"},
    {"MN", "Minnesota", "0"},
    {"MO", "Missouri", "0"},
    {"NE", "Nebraska", "0"},
    {"ND", "North Dakota", "0"},
    {"SD", "South Dakota", "0"},
    {"AB", "Alberta", "Canada"},
    {"BC", "British Columbia", "Canada"},
    {"GH", "Golden Horseshoe", "Canada"},
    {"MB", "Manitoba", "Canada"},
    {"NB", "New Brunswick", "Canada"},
    {"NL", "Newfoundland-Labrador", "Canada"},
    {"NS", "Nova Scotia", "Canada"},
    {"ONE", "Ontario East", "Canada"},
    {"ONN", "Ontario North", "Canada"},
    {"ONS", "Ontario South", "Canada"},
    {"PE", "Prince Edward Island", "Canada"},
    {"QC", "Quebec", "Canada"},
    {"SK", "Saskatchewan", "Canada"},
    {"TER", "Territories", "Canada"},
    {"YT", "Yukon", "Canada"},
};

// Sections RAC has retired, with what an operator should log instead. Consulted only when
// the table lacks the abbreviation, so a table that still holds one accepts it.
struct Retired {
    std::string_view abbreviation;
    std::string_view message;
};
// Each message already names the old abbreviation and its replacements, so it goes to the message
// line as it stands.
constexpr Retired kRetired[] = {
    {"MAR", "MAR is now NB, NS or PE"},
    {"GTA", "GTA is now GH"},
    {"NT", "NT is now TER or YT"},
};

// Shown for an abbreviation not in the table, and for any section given to a station outside W/VE.
constexpr std::string_view kInvalidSection = "Invalid Section!";

}  // namespace

std::string_view canonicalSectionGroup(std::string_view group) {
    // Matching ignores case but returns the table's own spelling, so "canada" yields "Canada"; a
    // group not listed yields an empty view.
    const auto found =
        std::find_if(kGroups.begin(), kGroups.end(), [&](std::string_view g) { return equalsIgnoringCase(g, group); });
    return found == kGroups.end() ? std::string_view() : *found;
}

std::vector<Section> builtInSections() {
    std::vector<Section> sections;
    sections.reserve(std::size(kBuiltIn));
    for (const BuiltIn& s : kBuiltIn)
        sections.push_back({std::string(s.abbreviation), std::string(s.name), std::string(s.group)});
    return sections;
}

std::size_t SectionTable::FoldedHash::operator()(std::string_view key) const {
    std::size_t hash = 14695981039346656037u;  // FNV-1a over the upper-cased letters
    // Each byte is folded to upper case before it is mixed in, so "ema" and "EMA" hash alike.
    // FoldedEqual needs this so that a key found by any case lands in the same bucket.
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(upperAscii(c))) * 1099511628211u;
    return hash;
}

// Paired with FoldedHash, both ignore case. is_transparent lets find take a string_view without
// building a std::string.
bool SectionTable::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return equalsIgnoringCase(a, b);
}

SectionTable::SectionTable(std::vector<Section> sections)
    : sections_(std::move(sections)), worked_(sections_.size(), false) {
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        // The first section gets index 1, which leaves 0 free to mean "none" in find.
        const int index = static_cast<int>(i) + 1;
        indexByAbbr_.try_emplace(sections_[i].abbreviation, index);  // the first entry wins
        // Headings are compared exactly, case included. Sections CT, NNY and ME in groups 1, 2, 1
        // give heading 1 with {1, 3} and heading 2 with {2}.
        const auto heading = std::find_if(groups_.begin(), groups_.end(),
                                          [&](const SectionGroup& g) { return g.heading == sections_[i].group; });
        if (heading == groups_.end())
            groups_.push_back({sections_[i].group, {index}});
        else
            heading->sections.push_back(index);
    }
}

int SectionTable::find(std::string_view abbreviation) const {
    const auto found = indexByAbbr_.find(abbreviation);
    return found == indexByAbbr_.end() ? 0 : found->second;
}

bool SectionTable::markWorked(std::string_view abbreviation) {
    const int index = find(abbreviation);
    // An empty or unknown section returns false, as does a repeat, so sectionsWorked_ grows once
    // per section.
    if (index == 0 || isWorked(index)) return false;
    oneBased(worked_, index) = true;
    ++sectionsWorked_;
    return true;
}

void SectionTable::clearWorked() {
    std::fill(worked_.begin(), worked_.end(), false);
    sectionsWorked_ = 0;
}

// Repeated sections in the log count once, because markWorked ignores a section already worked.
void SectionTable::rebuild(const std::vector<Contact>& records) {
    clearWorked();
    for (const Contact& c : records) markWorked(c.section);
}

SectionVerdict SectionTable::CheckSection(std::string_view sectionField, std::string_view countryField) const {
    // The order matters. An empty field passes before the country is looked at. A non-W/VE country
    // rejects any section. Only then is the table consulted. "MAR" for a W/VE station gets its
    // replacement message unless the table lists MAR.
    if (sectionField.empty()) return {};
    if (!isWVeCountry(countryField)) return {true, std::string(kInvalidSection)};
    if (find(sectionField) != 0) return {};
    for (const Retired& r : kRetired)
        if (equalsIgnoringCase(sectionField, r.abbreviation)) return {true, std::string(r.message)};
    return {true, std::string(kInvalidSection)};
}

std::string SectionTable::hoverText(int index, const std::vector<Contact>& records) const {
    const std::string& abbreviation = SectionAbbr(index);
    // Records are counted without regard to case, so "ct" and "CT" both count toward the same
    // section.
    const auto contacts = std::count_if(records.begin(), records.end(),
                                        [&](const Contact& c) { return equalsIgnoringCase(c.section, abbreviation); });
    // The count can never be negative, so the signed conversion is always its leading blank.
    return " " + SectionName(index) + "    Total = " + formatInteger(contacts);
}

std::string sectionsWorkedText(int sectionsWorked) { return "Sections Worked: " + formatInteger(sectionsWorked); }

std::string spokenSectionLabel(const SectionTable& table, int index) {
    std::string spoken = table.SectionAbbr(index);
    if (!table.SectionName(index).empty()) spoken += ", " + table.SectionName(index);
    return spoken + (table.isWorked(index) ? ", worked" : ", needed");
}

std::string sectionsNeededText(const SectionTable& table) {
    std::string needed;
    // Walking indices 1 to SectionCount keeps the list in table order.
    for (int i = 1; i <= table.SectionCount(); ++i) {
        if (table.isWorked(i)) continue;
        if (!needed.empty()) needed += ", ";
        needed += table.SectionAbbr(i);
    }
    // The count comes from the running tally, not from the list. With 3 sections all worked, the
    // text reads "Sections needed: none, all 3 worked".
    const int count = table.SectionCount() - table.SectionsWorked();
    if (count == 0) return "Sections needed: none, all " + formatInteger(table.SectionCount()) + " worked";
    return "Sections needed (" + formatInteger(count) + "): " + needed;
}

}  // namespace topband
