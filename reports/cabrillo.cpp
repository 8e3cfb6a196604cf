/*
 * Writes the Cabrillo log of the contest and keeps the summary sheet's texts between runs.
 * cabrilloFile first checks the station's own call and section. It then writes a version 2 or 3
 * header and the soapbox through LineWriter, and checks every contact before it writes any QSO
 * line, sorted by time, in fixed columns. The result is either a CabrilloError whose text begins
 * with the nothing-written notice, or a CabrilloLog holding the content and a note on contacts
 * outside the contest period. rememberedSummarySheet and rememberSummarySheet read and store the
 * sheet's five texts, and its version, under the keys in kRememberedTexts.
 */
#include "reports/cabrillo.h"

#include <algorithm>

#include <array>
#include <numeric>
#include <span>

#include "core/contact_frequency.h"
#include "core/file_names.h"
#include "core/number_text.h"
#include "core/plain_ascii.h"
#include "core/score.h"
#include "core/contest_period.h"
#include "reports/export_file.h"
#include "reports/report_messages.h"

namespace topband {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kNothingWritten = "No Cabrillo file was written: ";
constexpr const char* kCorrectIt = ".  Correct it with Edit Contact and write again.";

// The sheet's texts kept between runs: the settings-store key and the shared-preferences key.
struct RememberedText {
    const char* settingsKey;
    const char* sharedKey;
    // A pointer to the SummarySheet member each pair of keys stands for, so that the load and
    // store loops treat all five texts alike.
    std::string SummarySheet::*text;
};
constexpr std::array<RememberedText, 5> kRememberedTexts = {{
    {"UserAddressName", "OWN_ADDRESS_NAME", &SummarySheet::name},
    {"UserAddressLine1", "OWN_ADDRESS_Line1", &SummarySheet::addressLine1},
    {"UserAddressLine2", "OWN_ADDRESS_Line2", &SummarySheet::addressLine2},
    {"UserEMail", "OWN_EMAIL", &SummarySheet::email},
    {"UserClubName", "OWN_CLUB_NAME", &SummarySheet::club},
}};
// Stored as "1" for version 3 and "0" for version 2; any other value, or none, reads as version 3.
constexpr const char* kVersion3Key = "CabrilloVersion3";

class LineWriter {
public:
    void line(std::string_view text) { content_.append(text).append(kLineEnd); }
    // A header line: the tag, a blank and the value as the log checker reads it.
    void tag(std::string_view name, std::string_view value) {
        // Only the value passes through plainAscii; every tag name used here is an ASCII literal.
        content_.append(name).append(": ").append(plainAscii(value)).append(kLineEnd);
    }
    // take moves the text out, so it is called once, when the log is complete.
    std::string take() { return std::move(content_); }

private:
    std::string content_;
};

std::string padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    // Zeros are only ever added, never cut: padded(7, 2) gives "07", while padded(12345, 4) stays
    // "12345".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

struct Column {
    std::size_t start;  // 1-based
    std::string_view text;
};

// Each text starts at its column, blanks filling the gap. A text is cut where it would leave
// no blank before the next column, so no two ever run together; the last runs to its end.
std::string fixedColumns(std::span<const Column> columns) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        // Starts must rise from column to column: the cut below leaves the line at least one
        // character short of the next start, so after the first column this count of blanks is
        // never below one.
        line.append(column.start - 1 - line.size(), ' ');
        // Traced: "QSO:" at column 1, followed by "1800" at column 7, may take 5 characters and
        // keeps all 4; then 2 blanks bring "1800" to column 7, giving "QSO:  1800".
        const std::size_t room = i + 1 < columns.size() ? columns[i + 1].start - column.start - 1 : column.text.size();
        line += column.text.substr(0, room);
    }
    return line;
}

// The stored frequency in whole kHz, or the band's "1800" where none is stored or it would not
// fit the five columns of the field.
std::string cabrilloFrequency(const Contact& contact) {
    const auto tenths = frequencyTenths(contact.frequency);
    // The field has five columns, so a missing frequency, or one whose whole-kHz text would need
    // more digits, falls back to the band's own number instead of widening the line.
    if (!tenths || *tenths >= 1'000'000) return "1800";
    return wholeKhzText(*tenths);
}

