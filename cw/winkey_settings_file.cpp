/*
 * Reads and writes the WinKeyer settings as eight line records. SettingsReader parses them in file
 * order, and RecordWriter formats them in the same order. The load and write functions join these
 * to the data folder's settings file.
 */
#include "cw/winkey_settings_file.h"

#include "core/file_names.h"
#include "core/record_file.h"
#include "core/settings_reader.h"

namespace topband {

bool readWinKeySettingsInto(std::string_view content, WinKeySettings& settings, std::string& error) {
    SettingsReader read(content);
    read.whole(settings.port, 0, 255);
    for (std::string* field : {&settings.speed, &settings.weight, &settings.leadIn, &settings.tail, &settings.ratio})
        read.text(*field, kWinKeyFieldMaxLength);
    // Older files end before the pin configuration and the mode.
    for (std::uint8_t* field : {&settings.pinConfig, &settings.mode})
        if (read.ok() && !read.atEnd()) read.whole(*field, 0, 255);
    if (!read.ok()) error = read.error();
    return read.ok();
}

std::optional<std::string> formatWinKeySettings(const WinKeySettings& s) {
    RecordWriter w;
    w.integer(s.port).endRecord();
    for (const std::string* field : {&s.speed, &s.weight, &s.leadIn, &s.tail, &s.ratio}) w.text(*field).endRecord();
    w.integer(s.pinConfig).endRecord();
    w.integer(s.mode).endRecord();
    // The writer refuses a text it cannot hold in a record, and then no partial content is
    // returned.
    if (!w.ok()) return std::nullopt;
    return w.content();
}

bool loadWinKeySettings(const Files& files, const std::string& folder, WinKeySettings& settings, std::string& error) {
    // The read is capped at 4u << 10 = 4096 bytes.
    const auto content = files.readAll(pathInFolder(files, folder, kWinKeySettingsFileName), error, 4u << 10);
    return content && readWinKeySettingsInto(*content, settings, error);
}

IoResult writeWinKeySettings(Files& files, const std::string& folder, const WinKeySettings& settings) {
    const auto content = formatWinKeySettings(settings);
    if (!content) return IoResult::failure("A WinKeyer setting holds a double quote or a line break");
    return files.replaceAtomically(joinPath(folder, kWinKeySettingsFileName), *content);
}

}  // namespace topband
