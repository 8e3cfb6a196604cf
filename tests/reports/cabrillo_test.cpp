/*
 * Tests the Cabrillo writer for the ARRL 160 m contest. It checks the column layout of QSO lines,
 * the 2.0 and 3.0 headers, and ASCII folding of the summary sheet's texts. It also checks refusals
 * that name the missing station data or the first unreadable record. Other tests cover ordering by
 * time, the note about contacts outside the contest period, the claimed score taken from a
 * Logbook, the proposed file name and the success message. cabrilloFile returns either a
 * CabrilloLog or a CabrilloError, and fileText and errorText unwrap it, recording a failure when
 * the other kind comes back. The last fixture checks that summary-sheet answers are kept in
 * settings and in the shared preferences file, written once.
 */
#include "reports/cabrillo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/score.h"
#include "core/log_store.h"
#include "tests/fakes/failing_files.h"
#include "tests/fakes/fake_settings_store.h"
#include "tests/support/case_printing.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::FakeSettingsStore;
using testing::quoted;
using testing::TempFolder;

constexpr auto V2 = CabrilloVersion::V2;
constexpr auto V3 = CabrilloVersion::V3;
// The own call carries a "/3" suffix, and the own section is EMA.
const OwnStation kStation{"W2XYZ/3", "EMA"};

// Four contacts: one live, one DX logged after the contest ("hh:mm"), one whose hour was edited
// to one digit, one more. Two W/VE sections and one DX country: 11 points times 4 multipliers.
const std::vector<Contact> kSmallLog = {
    {"K1ABC", "599", "CT", "599", "USA", "2024/12/07", "22:01:37"},
    {"G3XYZ", "579", "", "599", "England", "2024/12/07", "22:03"},
    {"VE3ABC", "599", "ONS", "599", "Canada", "2024/12/08", "7:05:00"},
    {"N0AX", "589", "MN", "599", "USA", "2024/12/08", "07:10:59"},
};

// A default sheet with only the Cabrillo version chosen, so its text fields are empty.
SummarySheet emptySheet(CabrilloVersion version) {
    SummarySheet sheet;
    sheet.version = version;
    return sheet;
}

// Holds accented letters and a soapbox with mixed line ends, so the byte-for-byte files also test
// ASCII folding and line splitting.
SummarySheet filledSheet(CabrilloVersion version) {
    SummarySheet sheet = emptySheet(version);
    sheet.club = "Yankee Clipper Contest Club";
    sheet.name = "José Müller";
    sheet.addressLine1 = "12 Main St";
    sheet.addressLine2 = "Boston, MA 02101";
    sheet.email = "w2xyz@example.org";
    sheet.soapbox = "Great conditions.\r\n\r\nThanks for the QSOs!\n";
    return sheet;
}

// Returns the file's bytes. When an error came instead, it marks the test failed and returns empty
// text.
std::string fileText(const CabrilloFile& file) {
    if (const auto* error = std::get_if<CabrilloError>(&file)) {
        ADD_FAILURE() << "no file: " << error->message;
        return {};
    }
    return std::get<CabrilloLog>(file).content;
}

// The opposite of fileText: it returns the refusal's message and fails the test when a file was
// made.
std::string errorText(const CabrilloFile& file) {
    if (const auto* error = std::get_if<CabrilloError>(&file)) return error->message;
    ADD_FAILURE() << "a file was made where none should be";
    return {};
}

// The claimed score is always "44" here, whatever the records.
std::string written(const SummarySheet& sheet, const std::vector<Contact>& records,
                    const OwnStation& station = kStation) {
    return fileText(cabrilloFile(sheet, station, SectionTable(), records, "44"));
}

// Splits on CR LF only. A bare LF stays inside its line, and text after the last CR LF fails the
// check, because start then stops short of the end.
std::vector<std::string> linesOf(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(content.substr(start, end - start));
    EXPECT_EQ(start, content.size()) << "every line ends with CR LF";
    return lines;
}

// The last line is END-OF-LOG, so the one QSO line is second from last. Fewer than two lines give
// an empty string.
std::string onlyQsoLine(const Contact& contact, const OwnStation& station = kStation) {
    const std::vector<std::string> lines = linesOf(written({}, {contact}, station));
    return lines.size() >= 2 ? lines[lines.size() - 2] : std::string();
}

