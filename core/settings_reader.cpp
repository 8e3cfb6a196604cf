/*
 * Each reading method takes the next value from the RecordReader, checks the layout, then applies
 * its own limits, and only then stores into the caller's variable, so a refused value leaves that
 * variable as it was. Once error_ is set, every later call returns at once without reading. The
 * reader's own errors pass through fail unchanged, while this class's refusals go through refuse,
 * which puts "line N: " in front.
 */
#include "core/settings_reader.h"

#include <cmath>

namespace topband {

// The most of a refused text that its message quotes.
constexpr std::size_t kQuotedLength = 40;

SettingsReader::SettingsReader(std::string_view content, Layout layout)
    : reader_(withoutByteOrderMark(content)), layout_(layout) {}

bool SettingsReader::valueAloneOnLine() {
    // With records any position is fine; one value per line needs the line to end right after the
    // value, so "-71,25" read as -71 is refused because ",25" follows.
    if (layout_ != Layout::OneValuePerLine || reader_.lineEnded()) return true;
    refuse("the line holds more than one value (a comma is no decimal point here)");
    return false;
}

// An empty reason still leaves a message: ok() means error_ is empty, so without it the failure
// would go unnoticed and reading would go on.
void SettingsReader::fail(std::string why) { error_ = why.empty() ? "the file could not be read" : std::move(why); }

void SettingsReader::refuse(const std::string& why) { fail(lineText() + why); }

void SettingsReader::text(std::string& into, std::size_t maxLength,
                          const std::function<bool(std::string_view)>& valid) {
    if (!ok()) return;
    auto value = reader_.text();
    if (!value) return fail(reader_.error());
    if (!valueAloneOnLine()) return;
    // A bare value with a quote could never be written back.
    if (!fitsQuotedField(*value)) return refuse("the value holds a double quote");
    if (value->size() > maxLength)
        return refuse("the value is longer than " + std::to_string(maxLength) + " characters");
    if (valid && !valid(*value))
        return refuse("\"" + value->substr(0, kQuotedLength) + "\" is not a setting of this line");
    into = std::move(*value);
}

std::optional<std::int64_t> SettingsReader::readWhole(std::int64_t low, std::int64_t high) {
    if (!ok()) return std::nullopt;
    const auto value = reader_.integer(low, high);
    if (!value) {
        fail(reader_.error());
        return std::nullopt;
    }
    if (!valueAloneOnLine()) return std::nullopt;
    return value;
}

void SettingsReader::flag(bool& into) {
    // The reader refuses anything outside 0 to 1, so only 1 gives true and 0 gives false.
    if (const auto value = readWhole(0, 1)) into = *value == 1;
}

void SettingsReader::truth(bool& into) {
    if (!ok()) return;
    const auto value = reader_.truth();
    if (!value) return fail(reader_.error());
    if (!valueAloneOnLine()) return;
    into = *value;
}

void SettingsReader::real(float& into, double largest, const std::string& beyond) {
    if (!ok()) return;
    const auto value = reader_.number();
    if (!value) return fail(reader_.error());
    if (!valueAloneOnLine()) return;
    // The limit holds on both sides of zero: with largest 90, both 91 and -91 are refused with the
    // caller's reason.
    if (std::fabs(*value) > largest) return refuse(beyond);
    // It is narrowed to float only after the range check.
    into = static_cast<float>(*value);
}

}  // namespace topband
