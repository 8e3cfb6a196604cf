// The ADIF export: the records field by field, a whole prepared log byte for byte, and the
// menu item's questions, dialogs and messages over the fake services.
#include "reports/adif.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/log_file.h"
#include "reports/report_messages.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/case_printing.h"
#include "tests/support/installed_data.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

// Folder in the source tree holding the prepared Log.txt and the ARRL160.adi that
// PreparedLogByteForByte expects byte for byte.
const std::string kPrepared = std::string(TOPBAND_SOURCE_DIR) + "/tests/reports/adif";
// Fixed export moment, so the header's "Log exported on" line is predictable: it prints as
// 2024/12/08 09:30:05.
constexpr CivilTime kNow{2024, 12, 8, 9, 30, 5};
// The worked example's contact. The fields are call, report received, section, report sent,
// country, date and time, as the G3XYZ case below shows: its second field becomes RST_Rcvd and its
// fourth becomes RST_Sent. No frequency is set.
const Contact kK1abc{"K1ABC", "599", "EMA", "599", "USA", "2024/12/06", "22:01:37"};

// Five countries with their DXCC numbers, enough for every entity case below. A country missing
// here, such as "Not Found", writes no DXCC field.
DxccTable smallTable() {
    return DxccTable({{"USA", 291}, {"Alaska", 6}, {"Hawaii", 110}, {"Canada", 1}, {"England", 223}});
}

// Wraps a vector of contacts into a ContactLog through replaceAll, so tests can write their logs
// as brace lists.
ContactLog logOf(const std::vector<Contact>& contacts) {
    ContactLog log;
    log.replaceAll(contacts);
    return log;
}

// The records of a one-contact log, without the header.
std::string recordOf(const Contact& contact, const AdifAnswers& answers) {
    // The arguments are the answers (power, comment), the country table, the log, the program
    // title and the export moment.
    const AdifFile file = makeAdifFile(answers, smallTable(), logOf({contact}), "Topband", kNow);
    // The header ends with "<EOH>" and a blank CR LF line. The first record starts right after
    // both.
    const std::string endOfHeader = "<EOH>\r\n\r\n";
    return file.content.substr(file.content.find(endOfHeader) + endOfHeader.size());
}

// Traced: "K1ABC" is 5 bytes, so <Call:5>. The date 2024/12/06 becomes 20241206 with type d. Band
// and mode are always 160M and CW. The power "100" is Tx_Pwr:3. The time 22:01:37 drops its
// seconds to 2201. USA gives 291, and section EMA gives state MA. Sent precedes received. Each
// record ends with <eor>, CR LF and a blank line.
TEST(AdifRecord, WorkedExample) {
    EXPECT_EQ(recordOf(kK1abc, {"100", ""}),
              "<Call:5>K1ABC <Qso_Date:8:d>20241206 <Band:4>160M <Mode:2>CW\r\n"
              "<Tx_Pwr:3>100 <Time_On:4>2201 <DXCC:3>291 <State:2>MA <RST_Sent:3>599 <RST_Rcvd:3>599 <eor>\r\n"
              "\r\n");
}

// The radio's frequency, where the contact has one, is written in MHz after the band.
TEST(AdifRecord, TheStoredFrequencyInMegahertz) {
    // Stored kHz are divided by 1000 and trailing zeros are dropped, so the length tag follows the
    // digits written. 1830.0 becomes 1.83 (4 bytes), and 1832.5 becomes 1.8325 (6 bytes).
    const struct {
        const char* stored;
        const char* field;
    } cases[] = {{"1832.5", "<Freq:6>1.8325 "}, {"1830.0", "<Freq:4>1.83 "}, {"1800.1", "<Freq:6>1.8001 "}};
    for (const auto& c : cases) {
        Contact tuned = kK1abc;
        tuned.frequency = c.stored;
        // With no power and no comment, only the first line is compared: everything up to and
        // including the first LF.
        const std::string record = recordOf(tuned, {"", ""});
        EXPECT_EQ(record.substr(0, record.find('\n') + 1),
                  std::string("<Call:5>K1ABC <Qso_Date:8:d>20241206 <Band:4>160M ") + c.field + "<Mode:2>CW\r\n")
            << c.stored;
    }
}

