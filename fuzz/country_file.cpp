// A country file (cty.dat or cty.csv) as `topband countries import` takes it from the operator:
// refused with a reason, or made into a prefix file that the prefix-file reader takes whole.
#include <string>

#include "core/prefix_convert.h"
#include "core/prefix_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    static const std::vector<CallArea> areas = parseCallAreas(builtInCallAreas(), "call areas");
    MadePrefixFile made;
    try {
        const std::vector<CountryEntity> entities =
            parseCountryFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
        made = makePrefixFile(entities, areas, "fuzz");
    } catch (const CountrySourceError& refused) {
        require(!refused.why().empty(), "a refused country file says why");
        return 0;
    }
    const PrefixFileRows rows = parsePrefixFile(made.content);
    require(rows.error.empty(), "a made prefix file reads without a bad record");
    require(rows.rows.size() == static_cast<std::size_t>(made.prefixRows + made.exactCalls),
            "a made prefix file reads back every row");
    return 0;
}
