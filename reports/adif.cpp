/*
 * Builds the ADIF export of the contest log and runs its menu item. exportAdif asks the operator
 * for a power and a comment, loads the DXCC table and hands both to makeAdifFile. makeAdifFile
 * writes a header, then one record per contact through record and the AdifRecord builder. The
 * first record that cannot be read ends the build with its error and no content. A power that is
 * no number of watts only adds a note, shown after the file is written, and powerInWatts turns the
 * typed power into one plain number of watts used in every record.
 */
#include "reports/adif.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/contact_frequency.h"
#include "core/letter_case.h"
#include "core/number_text.h"
#include "core/plain_ascii.h"
#include "core/score.h"
#include "reports/adif_state.h"
#include "reports/export_file.h"
#include "reports/report_messages.h"

namespace topband {
namespace {

constexpr const char* kPowerTitle = "Please enter your transmitter output power.";
constexpr const char* kPowerPrompt =
    "Please enter the power value that you would like to record.  This is an optional value that will be "
    "included in each QSO record and displayed in Corvane's power output column.";
constexpr const char* kCommentTitle = "Please enter a comment.";
constexpr const char* kCommentPrompt =
    "Please enter a comment that you would like to appear on each QSO record.  This is an optional description "
    "that will be displayed in Corvane's Comments column.";
constexpr const char* kSaveTitle = "Export ADIF";

constexpr std::size_t kHeaderTitleLength = 52;
// Far above any amateur station; a larger number is a typing slip.
constexpr double kMaxWatts = 1e6;

// One unit the typed power may end in and its size in watts; the empty name lets a bare number
// count as watts.
struct PowerUnit {
    std::string_view name;
    double watts;
};
constexpr PowerUnit kPowerUnits[] = {
    {"", 1}, {"W", 1}, {"watt", 1}, {"watts", 1}, {"kW", 1000}, {"mW", 0.001},
};

std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Text from the log or the operator as ADIF takes it: ASCII 32-126, no blanks at the end.
std::string adifText(std::string_view text) { return std::string(withoutTrailingBlanks(plainAscii(text))); }

// The stored frequency in MHz; empty, and so left out, where none is stored.
std::string adifFrequency(const Contact& contact) {
    const auto tenths = frequencyTenths(contact.frequency);
    return tenths ? megahertzText(*tenths) : std::string();
}

// Fields of one record: "<tag:length>data", or "<tag:length:type>data", each followed by a
// blank or, where the layout breaks the line, by CR LF. An empty field is left out.
class AdifRecord {
public:
    // The length in the tag is the data's size in bytes: "160M" gives "<Band:4>160M ", and a type
    // adds one more part, as in "<Qso_Date:8:d>" followed by eight digits.
    AdifRecord& field(std::string_view tag, std::string_view data, std::string_view type = {}) {
        return put(tag, data, type, " ");
    }
    AdifRecord& fieldEndingLine(std::string_view tag, std::string_view data) { return put(tag, data, {}, "\r\n"); }
    // end moves the collected text out, so it must be the last call made on a record; the blank
    // line after <eor> parts one record from the next.
    std::string end() { return std::move(text_) + "<eor>\r\n\r\n"; }

private:
    AdifRecord& put(std::string_view tag, std::string_view data, std::string_view type, std::string_view after) {
        // Leaving out empty data is how the optional power, comment, frequency, DXCC number and
        // state drop out of a record.
        if (data.empty()) return *this;
        text_ += '<';
        text_ += tag;
        text_ += ':';
        text_ += std::to_string(data.size());
        if (!type.empty()) {
            text_ += ':';
            text_ += type;
        }
        text_ += '>';
        text_ += data;
        text_ += after;
        return *this;
    }

