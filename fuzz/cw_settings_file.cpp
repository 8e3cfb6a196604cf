// CW.txt: the messages and keying settings that read are written again and read back the same;
// a file that fails leaves the fields after the failing one as they were.
#include <string>

#include "cw/cw_settings_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    CwSettings settings;
    std::string error;
    if (!readCwSettingsInto(std::string_view(reinterpret_cast<const char*>(data), size), settings, error)) {
        require(!error.empty(), "refused settings say why");
        require(isKnownCwInterface(settings.interface), "the interface stays a known one");
        return 0;
    }
    require(isKnownCwInterface(settings.interface), "the interface is a known one");
    for (const std::string& message : settings.messages)
        require(message.size() <= kCwFieldMaxLength, "messages fit their field");
    require(!settings.messages[8].empty(), "the F9 message is never empty");
    const auto once = formatCwSettings(settings);
    require(once.has_value(), "settings that read can be written");
    CwSettings again;
    std::string errorAgain;
    require(readCwSettingsInto(*once, again, errorAgain), "written settings read back");
    require(again == settings, "written settings read back the same");
    require(formatCwSettings(again) == once, "settings written again are the same");
    return 0;
}