std::string qsoLine(const Contact& contact, const CivilTime& logged, std::string_view ownCall,
                    std::string_view ownSection) {
    const std::string date = padded(logged.year, 4) + "-" + padded(logged.month, 2) + "-" + padded(logged.day, 2);
    const std::string time = padded(logged.hour, 2) + padded(logged.minute, 2);
    // Blanks at the ends of a hand-edited field would shift it out of its column.
    const auto field = [](std::string_view text) { return std::string(trimBlanks(plainAscii(text))); };
    const std::string call = field(contact.call), sent = field(contact.reportSent);
    const std::string received = field(contact.reportReceived), section = field(contact.section);
    // The frequency stands right-aligned in columns 6 to 10.
    const std::string frequency = cabrilloFrequency(contact);
    // The starts fix each field's room: 13 columns for the own call, 3 for each report, 6 for the
    // own section and 13 for the worked call; the worked section at the end is never cut.
    const std::array<Column, 11> columns = {{{1, "QSO:"},
                                             {11 - frequency.size(), frequency},
                                             {12, "CW"},
                                             {15, date},
                                             {26, time},
                                             {31, ownCall},
                                             {45, sent},
                                             {49, ownSection},
                                             {56, call},
                                             {70, received},
                                             {74, section}}};
    return fixedColumns(columns);
}

// The soapbox's lines that hold anything; one empty line when none does.
std::vector<std::string_view> soapboxLines(std::string_view soapbox) {
    std::vector<std::string_view> lines;
    while (!soapbox.empty()) {
        // A line ends at CR or LF; npos becomes the text's size, so the last line needs no break
        // after it.
        const std::size_t end = std::min(soapbox.find_first_of("\r\n"), soapbox.size());
        // Blankness is judged after plainAscii and trimming, but lines are kept as typed; the tag
        // that writes them converts them.
        if (!trimBlanks(plainAscii(soapbox.substr(0, end))).empty()) lines.push_back(soapbox.substr(0, end));
        soapbox.remove_prefix(end);
        // CR LF is dropped as one break, so such line ends add no empty lines, while a lone CR or
        // LF is dropped by itself: "a\r\n\r\nb" gives "a" and "b".
        if (soapbox.starts_with(kLineEnd))
            soapbox.remove_prefix(kLineEnd.size());
        else if (!soapbox.empty())
            soapbox.remove_prefix(1);
    }
    // One empty line keeps a SOAPBOX tag in the header even when the soapbox holds nothing.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

const char* powerWord(PowerCategory power) {
    switch (power) {
        case PowerCategory::High: return "HIGH";
        case PowerCategory::Qrp: return "QRP";
        // Low, and any value the switch does not name, falls through to LOW.
        case PowerCategory::Low: break;
    }
    return "LOW";
}

void writeVersion2Header(LineWriter& out, const SummarySheet& sheet, std::string_view call, std::string_view section,
                         std::string_view claimedScore, std::string_view operators) {
    out.line("START-OF-LOG: 2.0");
    out.tag("ARRL-SECTION", section);
    out.line("CONTEST: ARRL-160");
    out.tag("CALLSIGN", call);
    out.tag("CATEGORY",
            sheet.multiOperator ? std::string("MULTI-ONE") : std::string("SINGLE-OP 160M ") + powerWord(sheet.power));
    out.tag("CLAIMED-SCORE", claimedScore);
    out.tag("OPERATORS", operators);
    out.tag("CLUB", sheet.club);
    out.tag("NAME", sheet.name);
    out.tag("ADDRESS", sheet.addressLine1);
    out.tag("ADDRESS", sheet.addressLine2);
    // Version 2 has no e-mail tag, so the e-mail address is written as a third ADDRESS line.
    out.tag("ADDRESS", "(e-mail) " + sheet.email);
}

void writeVersion3Header(LineWriter& out, const SummarySheet& sheet, std::string_view call, std::string_view section,
                         std::string_view claimedScore, std::string_view operators) {
    out.line("START-OF-LOG: 3.0");
    out.tag("LOCATION", section);
    out.tag("CALLSIGN", call);
    out.line("CONTEST: ARRL-160");
    out.line(sheet.multiOperator ? "CATEGORY-OPERATOR: MULTI-OP" : "CATEGORY-OPERATOR: SINGLE-OP");
    out.line(sheet.assisted ? "CATEGORY-ASSISTED: ASSISTED" : "CATEGORY-ASSISTED: NON-ASSISTED");
    out.line("CATEGORY-BAND: 160M");
    out.line("CATEGORY-MODE: CW");
    out.tag("CATEGORY-POWER", powerWord(sheet.power));
    // CATEGORY-TRANSMITTER is written only for multi-operator logs.
    if (sheet.multiOperator) out.line("CATEGORY-TRANSMITTER: ONE");
    out.tag("CLAIMED-SCORE", claimedScore);
    out.tag("CLUB", sheet.club);
    out.tag("CREATED-BY", std::string("Topband ") + TOPBAND_VERSION);
    out.tag("NAME", sheet.name);
    out.tag("EMAIL", sheet.email);
    out.tag("ADDRESS", sheet.addressLine1);
    out.tag("ADDRESS", sheet.addressLine2);
    out.tag("OPERATORS", operators);
}

// At most `count` characters of UTF-8 text.
std::string firstCharacters(std::string_view utf8, int count) {
    std::size_t end = 0;
    for (int characters = 0; end < utf8.size(); ++end) {
        // Continuation bytes (10xxxxxx) are skipped, and the loop stops at the lead byte of the
        // first character past `count`: "né!" with a count of 2 stops at "!" and keeps "né", so no
        // character is ever split.
        const bool startsCharacter = (static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == count) break;
    }
    return std::string(utf8.substr(0, end));
}

// The text with sheetCharacter applied; the bytes of characters outside ASCII are never
// ASCII, so the rule can go byte by byte.
std::string sheetText(std::string_view utf8) {
    std::string kept;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // The bytes of characters outside ASCII are kept as they are; each ASCII byte goes through
        // sheetCharacter, which may drop it or turn it into a blank: "A<b>\tc" gives "Ab c".
        if (byte >= 0x80)
            kept += c;
        else if (const char16_t keep = sheetCharacter(byte))
            kept += static_cast<char>(keep);
    }
    return kept;
}

}  // namespace

