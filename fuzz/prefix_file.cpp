// arrlpre2.txt, the prefix file: bad records are left out one by one, good ones keep to their
// limits, and a table built from them finds every prefix and exact call it holds.
#include <string>

#include "core/prefix_file.h"
#include "core/prefix_lookup.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    PrefixFileRows read = parsePrefixFile(content);
    require(read.rows.size() <= static_cast<std::size_t>(MaxPrefixes), "at most MaxPrefixes rows");
    for (const PrefixRow& row : read.rows) {
        require(!row.prefix.empty() && row.prefix.size() <= MaxPrefixLength, "prefixes fit");
        require(!row.country.empty() && row.country.size() <= MaxCountryLength, "countries fit");
        require(row.longitude >= -180 && row.longitude <= 180 && row.latitude >= -90 && row.latitude <= 90,
                "positions are on the globe");
    }
    const std::vector<PrefixRow> rows = read.rows;
    PrefixTable table;
    table.replaceAll(std::move(read.rows));
    require(static_cast<std::size_t>(table.PrefixCount() + table.ExactCallCount()) == rows.size(),
            "the table holds every row");
    for (const PrefixRow& row : rows) {
        if (row.exactCall) {
            require(table.exactCall(row.prefix) != nullptr, "every exact call is found");
        } else {
            const int match = table.longestMatch(row.prefix);
            require(match > 0 && table.row(match).prefix.size() == row.prefix.size(), "every prefix finds itself");
        }
        // The lookup of the main window's call field, on calls made of the file's own text.
        lookupCountry(table, row.prefix + "1ABC");
        lookupCountry(table, "W1AW/" + row.prefix);
    }
    return 0;
}