// Reads an expected file from tests/reports/data and puts TOPBAND_VERSION in place of the first
// {VERSION} only.
std::string expectedFile(const std::string& name) {
    std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/tests/reports/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string expected = text.str();
    EXPECT_FALSE(expected.empty()) << name;
    const std::string placeholder = "{VERSION}";
    if (const auto at = expected.find(placeholder); at != std::string::npos)
        expected.replace(at, placeholder.size(), TOPBAND_VERSION);
    return expected;
}

// Columns are 1-based, so substr starts at column minus 1. Each call is padded to 13 characters
// plus a blank (31 to 44), a report takes 3 plus a blank, and a section is padded to 6 plus a
// blank (49 to 55).
TEST(CabrilloQsoLine, WorkedExampleStandsInItsColumns) {
    const std::string line =
        onlyQsoLine({"K1ABC", "599", "ENY", "599", "USA", "2024/12/06", "22:01:37"}, {"W2XYZ", "EMA"});
    EXPECT_EQ(line, "QSO:  1800 CW 2024-12-06 2201 W2XYZ         599 EMA    K1ABC         599 ENY");
    const struct {
        std::size_t column;
        const char* text;
    } columns[] = {{1, "QSO: "}, {7, "1800 "}, {12, "CW "},    {15, "2024-12-06 "}, {26, "2201 "}, {31, "W2XYZ "},
                   {45, "599 "}, {49, "EMA "}, {56, "K1ABC "}, {70, "599 "},        {74, "ENY"}};
    for (const auto& c : columns) EXPECT_EQ(line.substr(c.column - 1, std::string(c.text).size()), c.text) << c.column;
}

// The stored frequency in whole kHz, right-aligned where "1800" stands without one.
TEST(CabrilloQsoLine, TheStoredFrequencyInWholeKilohertz) {
    const struct {
        const char* stored;
        const char* start;
    } cases[] = {{"1832.5", "QSO:  1832 CW 2024"},   {"1800.0", "QSO:  1800 CW 2024"},
                 {"1999.9", "QSO:  1999 CW 2024"},   {"14025.0", "QSO: 14025 CW 2024"},
                 {"145000.0", "QSO:  1800 CW 2024"}, {"", "QSO:  1800 CW 2024"}};
    for (const auto& c : cases) {
        Contact tuned{"K1ABC", "599", "ENY", "599", "USA", "2024/12/06", "22:01:37"};
        tuned.frequency = c.stored;
        const std::string line = onlyQsoLine(tuned, {"W2XYZ", "EMA"});
        EXPECT_EQ(line.substr(0, 18), c.start) << c.stored;
        EXPECT_EQ(line.substr(14), "2024-12-06 2201 W2XYZ         599 EMA    K1ABC         599 ENY") << c.stored;
    }
}

// Hours are zero-padded and seconds dropped, and a leap day is accepted. substr(14, 15) covers the
// date, a blank and the time.
TEST(CabrilloQsoLine, TimeAndDateAreReadAndWrittenZeroPadded) {
    const struct {
        const char* date;
        const char* time;
        const char* written;
    } cases[] = {
        {"2024/12/06", "07:05:00", "2024-12-06 0705"}, {"2024/12/06", "7:05:00", "2024-12-06 0705"},
        {"2024/12/06", "7:05", "2024-12-06 0705"},     {"2025/01/01", "00:00", "2025-01-01 0000"},
        {"2024/02/29", "23:59:59", "2024-02-29 2359"},
    };
    for (const auto& c : cases) {
        const std::string line = onlyQsoLine({"K1ABC", "599", "CT", "599", "USA", c.date, c.time});
        EXPECT_EQ(line.substr(14, 15), c.written) << c.date << " " << c.time;
    }
}