char16_t sheetCharacter(char16_t c) {
    // Line breaks and tabs become blanks so that a text stays on its one header line; 0 tells the
    // caller to drop the character, as for other control characters, DEL and the angle brackets.
    if (c == u'\r' || c == u'\n' || c == u'\t') return u' ';
    if (c < u' ' || c == 0x7F || c == u'<' || c == u'>') return 0;
    return c;
}

CabrilloFile cabrilloFile(const SummarySheet& sheet, const OwnStation& station, const SectionTable& sections,
                          const std::vector<Contact>& records, std::string_view claimedScore) {
    const std::string call = plainAscii(trimBlanks(station.call));
    // An own call that is blank once trimmed and converted is reported as missing.
    if (call.empty())
        return CabrilloError{std::string(kNothingWritten) + "the station's own call is missing.  Enter it in Setup."};
    const std::string_view typedSection = trimBlanks(station.section);
    const int sectionIndex = sections.find(typedSection);
    // find gives 0 for a section it does not know, and the message tells a missing section apart
    // from an unknown one.
    if (sectionIndex == 0) {
        return CabrilloError{std::string(kNothingWritten) +
                             (typedSection.empty() ? std::string("the station's own section is missing.")
                                                   : "the station's own section \"" + std::string(typedSection) +
                                                         "\" is not an ARRL/RAC section.") +
                             "  Enter it in Setup."};
    }
    // The header and every QSO line use the table's abbreviation rather than the text as typed.
    const std::string& section = sections.SectionAbbr(sectionIndex);
    // Operators that are blank after conversion default to the own call; otherwise the typed text
    // is passed on and the tag converts it.
    const std::string operators = trimBlanks(plainAscii(sheet.operators)).empty() ? call : sheet.operators;

    LineWriter out;
    if (sheet.version == CabrilloVersion::V2)
        writeVersion2Header(out, sheet, call, section, claimedScore, operators);
    else
        writeVersion3Header(out, sheet, call, section, claimedScore, operators);
    for (const std::string_view line : soapboxLines(sheet.soapbox)) {
        // A tab in the soapbox parts words; in a one-line field it could only be a slip.
        std::string words(line);
        std::ranges::replace(words, '\t', ' ');
        out.tag("SOAPBOX", words);
    }

    // Every contact is checked and its time kept before any QSO line is written, so the first bad
    // record, counted from 1, stops the log with no partial content.
    std::vector<CivilTime> times;
    times.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Contact& contact = records[i];
        const std::string record = "record " + std::to_string(i + 1);
        const auto logged = readContactTime(contact.date, contact.time);
        if (!logged) {
            return CabrilloError{std::string(kNothingWritten) + record + " has a date or time that cannot be read (\"" +
                                 shownField(contact.date) + "\", \"" + shownField(contact.time) + "\")" + kCorrectIt};
        }
        if (const auto unreadable = unreadableField(contact))
            return CabrilloError{std::string(kNothingWritten) + "in " + record + " " + *unreadable + kCorrectIt};
        times.push_back(*logged);
    }
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort orders the indices by time in seconds and keeps log order among contacts
    // logged at the same time.
    std::ranges::stable_sort(order, {}, [&times](std::size_t i) { return secondsOf(times[i]); });
    for (const std::size_t i : order) out.line(qsoLine(records[i], times[i], call, section));
    out.line("END-OF-LOG:");
    return CabrilloLog{out.take(), outsideContestPeriodNote(outsideContestPeriod(times))};
}

