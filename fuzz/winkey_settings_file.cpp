// WK.txt: the WinKeyer settings that read are written again and read back the same.
#include <string>

#include "cw/winkey_settings_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    // Default-constructed and filled in place by the reader. On refusal, only the error is
    // checked, whatever the struct then holds.
    WinKeySettings settings;
    std::string error;
    if (!readWinKeySettingsInto(std::string_view(reinterpret_cast<const char*>(data), size), settings, error)) {
        require(!error.empty(), "refused settings say why");
        return 0;
    }
    for (const std::string* field :
         {&settings.speed, &settings.weight, &settings.leadIn, &settings.tail, &settings.ratio})
        require(field->size() <= kWinKeyFieldMaxLength, "setting fields fit");
    const auto once = formatWinKeySettings(settings);
    require(once.has_value(), "settings that read can be written");
    WinKeySettings again;
    std::string errorAgain;
    // A fresh struct is read from the written text, so values left over from the first read cannot
    // hide a difference. Formatting it again must then give the very same text.
    require(readWinKeySettingsInto(*once, again, errorAgain), "written settings read back");
    require(again == settings, "written settings read back the same");
    require(formatWinKeySettings(again) == once, "settings written again are the same");
    return 0;
}