// Both 15-character calls are cut to 13 ("VE3ABCDEFGH/V", "KH6ABCDEFGHIJ"), and both reports are
// cut to 3 ("599"). Every field keeps its blank separator.
TEST(CabrilloQsoLine, OverlongFieldsAreCutAndNeverRunTogether) {
    const OwnStation longCall{"VE3ABCDEFGH/VE7", "EMA"};  // 15 characters before the reports' column
    const std::string line =
        onlyQsoLine({"KH6ABCDEFGHIJKL", "59999", "NLI", "5999", "USA", "2024/12/06", "22:01"}, longCall);
    EXPECT_EQ(line, "QSO:  1800 CW 2024-12-06 2201 VE3ABCDEFGH/V 599 EMA    KH6ABCDEFGHIJ 599 NLI");
}

// A DX contact has no section, so the line stops after the received report and its blank. That is
// 73 characters, one short of the section's column 74.
TEST(CabrilloQsoLine, DxContactEndsWithTheBlanksBeforeTheEmptySection) {
    const std::string line = onlyQsoLine(kSmallLog[1]);
    EXPECT_EQ(line.size(), 73u);
    EXPECT_TRUE(line.ends_with("G3XYZ         579 "));
}

// The small log with a single operator's answers in 2.0 and a multi-operator station's in 3.0.
struct SmallLogCase {
    CabrilloVersion version;
    bool multiOperator;
    PowerCategory power;
    bool assisted;
    const char* operators;
    const char* expectedFile;
};

// Names the case by its expected file.
void PrintTo(const SmallLogCase& c, std::ostream* os) { *os << c.expectedFile; }

class CabrilloSmallLog : public ::testing::TestWithParam<SmallLogCase> {};

// Only the category answers vary; the filled sheet supplies the rest.
TEST_P(CabrilloSmallLog, WritesTheExpectedFileByteForByte) {
    const SmallLogCase& c = GetParam();
    SummarySheet sheet = filledSheet(c.version);
    sheet.multiOperator = c.multiOperator;
    sheet.power = c.power;
    sheet.assisted = c.assisted;
    sheet.operators = c.operators;
    EXPECT_EQ(written(sheet, kSmallLog), expectedFile(c.expectedFile));
}

INSTANTIATE_TEST_SUITE_P(
    BothVersions, CabrilloSmallLog,
    ::testing::Values(SmallLogCase{V2, false, PowerCategory::Low, false, "", "small_log_2.0.log"},
                      SmallLogCase{V3, true, PowerCategory::High, true, "W2XYZ K2ABC", "small_log_3.0.log"}));

// With no records the claimed score still comes from the argument. The own call is trimmed, the
// empty operators field falls back to that call, and the third ADDRESS line carries the "(e-mail)"
// tag. That makes 13 header lines and then END-OF-LOG.
TEST(CabrilloHeader, EmptyLogIsTheThirteenHeaderLinesAndTheEnd) {
    EXPECT_EQ(written(emptySheet(V2), {}, {"  W2XYZ/3 ", "EMA"}),
              "START-OF-LOG: 2.0\r\nARRL-SECTION: EMA\r\nCONTEST: ARRL-160\r\nCALLSIGN: W2XYZ/3\r\n"
              "CATEGORY: SINGLE-OP 160M LOW\r\nCLAIMED-SCORE: 44\r\nOPERATORS: W2XYZ/3\r\nCLUB: \r\nNAME: \r\n"
              "ADDRESS: \r\nADDRESS: \r\nADDRESS: (e-mail) \r\nSOAPBOX: \r\nEND-OF-LOG:\r\n");
}

// The category answers for one case and every CATEGORY line expected from them.
struct CategoryCase {
    CabrilloVersion version;
    bool multiOperator;
    PowerCategory power;
    bool assisted;
    std::vector<std::string> lines;  // the category lines, in order
};

void PrintTo(const CategoryCase& c, std::ostream* os) {
    *os << (c.version == CabrilloVersion::V2 ? "2.0" : "3.0") << (c.multiOperator ? " multi" : " single") << " power "
        << static_cast<int>(c.power) << " assisted " << testing::yesNo(c.assisted);
}

class CabrilloCategory : public ::testing::TestWithParam<CategoryCase> {};

// Keeps only the lines that start with CATEGORY, in file order.
TEST_P(CabrilloCategory, LinesFollowTheAnswers) {
    const CategoryCase& c = GetParam();
    SummarySheet sheet = emptySheet(c.version);
    sheet.multiOperator = c.multiOperator;
    sheet.power = c.power;
    sheet.assisted = c.assisted;
    std::vector<std::string> categories;
    for (const std::string& line : linesOf(written(sheet, {})))
        if (line.starts_with("CATEGORY")) categories.push_back(line);
    EXPECT_EQ(categories, c.lines);
}