// One contact and the answers, with the whole record expected for them. The PrintTo hook shows the
// case's description in failures instead of its bytes.
struct FieldCase {
    const char* what;
    Contact contact;
    AdifAnswers answers;
    std::string record;
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what; }
};

class AdifFields : public ::testing::TestWithParam<FieldCase> {};

// Each case exports its contact alone and compares every byte after the header.
TEST_P(AdifFields, Record) { EXPECT_EQ(recordOf(GetParam().contact, GetParam().answers), GetParam().record); }

// The worked example's contact with a section and country of its own.
Contact k1abcIn(std::string section, std::string country) {
    Contact c = kK1abc;
    c.section = std::move(section);
    c.country = std::move(country);
    return c;
}

Contact k1abcAt(std::string date, std::string time) {
    Contact c = kK1abc;
    c.date = std::move(date);
    c.time = std::move(time);
    return c;
}

// The first record line shared by every K1ABC case. It has no Freq field because kK1abc stores no
// frequency.
const std::string kFirstLine = "<Call:5>K1ABC <Qso_Date:8:d>20241206 <Band:4>160M <Mode:2>CW\r\n";
// The sent report is written before the received one, each 3 bytes here.
const std::string kReports = "<RST_Sent:3>599 <RST_Rcvd:3>599 ";

