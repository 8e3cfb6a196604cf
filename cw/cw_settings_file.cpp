#include "cw/cw_settings_file.h"

#include "core/file_names.h"
#include "core/letter_case.h"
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
        if (!fitsQuotedField(*value))
            return fail("line " + std::to_string(reader_.line()) + ": the field holds a double quote");
        if (value->size() > kCwFieldMaxLength)
            return fail("line " + std::to_string(reader_.line()) + ": the field is longer than " +
                        std::to_string(kCwFieldMaxLength) + " characters");
        into = std::move(*value);
    }
    void interface(std::uint8_t& into) {
        if (!ok()) return;
        const auto value = reader_.integer(0, 5);
        if (!value) return fail(reader_.error());
        if (!isKnownCwInterface(*value))
            return fail(
                "line " + std::to_string(reader_.line()) + ": " + std::to_string(*value) + " is no keying interface");
        into = static_cast<std::uint8_t>(*value);
    }
    void flag(bool& into) {
        if (!ok()) return;
        const auto value = reader_.integer(0, 1);
        if (!value) return fail(reader_.error());
        into = *value == 1;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void fail(std::string why) { error_ = why.empty() ? "the file could not be read" : std::move(why); }

    RecordReader reader_;
    std::string error_;
};

}  // namespace

bool readCwSettingsInto(std::string_view content, CwSettings& settings, std::string& error) {
    FieldReader read(content);
    for (std::size_t i = 0; i < 9; ++i) read.text(settings.messages[i]);
    if (read.ok() && settings.messages[8].empty()) settings.messages[8] = kEmptyF9Message;
    read.text(settings.port);
    read.text(settings.speed);
    read.text(settings.messages[9]);
    read.text(settings.messages[10]);
    read.text(settings.wordSpace);
    read.interface(settings.interface);
    read.text(settings.parallelAddress);
    read.flag(settings.displayText);
    read.text(settings.repeatPause);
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
    w.integer(s.displayText ? 1 : 0).endRecord();
    w.text(s.repeatPause).endRecord();
    if (!w.ok()) return std::nullopt;
    return w.content();
}

bool loadCwSettings(const Files& files, const std::string& folder, CwSettings& settings, std::string& error) {
    const auto content = files.readAll(pathInFolder(files, folder, kCwSettingsFileName), error, 64u << 10);
    return content && readCwSettingsInto(*content, settings, error);
}

IoResult writeCwSettings(Files& files, const std::string& folder, const CwSettings& settings) {
    const auto content = formatCwSettings(settings);
    if (!content) return IoResult::failure("A CW setting holds a double quote or a line break");
    return replaceFileKeepingOneCase(files, folder, kCwSettingsFileName, *content);
}

}  // namespace topband
