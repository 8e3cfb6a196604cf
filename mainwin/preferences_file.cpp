/*
 * Reads and writes the preferences file as eleven records in one fixed order. readPreferencesInto
 * walks a RecordReader through them with three small readers, for text, real numbers and integers.
 * Each reader does nothing once any read has failed, and the first failure leaves a reason.
 * formatPreferences writes the same order back through a RecordWriter, so the two sequences must
 * change together. writePreferences hands the content to Files whole, and neutralPreferences
 * builds defaults that differ only in the UTC offset.
 */
#include "mainwin/preferences_file.h"

#include <cmath>
#include <limits>

#include "core/number_text.h"
#include "core/record_file.h"
#include "mainwin/utc_offset.h"

namespace topband {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kLargestFloat = std::numeric_limits<float>::max();

}  // namespace

bool readPreferencesInto(std::string_view content, Preferences& prefs, std::string& error) {
    RecordReader reader(withoutByteOrderMark(content));
    // Each value goes into `prefs` as soon as it is read; after the first failure nothing more is read.
    bool ok = true;
    // Holds only reasons found here; when it stays empty at the end, the reader's own error is
    // reported instead.
    std::string why;
    const auto text = [&](std::string& into) {
        if (!ok) return;
        auto v = reader.text();
        if (!v) {
            ok = false;
        } else if (!fitsQuotedField(*v)) {  // a bare value with a quote could never be written back
            ok = false;
            why = "line " + std::to_string(reader.line()) + ": the value holds a double quote";
        } else {
            into = std::move(*v);
        }
    };
    // A number beyond `largest` is refused: one beyond a float could never be written back, and an
    // offset beyond every time zone's would stamp contacts with dates far from the contest.
    const auto real = [&](float& into, double largest, const std::string& beyond) {
        if (!ok) return;
        auto v = reader.number();
        if (!v) {
            ok = false;
        } else if (std::fabs(*v) > largest) {
            ok = false;
            why = "line " + std::to_string(reader.line()) + ": " + beyond;
        } else {
            into = static_cast<float>(*v);
        }
    };
    // The range is checked by the reader before the cast, so the bounds given must fit the field's
    // type or the cast would change the value.
    const auto whole = [&](auto& into, std::int64_t low, std::int64_t high) {
        if (!ok) return;
        auto v = reader.integer(low, high);
        if (v)
            into = static_cast<std::remove_reference_t<decltype(into)>>(*v);
        else
            ok = false;
    };
    text(prefs.OwnCall);
    text(prefs.OwnSection);
    // The refusal text is built from the same bound the check uses, so the message and the check
    // cannot disagree.
    const std::string largestOffset = formatNumber(kLargestUtcOffset);
    real(prefs.UtcOffset, kLargestUtcOffset,
         "the UTC offset is not from -" + largestOffset + " to " + largestOffset + " hours");
    text(prefs.OwnCountry);
    real(prefs.OwnLongitude, kLargestFloat, "the number is too large");
    real(prefs.OwnLatitude, kLargestFloat, "the number is too large");
    // A missing or bad record stops the rest, and fields not yet reached keep whatever prefs held
    // before, since each is assigned only on success.
    whole(prefs.FormSizePercent, 0, 255);
    whole(prefs.WorkedColor, kInt32Min, kInt32Max);
    whole(prefs.UnworkedColor, kInt32Min, kInt32Max);
    whole(prefs.VoiceNavLevel, 0, 255);
    whole(prefs.TaskbarSetting, 0, 255);
    // A reason found here (a double quote, a number out of range) wins over the reader's error.
    if (!ok) error = why.empty() ? reader.error() : why;
    return ok;
}

// Parses into a default Preferences of its own, so the caller never sees a partly filled result.
std::optional<Preferences> parsePreferences(std::string_view content, std::string& error) {
    Preferences p;
    if (!readPreferencesInto(content, p, error)) return std::nullopt;
    return p;
}

std::optional<std::string> formatPreferences(const Preferences& p) {
    RecordWriter w;
    // Must match the order readPreferencesInto reads, one value to a record.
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
    // A writer that is not ok gives no content at all, so nothing partial reaches
    // writePreferences.
    if (!w.ok()) return std::nullopt;
    return w.content();
}

IoResult writePreferences(Files& files, const std::string& path, const Preferences& prefs) {
    const auto content = formatPreferences(prefs);
    if (!content) return IoResult::failure("A preference holds a double quote or a line break");
    return files.replaceAtomically(path, *content);
}

// Every field but the UTC offset keeps Preferences' own defaults.
Preferences neutralPreferences(float systemUtcOffset) {
    Preferences p;
    p.UtcOffset = systemUtcOffset;
    return p;
}

}  // namespace topband