// On the second line the fields run Tx_Pwr, Time_On, DXCC, State, RST_Sent, RST_Rcvd. A comment
// takes a line of its own before <eor>. Cases traced: "1.5 kW" becomes 1500 (4 bytes). "Café
// Zürich €5 " folds its accents, drops the euro sign and the trailing blank, leaving 13 bytes.
// Alaska's DXCC 6 is one byte. "7:05:00" is padded to 0705. Reports lose their trailing blanks,
// and a contact with no section writes no State.
INSTANTIATE_TEST_SUITE_P(
    Fields, AdifFields,
    ::testing::Values(
        FieldCase{"both questions cancelled: no power, no comment, <eor> ends the second line",
                  kK1abc,
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 <State:2>MA " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"power with a unit and a trailing blank; the comment ends its line",
                  kK1abc,
                  {"100W ", "ARRL 160 Meter Contest"},
                  kFirstLine + "<Tx_Pwr:3>100 <Time_On:4>2201 <DXCC:3>291 <State:2>MA " + kReports +
                      "<Comment:22>ARRL 160 Meter Contest\r\n<eor>\r\n\r\n"},
        FieldCase{"power in kilowatts",
                  kK1abc,
                  {"1.5 kW", ""},
                  kFirstLine + "<Tx_Pwr:4>1500 <Time_On:4>2201 <DXCC:3>291 <State:2>MA " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"accented comment in plain letters, symbols dropped, its length in bytes",
                  kK1abc,
                  {"", "Café Zürich €5 "},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 <State:2>MA " + kReports +
                      "<Comment:13>Cafe Zurich 5\r\n<eor>\r\n\r\n"},
        FieldCase{"a comment ASCII cannot spell is left out",
                  kK1abc,
                  {"", "日本"},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 <State:2>MA " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"country and section in small letters",
                  k1abcIn("ema", "usa"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 <State:2>MA " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"a section that is a state's code is that state",
                  k1abcIn("ME", "USA"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 <State:2>ME " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"Puerto Rico's section gives no state",
                  k1abcIn("PR", "USA"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"Hawaii in PAC",
                  k1abcIn("PAC", "Hawaii"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>110 <State:2>HI " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"Alaska whatever the section",
                  k1abcIn("EMA", "alaska"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:1>6 <State:2>AK " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"the USA in section AK: Alaska is no state of entity 291",
                  k1abcIn("AK", "USA"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"the USA in section PAC: Hawaii is no state of entity 291",
                  k1abcIn("PAC", "USA"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"a Canadian section gives no state",
                  k1abcIn("ONS", "Canada"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:1>1 " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"no country: no DXCC",
                  k1abcIn("", ""),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"a country the table lacks: no DXCC",
                  k1abcIn("", "Not Found"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"blanks around date, time and country",
                  k1abcAt(" 2024/12/06 ", " 22:01:37 "),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2201 <DXCC:3>291 <State:2>MA " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"one-digit hour after an edit",
                  k1abcAt("2024/12/06", "7:05:00"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>0705 <DXCC:3>291 <State:2>MA " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"time without seconds, logged after the contest",
                  k1abcAt("2024/12/06", "22:03"),
                  {"", ""},
                  kFirstLine + "<Time_On:4>2203 <DXCC:3>291 <State:2>MA " + kReports + "<eor>\r\n\r\n"},
        FieldCase{"reports with trailing blanks",
                  Contact{"G3XYZ", "579 ", "", "5NN ", "England", "2024/01/02", "03:04"},
                  {"", ""},
                  "<Call:5>G3XYZ <Qso_Date:8:d>20240102 <Band:4>160M <Mode:2>CW\r\n"
                  "<Time_On:4>0304 <DXCC:3>223 <RST_Sent:3>5NN <RST_Rcvd:3>579 <eor>\r\n\r\n"}));

// What the operator typed and the watts expected from it; nullopt means the text is refused.
struct PowerCase {
    const char* typed;
    std::optional<std::string> watts;
    friend void PrintTo(const PowerCase& c, std::ostream* os) {
        *os << testing::quoted(c.typed) << " → " << (c.watts ? testing::quoted(*c.watts) : "none");
    }
};

class AdifPower : public ::testing::TestWithParam<PowerCase> {};

// Calls powerInWatts directly, without building a file.
TEST_P(AdifPower, InWatts) { EXPECT_EQ(powerInWatts(GetParam().typed), GetParam().watts); }

// A blank may sit between number and unit, and the unit may be W, watts, kW or mW in any case. So
// 1.5 kW gives 1500 and 500 mW gives 0.5. Refused: words, text after the unit, negatives, zero,
// exponents, two decimal points, a unit alone, and 2000 kW.
INSTANTIATE_TEST_SUITE_P(Powers, AdifPower,
                         ::testing::Values(PowerCase{"100", "100"}, PowerCase{" 100", "100"}, PowerCase{"100W", "100"},
                                           PowerCase{"100 w", "100"}, PowerCase{"100 watts", "100"},
                                           PowerCase{"1.5 kW", "1500"}, PowerCase{"1.1kw", "1100"},
                                           PowerCase{"500 mW", "0.5"}, PowerCase{"0.25", "0.25"},
                                           PowerCase{"lots", std::nullopt}, PowerCase{"100 W PEP", std::nullopt},
                                           PowerCase{"-5", std::nullopt}, PowerCase{"0", std::nullopt},
                                           PowerCase{"1e3", std::nullopt}, PowerCase{"1.2.3", std::nullopt},
                                           PowerCase{"W", std::nullopt}, PowerCase{"2000 kW", std::nullopt}));

// A refused power leaves Tx_Pwr out of every record and explains why in powerNote. A usable power
// leaves powerNote empty.
TEST(AdifFile, APowerThatIsNoNumberOfWattsIsLeftOutAndSaidSo) {
    const AdifFile file = makeAdifFile({"lots", ""}, smallTable(), logOf({kK1abc}), "Topband", kNow);
    EXPECT_EQ(file.content.find("<Tx_Pwr"), std::string::npos);
    EXPECT_EQ(file.powerNote,
              "The power \"lots\" is no number of watts (such as 100 or 100W), so no record carries a power.");
    EXPECT_EQ(makeAdifFile({"100", ""}, smallTable(), logOf({kK1abc}), "Topband", kNow).powerNote, "");
}

TEST(AdifFile, TakesACommentOfAtMostTheLimitAsWritten) {
    // Each accented letter is two bytes typed and one written: the limit counts what is written.
    std::string accented;
    // Builds one typed "é" per allowed character: two bytes each typed, each written as the single
    // letter e.
    for (std::size_t i = 0; i < MaxAdifCommentLength; ++i) accented += "é";
    const AdifFile fits = makeAdifFile({"", accented}, smallTable(), logOf({kK1abc}), "Topband", kNow);
    EXPECT_EQ(fits.error, "");
    EXPECT_NE(fits.content.find("<Comment:255>eee"), std::string::npos);
    // One letter more gives 256 written characters. That refuses the whole file, not just the
    // comment, so content stays empty.
    const AdifFile tooLong = makeAdifFile({"", accented + "x"}, smallTable(), logOf({kK1abc}), "Topband", kNow);
    EXPECT_EQ(tooLong.error, "The comment has 256 characters; at most 255 go into each record.");
    EXPECT_EQ(tooLong.content, "");
}

// With no contacts the answers are ignored and only the header is written. The header has the
// title line, fixed author and web lines, and the export moment as yyyy/mm/dd hh:mm:ss.
TEST(AdifFile, AnEmptyLogIsTheHeaderAlone) {
    // Cut at 52 characters, this title ends in the blank before "than". Trimming that blank leaves
    // the 51 characters seen in the first header line.
    const std::string title = "Topband 0.1.0        KELVO Software, a title longer than fifty-two characters";
    EXPECT_EQ(makeAdifFile({"100", "x"}, smallTable(), ContactLog(), title, kNow).content,
              "ADIF Export from Topband 0.1.0        KELVO Software, a title longer\r\n"
              "Author: KELVO Software, the makers of Topband\r\n"
              "Web and e-mail: see README.md, which comes with Topband\r\n"
              "Log exported on: 2024/12/08 09:30:05\r\n"
              "\r\n"
              "<EOH>\r\n"
              "\r\n");
    // The 17-character start plus 40 blanks is 57 characters. The cut at 52 drops "<x>", and
    // trimming leaves "Topband 0.1.0". The 32 bytes compared are the 30-byte line plus CR LF.
    EXPECT_EQ(makeAdifFile({}, smallTable(), ContactLog(), "Topband 0.1.0    " + std::string(40, ' ') + "<x>", kNow)
                  .content.substr(0, 32),
              "ADIF Export from Topband 0.1.0\r\n")
        << "the title is cut to 52 characters, then trimmed";
}

// A date and time pair that the export must refuse to read.
struct UnreadableTime {
    const char* date;
    const char* time;
    friend void PrintTo(const UnreadableTime& c, std::ostream* os) {
        *os << testing::quoted(c.date) << " " << testing::quoted(c.time);
    }
};

class AdifUnreadableRecord : public ::testing::TestWithParam<UnreadableTime> {};

// The bad contact sits second of three. The error counts records from 1, names the call in
// parentheses, and quotes both texts. No partial file is produced.
TEST_P(AdifUnreadableRecord, StopsTheExportNamingTheRecord) {
    Contact bad{"W1AW", "599", "CT", "599", "USA", GetParam().date, GetParam().time};
    const AdifFile file = makeAdifFile({"100", ""}, smallTable(), logOf({kK1abc, bad, kK1abc}), "Topband", kNow);
    EXPECT_EQ(file.content, "");
    EXPECT_EQ(file.error, "Record 2 (W1AW): the date " + testing::quoted(GetParam().date) + " or the time " +
                              testing::quoted(GetParam().time) + " cannot be read.");
}

// Refused: month 13, February 30 of 2024, a dotted day-first date, an empty date, hour 24, minute
// 61, an empty time, and a time without a colon.
INSTANTIATE_TEST_SUITE_P(
    Times, AdifUnreadableRecord,
    ::testing::Values(UnreadableTime{"2024/13/06", "22:01:37"}, UnreadableTime{"2024/02/30", "22:01:37"},
                      UnreadableTime{"06.12.2024", "22:01:37"}, UnreadableTime{"", "22:01:37"},
                      UnreadableTime{"2024/12/06", "24:00:00"}, UnreadableTime{"2024/12/06", "22:61"},
                      UnreadableTime{"2024/12/06", ""}, UnreadableTime{"2024/12/06", "2201"}));

// A contact refused for a field other than its date or time, with the whole error expected.
struct UnreadableField {
    const char* what;
    Contact contact;
    const char* error;
    friend void PrintTo(const UnreadableField& c, std::ostream* os) { *os << c.what; }
};

class AdifUnreadableField : public ::testing::TestWithParam<UnreadableField> {};

// The bad contact is the third record. These messages give its number but no call in parentheses.
TEST_P(AdifUnreadableField, StopsTheExportNamingTheRecord) {
    const AdifFile file =
        makeAdifFile({"100", ""}, smallTable(), logOf({kK1abc, kK1abc, GetParam().contact}), "Topband", kNow);
    EXPECT_EQ(file.content, "");
    EXPECT_EQ(file.error, GetParam().error);
}

// A call may hold only letters, digits and "/". A report made only of blanks counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Fields, AdifUnreadableField,
    ::testing::Values(
        UnreadableField{"empty call", Contact{"", "599", "CT", "599", "USA", "2024/12/06", "22:01"},
                        "Record 3: the call is empty."},
        UnreadableField{"call with a hyphen", Contact{"W1-AW", "599", "CT", "599", "USA", "2024/12/06", "22:01"},
                        "Record 3: the call \"W1-AW\" holds characters other than letters, digits "
                        "and \"/\"."},
        UnreadableField{"empty report sent", Contact{"W1AW", "599", "CT", "", "USA", "2024/12/06", "22:01"},
                        "Record 3: the report sent is empty."},
        UnreadableField{"report received of blanks", Contact{"W1AW", "  ", "CT", "599", "USA", "2024/12/06", "22:01"},
                        "Record 3: the report received is empty."}));

// Binary mode keeps CR LF pairs as they are on disk, so the byte-for-byte comparison sees them.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole path on real data: the prepared log is parsed, the installed DXCC table is read, and
// the file is exported with a unit-bearing power and an accented comment. The result is compared
// with the stored .adi. Each ASSERT stops the test with the parser's error text when reading
// fails.
TEST(AdifFile, PreparedLogByteForByte) {
    std::string error;
    const auto records = parseLog(readFile(kPrepared + "/Log.txt"), error);
    ASSERT_TRUE(records) << error;
    const auto table = parseDxccTable(testing::installedDataFile(kDxccTableFileName), error);
    ASSERT_TRUE(table) << error;
    const AdifFile file =
        makeAdifFile({"100W", "Café on 160 m"}, *table, logOf(*records), "Topband 0.1.0        KELVO Software", kNow);
    ASSERT_EQ(file.error, "");
    EXPECT_EQ(file.content, readFile(kPrepared + "/ARRL160.adi"));
}

// Keeps the proposed path and the filter of each save dialog.
class SaveDialogUi : public testing::FakeUi {
public:
    // One entry per save dialog shown, in the order they were shown.
    std::vector<std::pair<std::string, std::string>> saveDialogs;  // proposed path, filter
    std::optional<std::string> saveFileDialog(const std::string& title, const std::string& proposedPath,
                                              const std::string& filter) override {
        saveDialogs.emplace_back(proposedPath, filter);
        return FakeUi::saveFileDialog(title, proposedPath, filter);
    }
};

// Fixture for the menu item. It sets up three folders, a two-country table in the working folder,
// and the output path queued as the save dialog's answer.
class AdifExportFlow : public ::testing::Test {
protected:
    AdifExportFlow() {
        for (const char* name : {"work", "shared", "data"}) std::filesystem::create_directories(folder.file(name));
        // USA and England are the only countries the fixture's log needs. Their numbers match
        // smallTable, so expectedContent gives the same DXCC fields as the export.
        folder.write("work/ADIFCnt.txt", "\"USA\",291\r\n\"England\",223\r\n");
        ui.fileAnswers.push_back(output);
    }
    // Runs the export with the fake services. Its questions, dialogs, messages and beeps are then
    // read back from ui.
    void exportLog() { exportAdif(log, folders, services, "Topband"); }
    // Expected bytes come from makeAdifFile itself, using the fake clock's local time. So these
    // tests check the flow, not the record format.
    std::string expectedContent(const AdifAnswers& answers) const {
        return makeAdifFile(answers, smallTable(), log, "Topband", fake.clock.local).content;
    }
    // A failure shows exactly one message with the unable-to-write title and beeps once.
    void expectUnableToWrite(const std::string& why) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, kUnableToWriteTitle);
        EXPECT_EQ(ui.messages[0].text, why);
        EXPECT_EQ(ui.beeps, 1);
    }

    TempFolder folder;
    Folders folders{folder.file("work"), folder.file("shared"), folder.file("data")};
    const std::string output = folder.file("data/ARRL160.adi");
    testing::FakeServices fake;
    SaveDialogUi ui;
    // All services are fakes, but the UI is the recording SaveDialogUi.
    Services services{fake.files, fake.clock, fake.settings, ui, fake.screen, fake.wave, fake.speaker};
    // Two contacts, one with a US section and one DX contact with none.
    ContactLog log = logOf({kK1abc, Contact{"G3XYZ", "579", "", "599", "England", "2024/12/06", "22:03"}});
};

// The power question comes first, proposing "100". The comment question follows, proposing the
// contest name. Then comes the save dialog, proposing data/ARRL160.adi with the .adi filter, and
// the written file. It ends with one success message and no beep.
TEST_F(AdifExportFlow, AsksForPowerAndCommentThenWritesTheChosenFile) {
    ui.inputAnswers = {"100W", "ARRL 160 Meter Contest"};
    exportLog();
    ASSERT_EQ(ui.inputs.size(), 2u);
    EXPECT_EQ(ui.inputs[0].title, "Please enter your transmitter output power.");
    EXPECT_EQ(ui.inputs[0].prompt,
              "Please enter the power value that you would like to record.  This is an optional value that will be "
              "included in each QSO record and displayed in Corvane's power output column.");
    EXPECT_EQ(ui.inputs[0].proposal, "100");
    EXPECT_EQ(ui.inputs[1].title, "Please enter a comment.");
    EXPECT_EQ(ui.inputs[1].prompt,
              "Please enter a comment that you would like to appear on each QSO record.  This is an optional "
              "description that will be displayed in Corvane's Comments column.");
    EXPECT_EQ(ui.inputs[1].proposal, "ARRL 160 Meter Contest");
    EXPECT_EQ(ui.saveDialogs,
              (std::vector<std::pair<std::string, std::string>>{{output, "ADIF Files (*.adi) | *.adi"}}));
    EXPECT_EQ(folder.read("data/ARRL160.adi"), expectedContent({"100W", "ARRL 160 Meter Contest"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, kFileWrittenTitle);
    EXPECT_EQ(ui.messages[0].text, fileWrittenText(output));
    EXPECT_EQ(ui.beeps, 0);
}

// A nullopt answer means that question was cancelled. written holds the answers the file should
// reflect.
struct CancelledQuestion {
    std::optional<std::string> power;
    std::optional<std::string> comment;
    AdifAnswers written;
    friend void PrintTo(const CancelledQuestion& c, std::ostream* os) {
        *os << "power " << (c.power ? testing::quoted(*c.power) : "cancelled") << ", comment "
            << (c.comment ? testing::quoted(*c.comment) : "cancelled");
    }
};

class AdifExportCancel : public AdifExportFlow, public ::testing::WithParamInterface<CancelledQuestion> {};

// Cancelling a question leaves its field out but still writes the file and reports success.
TEST_P(AdifExportCancel, LeavesThatFieldOut) {
    ui.inputAnswers = {GetParam().power, GetParam().comment};
    exportLog();
    EXPECT_EQ(folder.read("data/ARRL160.adi"), expectedContent(GetParam().written));
    EXPECT_TRUE(ui.shownMessageTitled(kFileWrittenTitle));
}

INSTANTIATE_TEST_SUITE_P(Questions, AdifExportCancel,
                         ::testing::Values(CancelledQuestion{std::nullopt, "Contest", {"", "Contest"}},
                                           CancelledQuestion{"5", std::nullopt, {"5", ""}},
                                           CancelledQuestion{std::nullopt, std::nullopt, {"", ""}}));

// Cancelling the save dialog writes nothing, shows no message and does not beep.
TEST_F(AdifExportFlow, CancelledSaveDialogEndsSilently) {
    ui.fileAnswers = {std::nullopt};
    exportLog();
    EXPECT_EQ(ui.saveDialogs.size(), 1u);
    EXPECT_FALSE(folder.exists("data/ARRL160.adi"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.beeps, 0);
}

// The fake file service fails the final replace with ENOSPC. The message quotes that reason, and
// the old bytes stay in place.
TEST_F(AdifExportFlow, AFailedReplaceKeepsTheOldFile) {
    folder.write("data/ARRL160.adi", "old export");
    fake.files.failReplace = true;
    exportLog();
    expectUnableToWrite(
        output + " could not be written (" + std::strerror(ENOSPC) + "); the old file is kept as it was.");
    EXPECT_EQ(folder.read("data/ARRL160.adi"), "old export");
}

// 100 bytes of room is less than the header alone, so the write fails partway. The old file
// survives and no temporary file is left beside it.
TEST_F(AdifExportFlow, ADiskFullHalfwayLeavesNoPartOfTheNewFile) {
    folder.write("data/ARRL160.adi", "old export");
    fake.files.diskRoom = 100;
    exportLog();
    expectUnableToWrite(
        output + " could not be written (" + std::strerror(ENOSPC) + "); the old file is kept as it was.");
    EXPECT_EQ(folder.read("data/ARRL160.adi"), "old export");
    EXPECT_EQ(fake.files.list(folders.DataFolder), std::vector<std::string>{"ARRL160.adi"}) << "no temporary file left";
}

// The chosen name differs from the working folder's Log.txt only in letter case, yet it is
// refused. The log keeps its text, and no LOG.TXT is created.
TEST_F(AdifExportFlow, TheWorkingFolderLogIsNeverTheOutputInAnyLetterCase) {
    folder.write("work/Log.txt", "the contest log");
    const std::string chosen = folder.file("work/LOG.TXT");
    ui.fileAnswers = {chosen};
    exportLog();
    expectUnableToWrite(chosen + " is one of the files Topband keeps in its working folder (" + folders.WorkingFolder +
                        "); nothing was written.  Choose another name.");
    EXPECT_EQ(folder.read("work/Log.txt"), "the contest log");
    EXPECT_FALSE(folder.exists("work/LOG.TXT"));
}

// The power note follows the written-file text after a blank CR LF line. The file then carries no
// Tx_Pwr field.
TEST_F(AdifExportFlow, APowerThatIsNoNumberIsSaidInTheSuccessMessage) {
    ui.inputAnswers = {"lots", ""};
    exportLog();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, fileWrittenText(output) + "\r\n\r\n" +
                                       "The power \"lots\" is no number of watts (such as 100 or 100W), so no "
                                       "record carries a power.");
    EXPECT_EQ(folder.read("data/ARRL160.adi").find("<Tx_Pwr"), std::string::npos);
}

// A failure found before the file is chosen: no save dialog, no file.
struct EarlyFailure {
    const char* what;
    const char* table;  // the working folder's ADIFCnt.txt; nothing when null
    Contact contact;
    const char* message;  // after the folder's path where the message starts with it
    friend void PrintTo(const EarlyFailure& c, std::ostream* os) { *os << c.what; }
};

// The table, the log or the records fail before any file is chosen.
class AdifExportFails : public AdifExportFlow, public ::testing::WithParamInterface<EarlyFailure> {};

// The fixture's table is removed and replaced only when the case supplies one. The case's contact
// is appended as the log's third record. The message is matched as a substring because it may
// start with the folder's path.
TEST_P(AdifExportFails, BeforeTheSaveDialog) {
    std::filesystem::remove(folder.file("work/ADIFCnt.txt"));
    if (GetParam().table) folder.write("work/ADIFCnt.txt", GetParam().table);
    log.add(GetParam().contact);
    exportLog();
    EXPECT_TRUE(ui.saveDialogs.empty());
    EXPECT_FALSE(folder.exists("data/ARRL160.adi"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, kUnableToWriteTitle);
    EXPECT_NE(ui.messages[0].text.find(GetParam().message), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(ui.beeps, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AdifExportFails,
    ::testing::Values(EarlyFailure{"no table in any folder", nullptr, kK1abc, "ADIFCnt.txt is in none of the folders"},
                      EarlyFailure{"a damaged table", "\"USA\",291\r\n\"England\"\r\n", kK1abc,
                                   "/work/ADIFCnt.txt: line 2: the country \"England\" has no number after it"},
                      EarlyFailure{"an unreadable record", "\"USA\",291\r\n",
                                   Contact{"W1AW", "599", "CT", "599", "USA", "2024/12/06", "25:00"},
                                   "Record 3 (W1AW): the date \"2024/12/06\" or the time \"25:00\" cannot be read"}));

}  // namespace
}  // namespace topband
