#include "spots/call_prefix.h"

#include <algorithm>

#include "core/prefix_lookup.h"

namespace topband {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isDigit); }

// The longest prefix row that begins `key` exactly as written, upper and lower case being
// different characters; 0 when none does.
int longestExactMatch(const PrefixTable& table, std::string_view key) {
    std::size_t length = key.size();
    while (length > 0) {
        const int row = table.longestMatch(key.substr(0, length));
        if (row == 0) return 0;
        const std::string& prefix = table.row(row).prefix;
        if (key.substr(0, prefix.size()) == prefix) return row;
        length = prefix.size() - 1;
    }
    return 0;
}

// A US KG4 call: "KG4" with one or three letters after it, in the part before the first "/".
bool isUsKg4Call(std::string_view call) {
    call = call.substr(0, call.find('/'));
    return call.starts_with("KG4") && (call.size() > 5 || call.size() == 4);
}

const PrefixRow* exactCallAsWritten(const PrefixTable& table, std::string_view call) {
    const PrefixRow* row = table.exactCall(call);
    return row != nullptr && row->prefix == call ? row : nullptr;
}

}  // namespace

std::string CallPrefix(std::string_view call) {
    const std::size_t length = call.size();
    if (length < 3) return {};
    // Positions count from 1; no digit counts as the call's length.
    const std::size_t lastSlash = call.rfind('/');
    const auto lastDigitAt = std::find_if(call.rbegin(), call.rend(), isDigit);
    const std::size_t lastDigit = lastDigitAt == call.rend() ? length
                                                             : static_cast<std::size_t>(call.rend() - lastDigitAt);

    if (lastSlash == std::string_view::npos) return std::string(call.substr(0, lastDigit));
    // The slash stands in the first half: "AB1/CD2EFG" is labelled by what comes before it.
    if (2 * (lastSlash + 1) < length + 2) return std::string(call.substr(0, lastSlash));
    const std::string_view after = call.substr(lastSlash + 1, lastDigit);
    if (!allDigits(after)) return std::string(after);
    // A call-area suffix: "CD2EFG/7" is labelled "CD7".
    const std::size_t firstDigit =
        static_cast<std::size_t>(std::find_if(call.begin(), call.end(), isDigit) - call.begin());
    return std::string(call.substr(0, firstDigit)) + std::string(after);
}

std::string CountryyLookupForDXSpots(const PrefixTable& table, std::string_view call) {
    if (call.empty() || isMobileAtSeaOrInAir(call)) return {};
    if (const PrefixRow* exact = exactCallAsWritten(table, call)) return exact->country;
    const std::string reduced = withoutPlacelessSuffixes(call);
    if (reduced.size() != call.size())
        if (const PrefixRow* exact = exactCallAsWritten(table, reduced)) return exact->country;
    const std::string_view key = portableLookupKey(reduced);
    const int row = longestExactMatch(table, key);
    if (row == 0) return {};
    // The KG4 rule reads the call itself, not a portable prefix after it.
    const bool fromSuffix = key.data() != reduced.data();
    if (!fromSuffix && isUsKg4Call(reduced)) return "USA";
    return table.row(row).country;
}

}  // namespace topband