CabrilloFile cabrilloFile(const SummarySheet& sheet, const OwnStation& station, const Logbook& logbook) {
    const auto claimedScore = claimedScoreText(logbook);
    // A score too large for claimedScoreText stops the log before any other check is made.
    if (!claimedScore) return CabrilloError{std::string(kNothingWritten) + "the score is too large to claim."};
    return cabrilloFile(sheet, station, logbook.sections, logbook.log.records(), *claimedScore);
}

std::string proposedCabrilloPath(const std::string& dataFolder, std::string_view ownCall) {
    // The file is named after the trimmed own call as CallForFileName makes it, with the .log
    // ending, in the data folder.
    return joinPath(dataFolder, CallForFileName(trimBlanks(ownCall)) + ".log");
}

std::string cabrilloWrittenText(const std::string& path, const std::string& periodNote) {
    const std::string paragraphBreak = std::string(kLineEnd) + std::string(kLineEnd);
    std::string text = fileWrittenText(path) + paragraphBreak;
    // The period note appears only when it is set, as its own paragraph between the path and the
    // submission advice.
    if (!periodNote.empty()) text += periodNote + paragraphBreak;
    return text + kCabrilloSubmissionAdvice;
}

SummarySheet rememberedSummarySheet(const SettingsStore& settings) {
    SummarySheet sheet;
    for (const RememberedText& remembered : kRememberedTexts)
        sheet.*remembered.text = firstCharacters(settings.value(remembered.settingsKey), kMaxSheetTextLength);
    sheet.version = settings.value(kVersion3Key, "1") == "0" ? CabrilloVersion::V2 : CabrilloVersion::V3;
    return sheet;
}

IoResult rememberSummarySheet(const SummarySheet& sheet, SettingsStore& settings, SharedPreferencesFile& shared,
                              Files& files) {
    IoResult saved;
    for (const RememberedText& remembered : kRememberedTexts) {
        // Each text is cleaned with sheetText and trimmed before it is stored, so both stores hold
        // the same one-line text without angle brackets.
        const std::string kept(trimBlanks(sheetText(sheet.*remembered.text)));
        settings.setValue(remembered.settingsKey, kept);
        // Only the entry at the end of the list passes true as `last` to SetSharedPreference.
        const bool last = &remembered == &kRememberedTexts.back();
        saved = SetSharedPreference(shared, files, remembered.sharedKey, kept, last);
    }
    // The version goes to the settings store only, not to the shared preferences file.
    settings.setValue(kVersion3Key, sheet.version == CabrilloVersion::V3 ? "1" : "0");
    return saved;
}

}  // namespace topband