// In 2.0 a single operator gets one line with power, and assisted is not shown; multi-operator is
// just MULTI-ONE. In 3.0 there are five lines, plus CATEGORY-TRANSMITTER: ONE for multi-op.
INSTANTIATE_TEST_SUITE_P(
    Answers, CabrilloCategory,
    ::testing::Values(
        CategoryCase{V2, false, PowerCategory::High, false, {"CATEGORY: SINGLE-OP 160M HIGH"}},
        CategoryCase{V2, false, PowerCategory::Low, true, {"CATEGORY: SINGLE-OP 160M LOW"}},
        CategoryCase{V2, false, PowerCategory::Qrp, false, {"CATEGORY: SINGLE-OP 160M QRP"}},
        CategoryCase{V2, true, PowerCategory::High, true, {"CATEGORY: MULTI-ONE"}},
        CategoryCase{V3,
                     false,
                     PowerCategory::Qrp,
                     true,
                     {"CATEGORY-OPERATOR: SINGLE-OP", "CATEGORY-ASSISTED: ASSISTED", "CATEGORY-BAND: 160M",
                      "CATEGORY-MODE: CW", "CATEGORY-POWER: QRP"}},
        CategoryCase{V3,
                     true,
                     PowerCategory::Low,
                     false,
                     {"CATEGORY-OPERATOR: MULTI-OP", "CATEGORY-ASSISTED: NON-ASSISTED", "CATEGORY-BAND: 160M",
                      "CATEGORY-MODE: CW", "CATEGORY-POWER: LOW", "CATEGORY-TRANSMITTER: ONE"}}));

// One-line fields drop tabs and line breaks without putting a blank in their place:
// "Zoë\tO'Brien\r\nJr." becomes "ZoeO'BrienJr.". The soapbox splits on CR, LF or CR LF, drops
// lines that are blank after trimming, and turns an inner tab into a blank. The final check allows
// only printable ASCII, CR and LF.
TEST(CabrilloHeader, TextsArePlainAsciiOnOneLineAndTheSoapboxKeepsItsLines) {
    for (const CabrilloVersion version : {V2, V3}) {
        SummarySheet sheet = emptySheet(version);
        sheet.name = "Zoë\tO'Brien\r\nJr.";
        sheet.club = "Société\nRadio";
        sheet.operators = "W2XYZ\r\nK2ABC";
        sheet.soapbox = "Première ligne\rsecond\n\t\n   \nthird\tand last";
        const std::string content = written(sheet, {});
        const std::vector<std::string> lines = linesOf(content);
        const auto has = [&lines](const std::string& line) { return std::ranges::find(lines, line) != lines.end(); };
        EXPECT_TRUE(has("NAME: ZoeO'BrienJr.")) << content;
        EXPECT_TRUE(has("CLUB: SocieteRadio")) << content;
        EXPECT_TRUE(has("OPERATORS: W2XYZK2ABC")) << content;
        std::vector<std::string> soapbox;
        std::ranges::copy_if(lines, std::back_inserter(soapbox),
                             [](const std::string& l) { return l.starts_with("SOAPBOX"); });
        EXPECT_EQ(soapbox,
                  (std::vector<std::string>{"SOAPBOX: Premiere ligne", "SOAPBOX: second", "SOAPBOX: third and last"}));
        EXPECT_TRUE(
            std::ranges::all_of(content, [](char ch) { return ch == '\r' || ch == '\n' || (ch >= ' ' && ch <= '~'); }));
    }
}

// An operators field of blanks counts as empty, so the own call is written in its place.
TEST(CabrilloHeader, BlankOperatorsBoxNamesTheOwnCall) {
    SummarySheet sheet;
    sheet.operators = "   ";
    const std::string content = written(sheet, {});
    EXPECT_NE(content.find("\r\nOPERATORS: W2XYZ/3\r\n"), std::string::npos) << content;
}

