/*
 * Reads and writes the spotting window's settings file as fourteen one-value lines in a fixed
 * order. readSpotSettings pulls the values through a SettingsReader, checking each against its
 * allowed set or range, and looks at the reader's state only once at the end. formatSpotSettings
 * checks every text first and then writes the same fourteen lines in the same order with a
 * RecordWriter. loadSpotSettings and writeSpotSettings add the file lookup and replacement around
 * these, and commSettingsText joins the four serial-port values into one text.
 */
#include "spots/spot_settings_file.h"

#include <algorithm>
#include <initializer_list>

#include "core/file_names.h"
#include "core/letter_case.h"
#include "core/record_file.h"
#include "core/settings_reader.h"

namespace topband {
namespace {

// The only baud texts readSpotSettings accepts; any other text on the first line makes the file
// damaged.
constexpr std::string_view kBaudTexts[] = {"1200", "2400", "4800", "9600", "14400", "19200"};

// A linear search of a short literal list; the comparison is exact, so letter case and blanks
// count.
bool oneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Needs both the quoted-field rule and the length limit that readSpotSettings also applies, so a
// written file can be read back.
bool fitsField(std::string_view text) { return fitsQuotedField(text) && text.size() <= kSpotFieldMaxLength; }

}  // namespace

// An exact, case-sensitive match against the four names of kSpotSources.
bool isSpotSource(std::string_view text) {
    return std::any_of(std::begin(kSpotSources), std::end(kSpotSources),
                       [&](const char* source) { return text == source; });
}

// The reads follow the file's line order and must stay in it, because each call takes the next
// line. A bad line does not stop the later calls; the reader holds the error and the check after
// the last read turns it into nothing, so the caller never gets a partly filled SpotSettings.
std::optional<SpotSettings> readSpotSettings(std::string_view content, std::string& error) {
    SpotSettings s;
    SettingsReader read(content);
    // Every text read is capped at kSpotFieldMaxLength; a null validator accepts any text within
    // that cap.
    const auto text = [&](std::string& into, const std::function<bool(std::string_view)>& valid = nullptr) {
        read.text(into, kSpotFieldMaxLength, valid);
    };
    text(s.BaudText, [](std::string_view v) {
        return std::find(std::begin(kBaudTexts), std::end(kBaudTexts), v) != std::end(kBaudTexts);
    });
    text(s.ParityText, [](std::string_view v) { return oneOf(v, {"O", "N", "E"}); });
    text(s.DataBitsText, [](std::string_view v) { return oneOf(v, {"7", "8"}); });
    text(s.StopBitsText, [](std::string_view v) { return oneOf(v, {"1", "2"}); });
    // Outside 1..10 the reader fails, as it does for the handshake mode's 1..4 below.
    read.whole(s.CommPortNumber, 1, 10);
    text(s.PowerLine, [](std::string_view v) { return oneOf(v, {"N", "R", "D"}); });
    // Empty when the window was closed with Done before any source was chosen.
    text(s.SpotSource, [](std::string_view v) { return v.empty() || isSpotSource(v); });
    read.flag(s.convertToHex);
    read.whole(s.HandshakeMode, 1, 4);
    read.flag(s.listDxOnly);
    read.truth(s.listOption);
    // The last three texts take any value that fits the length limit.
    text(s.hexText);
    text(s.telnetPort);
    text(s.telnetHost);
    if (!read.ok()) {
        error = read.error();
        return std::nullopt;
    }
    return s;
}

// Checked before anything is written, so a text that cannot be stored gives nothing rather than a
// file cut short.
std::optional<std::string> formatSpotSettings(const SpotSettings& s) {
    for (const std::string* text : {&s.BaudText, &s.ParityText, &s.DataBitsText, &s.StopBitsText, &s.PowerLine,
                                    &s.SpotSource, &s.hexText, &s.telnetPort, &s.telnetHost})
        if (!fitsField(*text)) return std::nullopt;
    RecordWriter w;
    w.text(s.BaudText).endRecord();
    w.text(s.ParityText).endRecord();
    w.text(s.DataBitsText).endRecord();
    w.text(s.StopBitsText).endRecord();
    w.integer(s.CommPortNumber).endRecord();
    w.text(s.PowerLine).endRecord();
    w.text(s.SpotSource).endRecord();
    // Both flags go out as 0 or 1, the form read.flag takes back, while listOption goes out
    // through truth, the #TRUE#/#FALSE# form.
    w.integer(s.convertToHex ? 1 : 0).endRecord();
    w.integer(s.HandshakeMode).endRecord();
    w.integer(s.listDxOnly ? 1 : 0).endRecord();
    w.truth(s.listOption).endRecord();
    w.text(s.hexText).endRecord();
    w.text(s.telnetPort).endRecord();
    w.text(s.telnetHost).endRecord();
    // The writer can still fail after the length checks; its content is returned only when it
    // reports success.
    if (!w.ok()) return std::nullopt;
    return w.content();
}

std::optional<SpotSettings> loadSpotSettings(const Files& files, const std::string& folder, std::string& error) {
    // Reading stops at 64u << 10, that is 65536 bytes, far above fourteen lines of at most 255
    // characters each.
    const auto content = files.readAll(pathInFolder(files, folder, kSpotSettingsFileName), error, 64u << 10);
    if (!content) return std::nullopt;
    return readSpotSettings(*content, error);
}

IoResult writeSpotSettings(Files& files, const std::string& folder, const SpotSettings& settings) {
    const auto content = formatSpotSettings(settings);
    // The only way formatSpotSettings fails here is the fitsField check, so the message names both
    // of its causes.
    if (!content) return IoResult::failure("A spotting setting is too long or holds a double quote or a line break");
    return replaceFileKeepingOneCase(files, folder, kSpotSettingsFileName, *content);
}

// Only the baud text loses trailing blanks: "9600  ", "N", "8", "1" gives "9600,N,8,1". The other
// three values are joined as they stand.
std::string commSettingsText(const SpotSettings& s) {
    std::string baud = s.BaudText;
    while (!baud.empty() && baud.back() == ' ') baud.pop_back();
    return baud + "," + s.ParityText + "," + s.DataBitsText + "," + s.StopBitsText;
}

}  // namespace topband
