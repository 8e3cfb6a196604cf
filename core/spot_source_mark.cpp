/*
 * Writes and reads a one-record mark file in the working folder that holds the first spot-source
 * opening within a contest period. noteSpotSourceOpened writes only when now lies in this year's
 * contest period and the mark does not already hold an opening in that period.
 * spotSourceOpenedForLog reads the mark back and keeps it only when it falls in the period the
 * log's contact times belong to. readMark turns a missing, unreadable or malformed file into
 * nothing, so such a mark counts as absent and is overwritten at the next opening in the period.
 */
#include "core/spot_source_mark.h"

#include <vector>

#include "core/contest_period.h"
#include "core/file_names.h"
#include "core/record_file.h"
#include "core/score.h"

namespace topband {
namespace {

constexpr std::size_t kMaxSourceNameLength = 64;
// The mark is one short record: anything longer is not one.
constexpr std::uintmax_t kMaxMarkBytes = 1024;

std::string writableSourceName(std::string_view source) {
    std::string name;
    for (const char c : source) {
        // The limit counts kept characters, so skipped control characters do not use up any of the
        // 64.
        if (name.size() == kMaxSourceNameLength) break;
        // Only the characters from space to tilde are kept; control characters and bytes outside
        // that range are dropped.
        if (c < ' ' || c > '~') continue;
        // A double quote would end the quoted field early, so "Tel"net" is written as "Tel'net".
        name += c == '"' ? '\'' : c;
    }
    return name;
}

std::optional<SpotSourceOpened> readMark(const Files& files, const std::string& workingFolder) {
    const std::string path = pathInFolder(files, workingFolder, kSpotSourceMarkFileName);
    if (!files.exists(path)) return std::nullopt;
    std::string error;
    const auto content = files.readAll(path, error, kMaxMarkBytes);
    // Any read failure gives nothing rather than an error, the same as having no mark.
    if (!content) return std::nullopt;
    RecordReader reader(withoutByteOrderMark(*content));
    const auto year = reader.integer(1900, 9999), month = reader.integer(1, 12), day = reader.integer(1, 31);
    const auto hour = reader.integer(0, 23), minute = reader.integer(0, 59), second = reader.integer(0, 59);
    const auto source = reader.text();
    // Each of the seven fields must read within its range; one bad field makes the whole mark
    // count as absent.
    if (!year || !month || !day || !hour || !minute || !second || !source) return std::nullopt;
    const CivilTime utc{static_cast<int>(*year), static_cast<int>(*month),  static_cast<int>(*day),
                        static_cast<int>(*hour), static_cast<int>(*minute), static_cast<int>(*second)};
    // The name read back is passed through the same filter, so even a hand-edited mark yields at
    // most 64 printable characters.
    return SpotSourceOpened{utc, writableSourceName(*source)};
}

// The contest period the log's contacts fall in, most of them; this year's for a log without any.
ContestPeriod periodOfLog(const ContactLog& log, const CivilTime& utcNow) {
    std::vector<CivilTime> times;
    for (const Contact& contact : log.records())
        if (const auto logged = readContactTime(contact.date, contact.time)) times.push_back(*logged);
    return times.empty() ? contestPeriod(utcNow.year) : outsideContestPeriod(times).period;
}

}  // namespace

IoResult noteSpotSourceOpened(Files& files, const std::string& workingFolder, std::string_view source,
                              const CivilTime& utcNow) {
    const ContestPeriod period = contestPeriod(utcNow.year);
    // Outside the period nothing is written, and the result reports success.
    if (!inContestPeriod(utcNow, period)) return {};
    // A mark from an earlier year's period does not count here, so the opening in 2026's period
    // replaces a mark from 2025's.
    if (const auto earlier = readMark(files, workingFolder); earlier && inContestPeriod(earlier->utc, period))
        return {};
    RecordWriter record;
    record.integer(utcNow.year).integer(utcNow.month).integer(utcNow.day);
    record.integer(utcNow.hour).integer(utcNow.minute).integer(utcNow.second);
    record.text(writableSourceName(source)).endRecord();
    return replaceFileKeepingOneCase(files, workingFolder, kSpotSourceMarkFileName, record.content());
}

std::optional<SpotSourceOpened> spotSourceOpenedForLog(const Files& files, const std::string& workingFolder,
                                                       const ContactLog& log, const CivilTime& utcNow) {
    const auto opened = readMark(files, workingFolder);
    // It is checked against the log's period, not now's, so a log from last winter's contest sent
    // today still matches the mark written during that contest.
    if (!opened || !inContestPeriod(opened->utc, periodOfLog(log, utcNow))) return std::nullopt;
    return opened;
}

std::string spotSourceOpenedNote(const SpotSourceOpened& opened) {
    // An empty name, such as one made only of control characters, gives the text without
    // parentheses.
    const std::string source = opened.source.empty() ? "A spot source" : "A spot source (" + opened.source + ")";
    return source + " was opened at " + minuteText(opened.utc) +
           ", during the contest period. The rules allow spots only to assisted and multi-operator entries: this "
           "log belongs in the ASSISTED category unless it is a multi-operator entry.";
}

}  // namespace topband