// The own section " ema " is matched in the table and written as "EMA", both in the header and in
// each QSO line.
TEST(CabrilloHeader, OwnSectionIsWrittenAsTheTableSpellsIt) {
    const std::string content = written(emptySheet(V2), {kSmallLog[0]}, {"W2XYZ", " ema "});
    EXPECT_NE(content.find("\r\nARRL-SECTION: EMA\r\n"), std::string::npos) << content;
    EXPECT_NE(content.find(" 599 EMA    K1ABC "), std::string::npos) << content;
}

struct MissingCase {
    OwnStation station;
    const char* message;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << "call " << quoted(c.station.call) << " section " << quoted(c.station.section);
}

class CabrilloRefused : public ::testing::TestWithParam<MissingCase> {};

// Both versions refuse with the same message.
TEST_P(CabrilloRefused, WithoutOwnCallOrKnownSectionNamingWhatIsMissing) {
    for (const CabrilloVersion version : {V2, V3}) {
        EXPECT_EQ(errorText(cabrilloFile(emptySheet(version), GetParam().station, SectionTable(), kSmallLog, "44")),
                  GetParam().message);
    }
}

// The call is checked before the section, so with both wrong only the call is named. A blank call
// counts as missing, and a section not in the table is quoted.
INSTANTIATE_TEST_SUITE_P(
    Station, CabrilloRefused,
    ::testing::Values(
        MissingCase{{"", "EMA"},
                    "No Cabrillo file was written: the station's own call is missing.  Enter it in Setup."},
        MissingCase{{"   ", "EMA"},
                    "No Cabrillo file was written: the station's own call is missing.  Enter it in Setup."},
        MissingCase{{"W2XYZ", ""},
                    "No Cabrillo file was written: the station's own section is missing.  Enter it in Setup."},
        MissingCase{{"W2XYZ", "XYZ"},
                    "No Cabrillo file was written: the station's own section \"XYZ\" is not an ARRL/RAC section.  "
                    "Enter it in Setup."},
        MissingCase{{"", "DX"},
                    "No Cabrillo file was written: the station's own call is missing.  Enter it in Setup."}));

// The changed record is index 2, so the message calls it record 3 and quotes both texts. A dashed
// date is refused like the rest.
TEST(CabrilloRecords, UnreadableDateOrTimeStopsTheFileNamingTheRecord) {
    const struct {
        const char* date;
        const char* time;
    } cases[] = {{"2024/13/06", "22:01:37"}, {"2024-12-06", "22:01:37"}, {"2024/12/06", "24:00"},
                 {"2024/12/06", "2201"},     {"2024/12/06", ""},         {"", "22:01"}};
    for (const auto& c : cases) {
        std::vector<Contact> records = kSmallLog;
        records[2].date = c.date;
        records[2].time = c.time;
        EXPECT_EQ(errorText(cabrilloFile({}, kStation, SectionTable(), records, "44")),
                  std::string("No Cabrillo file was written: record 3 has a date or time that cannot be read (\"") +
                      c.date + "\", \"" + c.time + "\").  Correct it with Edit Contact and write again.");
    }
}

// A 5000-character time is quoted by its first 20 characters only, keeping the whole message under
// 200 characters.
TEST(CabrilloRecords, DamagedRecordIsShownShortInTheMessage) {
    std::vector<Contact> records = {kSmallLog[0]};
    records[0].time = std::string(5000, '9');
    const std::string message = errorText(cabrilloFile({}, kStation, SectionTable(), records, "44"));
    EXPECT_NE(message.find("\"99999999999999999999\")"), std::string::npos) << message;
    EXPECT_LT(message.size(), 200u);
}

// The calls of the QSO lines, in the order the file has them.
std::vector<std::string> qsoCalls(const std::string& content) {
    std::vector<std::string> calls;
    for (const std::string& line : linesOf(content))
        if (line.starts_with("QSO:")) calls.push_back(line.substr(55, line.find(' ', 55) - 55));
    return calls;
}

