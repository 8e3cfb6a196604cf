#include "cw/winkey_settings_file.h"

#include "core/file_names.h"
#include "core/record_file.h"

namespace topband {
namespace {

// Reads field by field; after the first failure nothing more is read.
class FieldReader {
public:
    explicit FieldReader(std::string_view content) : reader_(withoutByteOrderMark(content)) {}

    void text(std::string& into) {
        if (!ok()) return;
        auto value = reader_.text();
        if (!value) return fail(reader_.error());
        if (!fitsQuotedField(*value) || value->size() > kWinKeyFieldMaxLength)
            return fail("line " + std::to_string(reader_.line()) + ": \"" + value->substr(0, kWinKeyFieldMaxLength) +
                        "...\" is no setting");
        into = std::move(*value);
    }
    void byte(std::uint8_t& into) {
        if (!ok()) return;
        const auto value = reader_.integer(0, 255);
        if (!value) return fail(reader_.error());
        into = static_cast<std::uint8_t>(*value);
    }
    void optionalByte(std::uint8_t& into) {
        if (ok() && !reader_.atEnd()) byte(into);
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void fail(std::string why) { error_ = why.empty() ? "the file could not be read" : std::move(why); }

    RecordReader reader_;
    std::string error_;
};

}  // namespace

bool readWinKeySettingsInto(std::string_view content, WinKeySettings& settings, std::string& error) {
    FieldReader read(content);
    read.byte(settings.port);
    for (std::string* field : {&settings.speed, &settings.weight, &settings.leadIn, &settings.tail, &settings.ratio})
        read.text(*field);
    read.optionalByte(settings.pinConfig);
    read.optionalByte(settings.mode);
    if (!read.ok()) error = read.error();
    return read.ok();
}

std::optional<std::string> formatWinKeySettings(const WinKeySettings& s) {
    RecordWriter w;
    w.integer(s.port).endRecord();
    for (const std::string* field : {&s.speed, &s.weight, &s.leadIn, &s.tail, &s.ratio}) w.text(*field).endRecord();
    w.integer(s.pinConfig).endRecord();
    w.integer(s.mode).endRecord();
    if (!w.ok()) return std::nullopt;
    return w.content();
}

bool loadWinKeySettings(const Files& files, const std::string& folder, WinKeySettings& settings, std::string& error) {
    const auto content = files.readAll(pathInFolder(files, folder, kWinKeySettingsFileName), error, 4u << 10);
    return content && readWinKeySettingsInto(*content, settings, error);
}

IoResult writeWinKeySettings(Files& files, const std::string& folder, const WinKeySettings& settings) {
    const auto content = formatWinKeySettings(settings);
    if (!content) return IoResult::failure("A WinKeyer setting holds a double quote or a line break");
    return files.replaceAtomically(joinPath(folder, kWinKeySettingsFileName), *content);
}

}  // namespace topband
