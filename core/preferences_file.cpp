/*
 * Reads and writes the preferences file, which holds one value per line in the order of the
 * Preferences fields. SettingsReader fills an existing Preferences, and RecordWriter writes the
 * values back in the same order, so the two sequences must change together. parsePreferences
 * starts from the defaults, and writePreferences replaces the file atomically.
 */
#include "core/preferences_file.h"

#include <limits>

#include "core/number_text.h"
#include "core/record_file.h"
#include "core/settings_reader.h"

namespace topband {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kLargestFloat = std::numeric_limits<float>::max();

}  // namespace

bool readPreferencesInto(std::string_view content, Preferences& prefs, std::string& error) {
    // Each value goes into `prefs` as soon as it is read, and stands alone on its line.
    SettingsReader read(content, SettingsReader::Layout::OneValuePerLine);
    const auto text = [&](std::string& into) { read.text(into, kPreferenceMaxLength); };
    text(prefs.OwnCall);
    text(prefs.OwnSection);
    // An offset beyond every time zone's would stamp contacts with dates far from the contest; a
    // number beyond a float could never be written back.
    const std::string largestOffset = formatNumber(kLargestUtcOffset);
    // The bound applies on both sides of zero, as the message states, so an offset of 15 hours is
    // refused.
    read.real(prefs.UtcOffset, kLargestUtcOffset,
              "the UTC offset is not from -" + largestOffset + " to " + largestOffset + " hours");
    text(prefs.OwnCountry);
    read.real(prefs.OwnLongitude, kLargestFloat, "the number is too large");
    read.real(prefs.OwnLatitude, kLargestFloat, "the number is too large");
    // Each whole number is bounded by the type of its field: 0 to 255 for the one-byte fields and
    // the int32 range for the colours. No value can wrap when it is stored.
    read.whole(prefs.FormSizePercent, 0, 255);
    read.whole(prefs.WorkedColor, kInt32Min, kInt32Max);
    read.whole(prefs.UnworkedColor, kInt32Min, kInt32Max);
    read.whole(prefs.VoiceNavLevel, 0, 255);
    read.whole(prefs.TaskbarSetting, 0, 255);
    // Only the error is passed out. Values read before the failure stay in `prefs`.
    if (!read.ok()) error = read.error();
    return read.ok();
}

std::optional<Preferences> parsePreferences(std::string_view content, std::string& error) {
    Preferences p;
    // Because parsing goes into a fresh Preferences, a failure throws away the partly read values
    // instead of handing them to the caller.
    if (!readPreferencesInto(content, p, error)) return std::nullopt;
    return p;
}

std::optional<std::string> formatPreferences(const Preferences& p) {
    RecordWriter w;
    w.text(p.OwnCall).endRecord();
    w.text(p.OwnSection).endRecord();
    w.number(p.UtcOffset).endRecord();
    w.text(p.OwnCountry).endRecord();
    w.number(p.OwnLongitude).endRecord();
    w.number(p.OwnLatitude).endRecord();
    w.integer(p.FormSizePercent).endRecord();
    w.integer(p.WorkedColor).endRecord();
    w.integer(p.UnworkedColor).endRecord();
    w.integer(p.VoiceNavLevel).endRecord();
    w.integer(p.TaskbarSetting).endRecord();
    // writePreferences reports this failure as a preference that holds a double quote or a line
    // break.
    if (!w.ok()) return std::nullopt;
    return w.content();
}

IoResult writePreferences(Files& files, const std::string& path, const Preferences& prefs) {
    const auto content = formatPreferences(prefs);
    if (!content) return IoResult::failure("A preference holds a double quote or a line break");
    return files.replaceAtomically(path, *content);
}

// Every field keeps its default except the UTC offset, which the caller supplies from the system.
Preferences neutralPreferences(float systemUtcOffset) {
    Preferences p;
    p.UtcOffset = systemUtcOffset;
    return p;
}

}  // namespace topband