// Ordering is by date and time as read, so "03:10" and "3:10:00" are equal. Those two keep their
// log order (N0AX before VE3ABC), and G3XYZ on the 6th comes first.
TEST(CabrilloRecords, QsoLinesAreInTimeOrderAndEqualTimesKeepTheLogOrder) {
    const std::vector<Contact> records = {
        {"K1ABC", "599", "CT", "599", "USA", "2024/12/07", "22:01:37"},
        {"N0AX", "589", "MN", "599", "USA", "2024/12/07", "03:10"},
        {"G3XYZ", "579", "", "599", "England", "2024/12/06", "23:59:59"},
        {"VE3ABC", "599", "ONS", "599", "Canada", "2024/12/07", "3:10:00"},  // the same time as N0AX's
        {"W1AW", "599", "CT", "599", "USA", "2024/12/07", "03:09:59"},
    };
    EXPECT_EQ(qsoCalls(written({}, records)), (std::vector<std::string>{"G3XYZ", "W1AW", "N0AX", "VE3ABC", "K1ABC"}));
}

// Record 3 of the small log with one field changed.
struct FieldCase {
    const char* what;
    std::string Contact::*field;
    const char* value;
    const char* message;  // empty: the file is written
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what; }
};

class CabrilloRecordField : public ::testing::TestWithParam<FieldCase> {};

// A written file must still hold all 4 QSO lines.
TEST_P(CabrilloRecordField, StopsTheFileOnlyWhenALogCheckerCouldNotReadIt) {
    std::vector<Contact> records = kSmallLog;
    records[2].*GetParam().field = GetParam().value;
    const CabrilloFile file = cabrilloFile({}, kStation, SectionTable(), records, "44");
    if (*GetParam().message == '\0') {
        EXPECT_EQ(qsoCalls(fileText(file)).size(), 4u);
        return;
    }
    EXPECT_EQ(errorText(file), std::string("No Cabrillo file was written: in record 3 ") + GetParam().message +
                                   ".  Correct it with Edit Contact and write again.");
}

// Small letters and "/" in a call pass, but a blank inside or after it is refused. A trailing
// blank and letters in a report pass. A euro-only report folds to nothing and so counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Fields, CabrilloRecordField,
    ::testing::Values(
        FieldCase{"empty call", &Contact::call, "", "the call is empty"},
        FieldCase{"call with a hyphen", &Contact::call, "VE3-ABC",
                  "the call \"VE3-ABC\" holds characters other than letters, digits and \"/\""},
        FieldCase{"call with a blank", &Contact::call, "VE3 ABC",
                  "the call \"VE3 ABC\" holds characters other than letters, digits and \"/\""},
        FieldCase{"call with a blank after it", &Contact::call, "VE3ABC ",
                  "the call \"VE3ABC \" holds characters other than letters, digits and \"/\""},
        FieldCase{"empty report sent", &Contact::reportSent, "", "the report sent is empty"},
        FieldCase{"report received of blanks", &Contact::reportReceived, "  ", "the report received is empty"},
        FieldCase{"report that plain ASCII cannot spell", &Contact::reportReceived, "€",
                  "the report received is empty"},
        FieldCase{"call in small letters, as a hand-edited log may hold it", &Contact::call, "ve3abc/p", ""},
        FieldCase{"report with a blank after it", &Contact::reportSent, "599 ", ""},
        FieldCase{"report in letters", &Contact::reportSent, "5NN", ""}));

// Records are checked in log order. Record 2 is named and record 4's empty call goes unmentioned.
TEST(CabrilloRecords, TheFirstUnreadableRecordIsNamed) {
    std::vector<Contact> records = kSmallLog;
    records[1].reportSent = "";
    records[3].call = "";
    EXPECT_EQ(errorText(cabrilloFile({}, kStation, SectionTable(), records, "44")),
              "No Cabrillo file was written: in record 2 the report sent is empty.  Correct it with Edit Contact and "
              "write again.");
}

