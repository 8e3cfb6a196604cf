#include "spots/spot_settings_file.h"

#include <algorithm>
#include <initializer_list>

#include "core/file_names.h"
#include "core/letter_case.h"
#include "core/record_file.h"

namespace topband {
namespace {

constexpr std::string_view kBaudTexts[] = {"1200", "2400", "4800", "9600", "14400", "19200"};

bool oneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

bool fitsField(std::string_view text) { return fitsQuotedField(text) && text.size() <= kSpotFieldMaxLength; }

// Reads the values in file order; after the first failure nothing more is read.
class FieldReader {
public:
    explicit FieldReader(std::string_view content) : reader_(withoutByteOrderMark(content)) {}

    // A quoted text; `valid` says whether the program can use it.
    template <typename Valid>
    void text(std::string& into, Valid valid) {
        if (!ok()) return;
        auto value = reader_.text();
        if (!value) return fail(reader_.error());
        if (!fitsField(*value) || !valid(*value))
            return fail(lineText() + "\"" + value->substr(0, 40) + "\" is not a setting of this line");
        into = std::move(*value);
    }
    void text(std::string& into) {
        text(into, [](std::string_view) { return true; });
    }
    template <typename Number>
    void number(Number& into, std::int64_t low, std::int64_t high) {
        if (!ok()) return;
        const auto value = reader_.integer(low, high);
        if (!value) return fail(reader_.error());
        into = static_cast<Number>(*value);
    }
    void flag(bool& into) {
        if (!ok()) return;
        const auto value = reader_.integer(0, 1);
        if (!value) return fail(reader_.error());
        into = *value == 1;
    }
    void truth(bool& into) {
        if (!ok()) return;
        const auto value = reader_.truth();
        if (!value) return fail(reader_.error());
        into = *value;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::string lineText() const { return "line " + std::to_string(reader_.line()) + ": "; }
    void fail(std::string why) { error_ = why.empty() ? "the file could not be read" : std::move(why); }

    RecordReader reader_;
    std::string error_;
};

}  // namespace

bool isSpotSource(std::string_view text) {
    return std::any_of(std::begin(kSpotSources), std::end(kSpotSources),
                       [&](const char* source) { return text == source; });
}

std::optional<SpotSettings> readSpotSettings(std::string_view content, std::string& error) {
    SpotSettings s;
    FieldReader read(content);
    read.text(s.BaudText, [](std::string_view v) {
        return std::find(std::begin(kBaudTexts), std::end(kBaudTexts), v) != std::end(kBaudTexts);
    });
    read.text(s.ParityText, [](std::string_view v) { return oneOf(v, {"O", "N", "E"}); });
    read.text(s.DataBitsText, [](std::string_view v) { return oneOf(v, {"7", "8"}); });
    read.text(s.StopBitsText, [](std::string_view v) { return oneOf(v, {"1", "2"}); });
    read.number(s.CommPortNumber, 1, 10);
    read.text(s.PowerLine, [](std::string_view v) { return oneOf(v, {"N", "R", "D"}); });
    // Empty when the window was closed with Done before any source was chosen.
    read.text(s.SpotSource, [](std::string_view v) { return v.empty() || isSpotSource(v); });
    read.flag(s.convertToHex);
    read.number(s.HandshakeMode, 1, 4);
    read.flag(s.listDxOnly);
    read.truth(s.listOption);
    read.text(s.hexText);
    read.text(s.telnetPort);
    read.text(s.telnetHost);
    if (!read.ok()) {
        error = read.error();
        return std::nullopt;
    }
    return s;
}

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
    w.integer(s.convertToHex ? 1 : 0).endRecord();
    w.integer(s.HandshakeMode).endRecord();
    w.integer(s.listDxOnly ? 1 : 0).endRecord();
    w.truth(s.listOption).endRecord();
    w.text(s.hexText).endRecord();
    w.text(s.telnetPort).endRecord();
    w.text(s.telnetHost).endRecord();
    if (!w.ok()) return std::nullopt;
    return w.content();
}

std::optional<SpotSettings> loadSpotSettings(const Files& files, const std::string& folder, std::string& error) {
    const auto content = files.readAll(pathInFolder(files, folder, kSpotSettingsFileName), error, 64u << 10);
    if (!content) return std::nullopt;
    return readSpotSettings(*content, error);
}

IoResult writeSpotSettings(Files& files, const std::string& folder, const SpotSettings& settings) {
    const auto content = formatSpotSettings(settings);
    if (!content) return IoResult::failure("A spotting setting is too long or holds a double quote or a line break");
    return replaceFileKeepingOneCase(files, folder, kSpotSettingsFileName, *content);
}

std::string commSettingsText(const SpotSettings& s) {
    std::string baud = s.BaudText;
    while (!baud.empty() && baud.back() == ' ') baud.pop_back();
    return baud + "," + s.ParityText + "," + s.DataBitsText + "," + s.StopBitsText;
}

}  // namespace topband
