#pragma once
// What the spot list and the band maps show of a spotted call.
#include <string>
#include <string_view>

#include "core/prefix_table.h"

namespace topband {

// The short label of a call on the band maps: "AB1CDE" gives "AB1", "CD2EFG/7" gives "CD7",
// "CD2EFG/P" gives "P", a call of fewer than three characters gives nothing.
std::string CallPrefix(std::string_view call);

// The country of a spotted call, by the call field's prefix search but comparing prefixes
// exactly as written (a call in lower case matches no upper-case prefix); empty when no prefix
// matches or the call is empty. A reduced call beginning "KG4" and longer than five
// characters is "USA".
std::string CountryyLookupForDXSpots(const PrefixTable& table, std::string_view call);

}  // namespace topband