// The period runs from 2024-12-06 2200Z to 2024-12-08 1559Z. 21:59:59 on the 6th and 16:00 on the
// 8th fall outside it, yet both are written, sorted first and last, and counted in periodNote. A
// log fully inside the period leaves the note empty.
TEST(CabrilloRecords, ContactsOutsideTheContestPeriodAreWrittenAndCounted) {
    const CabrilloFile inside = cabrilloFile({}, kStation, SectionTable(), kSmallLog, "44");
    ASSERT_TRUE(std::holds_alternative<CabrilloLog>(inside));
    EXPECT_EQ(std::get<CabrilloLog>(inside).periodNote, "");

    std::vector<Contact> records = kSmallLog;
    records.push_back({"W1AW", "599", "CT", "599", "USA", "2024/12/08", "16:00"});
    records.push_back({"K2ABC", "599", "NNY", "599", "USA", "2024/12/06", "21:59:59"});
    const CabrilloFile file = cabrilloFile({}, kStation, SectionTable(), records, "44");
    EXPECT_EQ(qsoCalls(fileText(file)),
              (std::vector<std::string>{"K2ABC", "K1ABC", "G3XYZ", "VE3ABC", "N0AX", "W1AW"}));
    ASSERT_TRUE(std::holds_alternative<CabrilloLog>(file));
    EXPECT_EQ(std::get<CabrilloLog>(file).periodNote,
              "2 contacts are outside the contest period (2024-12-06 2200Z to 2024-12-08 1559Z); the file holds them "
              "all the same.");
}

TEST(CabrilloScore, LogbookClaimsTheScoreThePanelShows) {
    Logbook logbook;
    EXPECT_EQ(claimedScoreText(logbook), "0");
    logbook.log.replaceAll(kSmallLog);
    rebuildTallies(logbook);
    EXPECT_EQ(claimedScoreText(logbook), "44");  // (3 x 2 + 5) x (3 sections + 1 country)
    const SummarySheet sheet = filledSheet(V2);
    // The Logbook overload must give the same bytes as the explicit call with SectionTable() and
    // "44", so the table and score it derives agree with those.
    EXPECT_EQ(fileText(cabrilloFile(sheet, kStation, logbook)), written(sheet, kSmallLog));
}

// Per the cases, the file takes the call up to the first "/" or blank, trimmed. Trailing small
// letters are dropped, as in "N0AXp". An empty result, or a call in small letters, gives
// YourCall.log.
TEST(CabrilloFileName, ProposedInTheDataFolderNamedAfterTheCall) {
    const struct {
        const char* call;
        const char* path;
    } cases[] = {{"K1ABC/3", "/data/K1ABC.log"}, {"  W2XYZ ", "/data/W2XYZ.log"}, {"VE3ABC PORT", "/data/VE3ABC.log"},
                 {"", "/data/YourCall.log"},     {"/P", "/data/YourCall.log"},    {"w1abc", "/data/YourCall.log"},
                 {"N0AXp", "/data/N0AX.log"},    {"4U1ITU", "/data/4U1ITU.log"}};
    for (const auto& c : cases) EXPECT_EQ(proposedCabrilloPath("/data", c.call), c.path) << quoted(c.call);
}

// A non-empty note stands between the path and the upload line, framed by blank CR LF lines.
TEST(CabrilloMessage, SaysWhereTheFileIsAndToUploadIt) {
    EXPECT_EQ(cabrilloWrittenText("/home/op/K1ABC.log", ""),
              "The file was successfully written to the directory:\r\n\r\n/home/op/K1ABC.log.\r\n\r\n"
              "Upload this file on the ARRL's web log-submission page (contests.arrl.org) to enter the contest.  "
              "If you wish to print this file, you can open it with Notepad or Wordpad to print.");
    EXPECT_EQ(cabrilloWrittenText("/home/op/K1ABC.log", "1 contact is outside the contest period."),
              "The file was successfully written to the directory:\r\n\r\n/home/op/K1ABC.log.\r\n\r\n"
              "1 contact is outside the contest period.\r\n\r\n"
              "Upload this file on the ARRL's web log-submission page (contests.arrl.org) to enter the contest.  "
              "If you wish to print this file, you can open it with Notepad or Wordpad to print.");
}

// Counts the whole-file writes, so that a test sees the shared file written once.
class CountingFiles : public FailingFiles {
public:
    int replacements = 0;
    IoResult replaceAtomically(const std::string& path, const std::string& content) override {
        ++replacements;
        return FailingFiles::replaceAtomically(path, content);
    }
};

// Starts each test with a shared file holding the own call and an old e-mail, loaded into shared
// before the test runs.
class SummarySheetMemory : public ::testing::Test {
protected:
    TempFolder folder;
    CountingFiles files;
    FakeSettingsStore settings;
    SharedPreferencesFile shared;

