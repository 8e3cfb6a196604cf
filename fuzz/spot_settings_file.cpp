// PackSpot.txt: settings that read are written again and read back the same.
#include <string>

#include "fuzz/fuzz_input.h"
#include "spots/spot_settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    std::string error;
    // When the text is refused, no settings come back and error must then hold the reason.
    const auto settings = readSpotSettings(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!settings) {
        require(!error.empty(), "refused settings say why");
        return 0;
    }
    // Settings that read must already lie within these ranges, and an empty source is allowed as
    // well as one from the list.
    require(settings->CommPortNumber >= 1 && settings->CommPortNumber <= 10, "the port is 1 to 10");
    require(settings->HandshakeMode >= 1 && settings->HandshakeMode <= 4, "the handshake is 1 to 4");
    require(settings->SpotSource.empty() || isSpotSource(settings->SpotSource), "the source is one of the list");
    const auto once = formatSpotSettings(*settings);
    require(once.has_value(), "settings that read can be written");
    std::string errorAgain;
    const auto again = readSpotSettings(*once, errorAgain);
    // Comparing the optionals compares the settings themselves. The second format must match the
    // first text exactly, so writing is stable and not only readable.
    require(again == settings, "written settings read back the same");
    require(formatSpotSettings(*again) == once, "settings written again are the same");
    return 0;
}
