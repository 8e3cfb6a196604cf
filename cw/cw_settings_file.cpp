/*
 * Reads and writes CW.txt field by field in one fixed order, using SettingsReader for input and
 * RecordWriter for output. readCwSettingsInto and formatCwSettings must list the fields in the
 * same order, or a saved file reads back into the wrong settings. loadCwSettings and
 * writeCwSettings add the file lookup and the replacement in the working folder.
 */
#include "cw/cw_settings_file.h"

#include "core/file_names.h"
#include "core/letter_case.h"
#include "core/record_file.h"
#include "core/settings_reader.h"

namespace topband {

bool readCwSettingsInto(std::string_view content, CwSettings& settings, std::string& error) {
    SettingsReader read(content);
    // Every text field shares the same length limit. The calls below run even after a failure,
    // because, per the header, the reader then leaves the remaining fields as they were.
    const auto text = [&](std::string& into) { read.text(into, kCwFieldMaxLength); };
    for (std::size_t i = 0; i < 9; ++i) text(settings.messages[i]);
    // Only an empty F9 message that was read correctly takes the default text.
    if (read.ok() && settings.messages[8].empty()) settings.messages[8] = kEmptyF9Message;
    text(settings.port);
    text(settings.speed);
    text(settings.messages[9]);
    text(settings.messages[10]);
    text(settings.wordSpace);
    // Read through an int that starts from the current value. 4 passes the 0-to-5 range and is
    // refused on the next line. settings.interface changes only once both checks pass.
    int interface = settings.interface;
    read.whole(interface, 0, 5);
    if (read.ok() && !isKnownCwInterface(interface)) read.refuse(std::to_string(interface) + " is no keying interface");
    if (read.ok()) settings.interface = static_cast<std::uint8_t>(interface);
    text(settings.parallelAddress);
    read.flag(settings.displayText);
    text(settings.repeatPause);
    // On success `error` is left as the caller had it.
    if (!read.ok()) error = read.error();
    return read.ok();
}

std::optional<std::string> formatCwSettings(const CwSettings& s) {
    RecordWriter w;
    for (std::size_t i = 0; i < 9; ++i) w.text(s.messages[i]).endRecord();
    w.text(s.port).endRecord();
    w.text(s.speed).endRecord();
    w.text(s.messages[9]).endRecord();
    w.text(s.messages[10]).endRecord();
    w.text(s.wordSpace).endRecord();
    w.integer(s.interface).endRecord();
    w.text(s.parallelAddress).endRecord();
    // The flag is written bare, as 1 or 0, like the interface.
    w.integer(s.displayText ? 1 : 0).endRecord();
    w.text(s.repeatPause).endRecord();
    if (!w.ok()) return std::nullopt;
    return w.content();
}

bool loadCwSettings(const Files& files, const std::string& folder, CwSettings& settings, std::string& error) {
    // The read is capped at 64 KiB (64 << 10 bytes). When it fails, readAll's error stands and no
    // setting is touched.
    const auto content = files.readAll(pathInFolder(files, folder, kCwSettingsFileName), error, 64u << 10);
    return content && readCwSettingsInto(*content, settings, error);
}

IoResult writeCwSettings(Files& files, const std::string& folder, const CwSettings& settings) {
    const auto content = formatCwSettings(settings);
    // A text that cannot be stored is refused before the folder is touched.
    if (!content) return IoResult::failure("A CW setting holds a double quote or a line break");
    return replaceFileKeepingOneCase(files, folder, kCwSettingsFileName, *content);
}

}  // namespace topband
