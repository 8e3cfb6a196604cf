// 160pref.txt: preferences that read are written again and read back the same.
#include <string>

#include "fuzz/fuzz_input.h"
#include "core/preferences_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using topband::fuzz::require;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::string error;
    // A refused file must come with a reason. Otherwise the preferences go through a round trip.
    const auto prefs = topband::parsePreferences(content, error);
    if (!prefs) {
        require(!error.empty(), "refused preferences say why");
        return 0;
    }
    // The read is formatted, parsed again and must compare equal. Formatting that second read must
    // give the same bytes, so one write and read settles the file's form.
    const auto once = topband::formatPreferences(*prefs);
    require(once.has_value(), "preferences that read can be written");
    std::string errorAgain;
    const auto again = topband::parsePreferences(*once, errorAgain);
    require(again.has_value(), "written preferences read back");
    require(*again == *prefs, "written preferences read back the same");
    require(topband::formatPreferences(*again) == once, "preferences written again are the same");
    return 0;
}