    std::string text_;
};

// The value in decimal with zeros in front up to `width` digits.
std::string zeroPadded(int value, int width) {
    char text[16];
    // %0*d takes the width from the argument list: zeroPadded(7, 2) gives "07", and a value with
    // more digits than `width` is not cut.
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string header(const std::string& title, const CivilTime& now) {
    // The title is cut to 52 characters after conversion to plain ASCII, and only then stripped of
    // '<' and trimmed, so it is never longer than 52 characters.
    std::string shownTitle = plainAscii(title).substr(0, kHeaderTitleLength);
    std::erase(shownTitle, '<');  // a reader would take it for the start of a field
    char exported[80];
    std::snprintf(exported, sizeof exported, "%04d/%02d/%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return "ADIF Export from " + std::string(trimBlanks(shownTitle)) +
           "\r\n"
           "Author: KELVO Software, the makers of Topband\r\n"
           "Web and e-mail: see README.md, which comes with Topband\r\n"
           "Log exported on: " +
           exported + "\r\n\r\n<EOH>\r\n\r\n";
}

struct RecordAnswers {
    std::string power;    // watts, or empty
    std::string comment;  // plain ASCII, or empty
};

std::optional<std::string> record(const Contact& contact, int recordNumber, const RecordAnswers& answers,
                                  const DxccTable& dxccTable, std::string& error) {
    // The date and time are read after trimming, so blanks around hand-edited fields do not fail a
    // record.
    const auto when = readContactTime(trimBlanks(contact.date), trimBlanks(contact.time));
    const std::string named = "Record " + std::to_string(recordNumber);
    // The error names the record by its 1-based number and its call so the operator can find it;
    // the caller stops at the first such record.
    if (!when) {
        error = named + " (" + shownField(contact.call) + "): the date \"" + shownField(contact.date) +
                "\" or the time \"" + shownField(contact.time) + "\" cannot be read.";
        return std::nullopt;
    }
    if (const auto unreadable = unreadableField(contact)) {
        error = named + ": " + *unreadable + ".";
        return std::nullopt;
    }
    // A number of 0 or less leaves the DXCC field out, and the same number decides whether
    // adifState writes a state.
    const int dxcc = dxccTable.numberOf(contact.country);
    AdifRecord adif;
    // The fields stay in this order, with line breaks after Mode and Comment, so each record spans
    // two lines; the power and comment are the same in every record.
    adif.field("Call", adifText(contact.call))
        .field("Qso_Date", zeroPadded(when->year, 4) + zeroPadded(when->month, 2) + zeroPadded(when->day, 2), "d")
        .field("Band", "160M")
        .field("Freq", adifFrequency(contact))
        .fieldEndingLine("Mode", "CW")
        .field("Tx_Pwr", answers.power)
        .field("Time_On", zeroPadded(when->hour, 2) + zeroPadded(when->minute, 2))
        .field("DXCC", dxcc > 0 ? std::to_string(dxcc) : std::string())
        .field("State", adifState(contact.section, contact.country, dxcc))
        .field("RST_Sent", adifText(contact.reportSent))
        .field("RST_Rcvd", adifText(contact.reportReceived))
        .fieldEndingLine("Comment", answers.comment);
    return adif.end();
}

}  // namespace

std::optional<std::string> powerInWatts(std::string_view text) {
    // The number is the leading run of digits and dots, and whatever follows it, trimmed, is the
    // unit: "1.5 kW" splits into "1.5" and "kW", and "100W" into "100" and "W".
    text = trimBlanks(text);
    const std::size_t numberEnd = std::min(text.find_first_not_of("0123456789."), text.size());
    const auto number = parseNumber(text.substr(0, numberEnd));
    if (!number || std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(numberEnd), '.') > 1)
        return std::nullopt;
    const std::string_view unit = trimBlanks(text.substr(numberEnd));
    for (const PowerUnit& u : kPowerUnits) {
        // Units compare without regard to case, and the first entry that matches decides.
        if (!equalsIgnoringCase(unit, u.name)) continue;
        // To the milliwatt, so that 1.1 kW is 1100 and not 1100.0000000000002.
        const double watts = std::round(*number * u.watts * 1000) / 1000;
        // A value that rounds to zero, such as 0.0004 W, or one above a megawatt is refused just
        // like an unreadable one.
        if (watts <= 0 || watts > kMaxWatts) return std::nullopt;
        return formatNumber(watts);
    }
    return std::nullopt;
}

AdifFile makeAdifFile(const AdifAnswers& answers, const DxccTable& dxcc, const ContactLog& log,
                      const std::string& title, const CivilTime& localNow) {
    AdifFile file;
    RecordAnswers shared;
    // The length limit is checked on the converted text, so it counts the characters that actually
    // go into the file.
    shared.comment = adifText(answers.comment);
    if (shared.comment.size() > MaxAdifCommentLength) {
        file.error = "The comment has " + std::to_string(shared.comment.size()) + " characters; at most " +
                     std::to_string(MaxAdifCommentLength) + " go into each record.";
        return file;
    }
    // A blank power leaves the field out without a word; only non-blank text that powerInWatts
    // refuses gets a note, and the export still goes on without a power.
    if (!trimBlanks(answers.power).empty()) {
        const auto watts = powerInWatts(answers.power);
        if (watts)
            shared.power = *watts;
        else
            file.powerNote = "The power \"" + answers.power +
                             "\" is no number of watts (such as 100 or 100W), so no record carries a power.";
    }
    std::string content = header(title, localNow);
    // Contacts are numbered from 1, as log.record takes them and as the error messages show them.
    for (int number = 1; number <= log.ContactCount(); ++number) {
        const auto text = record(log.record(number), number, shared, dxcc, file.error);
        // On a failed record the result carries only the error: the content stays empty and any
        // power note is dropped.
        if (!text) return {{}, std::move(file.error), {}};
        content += *text;
    }
    file.content = std::move(content);
    return file;
}

void exportAdif(const ContactLog& log, const Folders& folders, Services& services, const std::string& title) {
    Ui& ui = services.ui;
    const auto fail = [&](const std::string& why) {
        ui.beep();
        ui.messageBox(kUnableToWriteTitle, why, MessageButtons::Ok, MessageIcon::Critical);
    };
    AdifAnswers answers;
    // A cancelled question gives an empty answer, which leaves that field out of every record.
    answers.power = ui.inputBox(kPowerTitle, kPowerPrompt, "100").value_or("");
    answers.comment = ui.inputBox(kCommentTitle, kCommentPrompt, "ARRL 160 Meter Contest").value_or("");
    std::string error;
    // The table and the whole file are built before the save dialog opens, so a failure is
    // reported before the operator picks a place, and nothing is written.
    const auto dxcc = loadDxccTable(services.files, dxccTableFolders(folders), error);
    if (!dxcc) return fail(error);
    const AdifFile file = makeAdifFile(answers, *dxcc, log, title, services.clock.localNow());
    if (!file.error.empty()) return fail(file.error);
    const auto path = ui.saveFileDialog(kSaveTitle, joinPath(folders.DataFolder, kAdifFileName), kAdifFilter);
    if (!path) return;
    if (const IoResult written = writeExportFile(services.files, folders.WorkingFolder, *path, file.content); !written)
        return fail(written.error);
    std::string text = fileWrittenText(*path);
    // The power note follows the path message as its own paragraph, so the operator learns that
    // the power was left out once the file exists.
    if (!file.powerNote.empty()) text += "\r\n\r\n" + file.powerNote;
    ui.messageBox(kFileWrittenTitle, text, MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace topband