    // ASSERT inside SetUp stops the test when the shared file cannot be loaded.
    void SetUp() override {
        folder.write("SharedUserPreferences.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OWN_CALL>W2XYZ</OWN_CALL>\r\n"
                     "<OWN_EMAIL>old@example.org</OWN_EMAIL>\r\n");
        ASSERT_TRUE(LoadSharedPreferences(shared, files, folder.file("SharedUserPreferences.xml")));
    }
};

// The texts are trimmed but keep their accents. A line break inside becomes two blanks, and tabs
// and angle brackets are dropped. Operators and soapbox are not stored, and V2 is kept as
// CabrilloVersion3 "0". The shared file is replaced once, with its e-mail changed and the new tags
// appended after the existing ones.
TEST_F(SummarySheetMemory, KeepsTheTrimmedTextsAsTypedAndWritesTheSharedFileOnce) {
    SummarySheet sheet = emptySheet(V2);
    sheet.name = "  José Müller ";
    sheet.addressLine1 = "12 Main St\r\nApt 4";
    sheet.addressLine2 = "\tBoston <MA>";
    sheet.email = "w2xyz@example.org";
    sheet.club = "";
    sheet.operators = "K2ABC";
    sheet.soapbox = "Fun";
    ASSERT_TRUE(rememberSummarySheet(sheet, settings, shared, files));
    EXPECT_EQ(settings.values, (std::map<std::string, std::string>{{"UserAddressName", "José Müller"},
                                                                   {"UserAddressLine1", "12 Main St  Apt 4"},
                                                                   {"UserAddressLine2", "Boston MA"},
                                                                   {"UserEMail", "w2xyz@example.org"},
                                                                   {"UserClubName", ""},
                                                                   {"CabrilloVersion3", "0"}}));
    EXPECT_EQ(files.replacements, 1);
    EXPECT_EQ(folder.read("SharedUserPreferences.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OWN_CALL>W2XYZ</OWN_CALL>\r\n"
              "<OWN_EMAIL>w2xyz@example.org</OWN_EMAIL>\r\n<OWN_ADDRESS_NAME>José Müller</OWN_ADDRESS_NAME>\r\n"
              "<OWN_ADDRESS_LINE1>12 Main St  Apt 4</OWN_ADDRESS_LINE1>\r\n"
              "<OWN_ADDRESS_LINE2>Boston MA</OWN_ADDRESS_LINE2>\r\n<OWN_CLUB_NAME></OWN_CLUB_NAME>\r\n");

    const SummarySheet remembered = rememberedSummarySheet(settings);
    EXPECT_EQ(remembered.version, V2);
    EXPECT_EQ(remembered.name, "José Müller");
    EXPECT_EQ(remembered.addressLine2, "Boston MA");
    EXPECT_EQ(remembered.operators, "") << "the operators start afresh";
    EXPECT_EQ(remembered.soapbox, "");
}

// The failed shared write makes the call return false, but settings are still stored. A default
// sheet records CabrilloVersion3 as "1".
TEST_F(SummarySheetMemory, SharedFileThatCannotBeWrittenIsReported) {
    files.failReplace = true;
    EXPECT_FALSE(rememberSummarySheet(SummarySheet{}, settings, shared, files));
    EXPECT_EQ(settings.values.at("CabrilloVersion3"), "1");
}

// With no stored settings the version is 3. A stored club of 70 "é" (140 bytes) is cut to
// kMaxSheetTextLength letters, which is twice that many bytes, since each letter takes two bytes.
TEST_F(SummarySheetMemory, StartsWithVersion3AndTakesNoOverlongStoredText) {
    EXPECT_EQ(rememberedSummarySheet(settings).version, V3);
    settings.values["CabrilloVersion3"] = "1";
    std::string accented;
    for (int i = 0; i < 70; ++i) accented += "é";
    settings.values["UserClubName"] = accented;
    const SummarySheet remembered = rememberedSummarySheet(settings);
    EXPECT_EQ(remembered.version, V3);
    EXPECT_EQ(remembered.club, accented.substr(0, 2 * kMaxSheetTextLength));
}

}  // namespace
}  // namespace topband
