/*
 * Tests the log file's record format. formatLogRecord writes a Contact as one line of seven
 * quoted, comma-separated fields ended by CR LF, with an eighth frequency field only when a
 * frequency is set. parseLog reads such text back, and on the first damage it names the record,
 * the line and the reason. appendToLog and rewriteLog write through a files interface. When they
 * refuse a contact or a write fails, the file keeps the bytes it had.
 */
#include <gtest/gtest.h>

#include "core/log_file.h"
#include "tests/core/sample_contacts.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/case_printing.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::kDx;
using testing::kDxLine;
using testing::kLive;
using testing::kLiveLine;
using testing::TempFolder;

// Many copies of one record, used to reach the 11000-record capacity.
std::string manyRecords(int count) {
    std::string content;
    for (int i = 0; i < count; ++i) content += kLiveLine;
    return content;
}

TEST(LogFile, RecordIsByteExact) {
    EXPECT_EQ(formatLogRecord(kLive), kLiveLine);
    EXPECT_EQ(formatLogRecord(kDx), kDxLine);
}

TEST(LogFile, RefusesFieldsThatWouldBreakTheRecord) {
    Contact quoted = kLive;
    // A double quote inside a field would end the quoted field early, and a line feed would split
    // the record over two lines. Both are refused, so the result tests false.
    quoted.call = "K1\"AB";
    EXPECT_FALSE(formatLogRecord(quoted));
    Contact broken = kLive;
    broken.country = "US\nA";
    EXPECT_FALSE(formatLogRecord(broken));
}

// A control character in any field, a NUL most of all, would be stored for good: it is refused
// before anything is written, so every record written reads back.
TEST(LogFile, RefusesAControlCharacterOnWriteAsOnRead) {
    // Each case pairs a pointer to one Contact field with a byte, so the loop can damage every
    // field through the same code.
    struct Case {
        std::string Contact::*field;
        char byte;
    };
    const Case cases[] = {{&Contact::call, '\0'},      {&Contact::call, '\x1B'}, {&Contact::section, '\t'},
                          {&Contact::country, '\x7F'}, {&Contact::date, '\x01'}, {&Contact::time, '\x1F'}};
    for (const Case& c : cases) {
        Contact damaged = kLive;
        (damaged.*c.field).insert(1, 1, c.byte);
        // Printed as an unsigned number, so a failure names 127 for DEL rather than a negative
        // char.
        const int code = static_cast<unsigned char>(c.byte);
        EXPECT_FALSE(formatLogRecord(damaged)) << code;
        TempFolder folder;
        FailingFiles files;
        // The append refuses the contact before any file is created.
        EXPECT_FALSE(appendToLog(files, folder.file("Log.txt"), damaged)) << code;
        EXPECT_FALSE(folder.exists("Log.txt")) << code;
        folder.write("Log.txt", kLiveLine);
        // One bad contact in the list stops the whole rewrite, and the earlier good record kDx is
        // not written either.
        EXPECT_FALSE(rewriteLog(files, folder.file("Log.txt"), {kDx, damaged})) << code;
        EXPECT_EQ(folder.read("Log.txt"), kLiveLine) << code;
    }
    // Bytes above ASCII are text, not control characters.
    Contact accented = kLive;
    // The pair C2 85 passes too, though in UTF-8 it encodes a C1 control. The check looks at
    // single bytes, and these are above 0x7F.
    accented.country = "M\xC3\xA9xico\xC2\x85";
    EXPECT_TRUE(formatLogRecord(accented));
}

TEST(LogFile, ParsesWhatItWrites) {
    std::string error;
    // parseLog returns the records, or a result that tests false with the reason left in error.
    const auto records = parseLog(kLiveLine + kDxLine, error);
    ASSERT_TRUE(records) << error;
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0], kLive);
    EXPECT_EQ((*records)[1], kDx);
}

// A contact with the radio's frequency has it as an eighth field; the records without one beside
// it keep their seven fields byte for byte, and both kinds read back as written.
TEST(LogFile, TheFrequencyIsAnEighthFieldOnlyWhereStored) {
    Contact tuned = kLive;
    tuned.frequency = "1832.5";
    // The tuned line is kLive's line without its CR LF, then a comma, the quoted frequency and CR
    // LF.
    const std::string tunedLine = kLiveLine.substr(0, kLiveLine.size() - 2) + ",\"1832.5\"\r\n";
    EXPECT_EQ(formatLogRecord(tuned), tunedLine);
    EXPECT_EQ(formatLogRecord(kDx), kDxLine);
    std::string error;
    // Seven- and eight-field lines are mixed in one file, and each reads back as the Contact it
    // was written from.
    const auto records = parseLog(kDxLine + tunedLine + kLiveLine, error);
    ASSERT_TRUE(records) << error;
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0], kDx);
    EXPECT_EQ((*records)[1], tuned);
    EXPECT_EQ((*records)[2], kLive);
    TempFolder folder;
    FailingFiles files;
    // Rewriting the parsed records reproduces the file byte for byte, including which lines carry
    // an eighth field.
    ASSERT_TRUE(rewriteLog(files, folder.file("Log.txt"), *records));
    EXPECT_EQ(folder.read("Log.txt"), kDxLine + tunedLine + kLiveLine);
    // A frequency the log could not read back is refused before anything is written.
    Contact garbled = kLive;
    // A comma is accepted when the operator types a frequency, but it is not the stored form, so
    // the record is refused and Log.txt is unchanged.
    garbled.frequency = "1832,5";
    EXPECT_FALSE(formatLogRecord(garbled));
    EXPECT_FALSE(appendToLog(files, folder.file("Log.txt"), garbled));
    EXPECT_EQ(folder.read("Log.txt"), kDxLine + tunedLine + kLiveLine);
}

TEST(LogFile, AcceptsLfAloneAndEmptyLines) {
    // The text is an empty LF line, then kLive ended by LF alone, then an LF and a CR LF empty
    // line, then kDx. Empty lines are skipped and a bare LF ends a record, so two records result.
    std::string edited = "\n" + kLiveLine.substr(0, kLiveLine.size() - 2) + "\n\n\r\n" + kDxLine;
    std::string error;
    const auto records = parseLog(edited, error);
    ASSERT_TRUE(records) << error;
    EXPECT_EQ(records->size(), 2u);
}

// 11000 records parse, and the 11001st is refused with its record and line named. The two numbers
// match because the file has no empty lines.
TEST(LogFile, CapacityIsElevenThousandRecords) {
    std::string error;
    const auto full = parseLog(manyRecords(11000), error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->size(), 11000u);
    EXPECT_FALSE(parseLog(manyRecords(11001), error));
    EXPECT_EQ(error, "record 11001, line 11001: a log holds at most 11000 records");
}

TEST(LogFile, DamagedRecordsFail) {
    // Each damage is in the second record, so the error must name record 2 and not blame the
    // intact first one.
    const std::string cases[] = {
        kLiveLine + kDxLine.substr(0, 20),         // cut inside a quoted field
        kLiveLine + "\"G3XYZ\",\"579\",\"\"\r\n",  // cut after three fields
        kLiveLine + "\"K1\"AB\",\"599\",\"CT\",\"599\",\"USA\",\"2026/12/05\",\"22:01:07\"\r\n",
    };
    for (const auto& content : cases) {
        std::string error;
        EXPECT_FALSE(parseLog(content, error)) << content;
        EXPECT_NE(error.find("record 2"), std::string::npos) << error;
    }
}

TEST(LogFile, SkipsALeadingByteOrderMark) {
    // The UTF-8 byte-order mark is skipped only at the start of the text. It may be followed by an
    // empty line, and the mark alone yields an empty log.
    const std::string mark = "\xEF\xBB\xBF";
    std::string error;
    const auto records = parseLog(mark + kLiveLine + kDxLine, error);
    ASSERT_TRUE(records) << error;
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0], kLive);
    EXPECT_EQ((*records)[1], kDx);
    const auto afterEmptyLine = parseLog(mark + "\r\n" + kDxLine, error);
    ASSERT_TRUE(afterEmptyLine) << error;
    EXPECT_EQ(*afterEmptyLine, std::vector<Contact>{kDx});
    const auto markAlone = parseLog(mark, error);
    ASSERT_TRUE(markAlone) << error;
    EXPECT_TRUE(markAlone->empty());
}

// A damaged line is named, and never read together with its neighbours into shifted records.
struct DamagedLine {
    // Describes the damage in the test name.
    const char* what;
    std::string content;
    // The exact message parseLog must leave in its error string.
    std::string error;
    friend void PrintTo(const DamagedLine& c, std::ostream* os) {
        *os << c.what << ": " << testing::quoted(c.content) << " → " << testing::quoted(c.error);
    }
};

class DamagedLogLine : public ::testing::TestWithParam<DamagedLine> {};

TEST_P(DamagedLogLine, IsRefusedWithItsRecordLineAndReason) {
    std::string error;
    EXPECT_FALSE(parseLog(GetParam().content, error));
    EXPECT_EQ(error, GetParam().error);
}

// kLive's line without CR LF, so a case can add an eighth field or end the line differently.
const std::string kLiveUnended = kLiveLine.substr(0, kLiveLine.size() - 2);

// The line with one byte put in at `at`.
std::string withByte(std::string line, std::size_t at, char byte) {
    line.insert(at, 1, byte);
    return line;
}
// kDx's first six fields with no time and no line end, so a case can end the line early.
const std::string kDxSixFields = "\"G3XYZ\",\"579\",\"\",\"599\",\"England\",\"2026/12/05\"";

// Each case names the record number and the line number separately. Line numbers count the empty
// LF and CR LF lines, and a CR alone also ends a line. The six-then-eight case shows that fields
// are never carried over to the next line: joined across lines, they would parse as two
// seven-field records, shifted by one. A byte-order mark in mid-file becomes a bare field holding
// a quote. Control bytes are reported by their decimal code.
INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedLogLine,
    ::testing::Values(
        DamagedLine{
            "a record split over two lines",
            kLiveLine + "\"G3XYZ\",\"579\",\"\"\r\n\"599\",\"England\",\"2026/12/05\",\"22:03\"\r\n" + kLiveLine,
            "record 2, line 2: the line holds 3 fields, not 7 or 8"},
        DamagedLine{"six fields, then eight: read across lines these would make two shifted records",
                    kLiveLine + kDxSixFields + "\r\n\"22:03\"," + kLiveLine,
                    "record 2, line 2: the line holds 6 fields, not 7 or 8"},
        DamagedLine{"an eighth field that is no frequency", kLiveLine + kLiveUnended + ",\"extra\"\r\n" + kDxLine,
                    "record 2, line 2: field 8 is not a frequency in kHz such as 1832.5"},
        DamagedLine{"a comma after the last field", kLiveUnended + ",\r\n" + kDxLine,
                    "record 1, line 1: field 8 is not a frequency in kHz such as 1832.5"},
        DamagedLine{"a frequency with two decimals", kLiveUnended + ",\"1832.55\"\r\n",
                    "record 1, line 1: field 8 is not a frequency in kHz such as 1832.5"},
        DamagedLine{"nine fields", kLiveUnended + ",\"1832.5\",\"x\"\r\n" + kDxLine,
                    "record 1, line 1: the line holds 9 fields, not 7 or 8"},
        DamagedLine{"a field after the frequency that is itself damaged", kLiveUnended + ",\"1832.5\",\"x\",\"y\r\n",
                    "record 1, line 1: the line holds more than 8 fields"},
        DamagedLine{"one field on a line, counted past empty LF and CR LF lines",
                    kLiveLine + "\r\n\n\"G3XYZ\"\n" + kDxLine, "record 2, line 4: the line holds 1 field, not 7 or 8"},
        DamagedLine{"one field ended by CR alone", kLiveUnended + "\r\"G3XYZ\"\r" + kDxLine,
                    "record 2, line 2: the line holds 1 field, not 7 or 8"},
        DamagedLine{"a bare field holding a double quote",
                    kLiveLine + "\"G3XYZ\",5\"79,\"\",\"599\",\"England\",\"2026/12/05\",\"22:03\"\r\n",
                    "record 2, line 2: field 2 holds a double quote"},
        DamagedLine{"a byte-order mark that does not open the file", kLiveLine + "\xEF\xBB\xBF" + kDxLine,
                    "record 2, line 2: field 1 holds a double quote"},
        DamagedLine{"cut inside a quoted field by the end of the file", kLiveLine + kDxLine.substr(0, 20),
                    "record 2, line 2: a quoted field has no closing quote"},
        DamagedLine{"cut after three fields by the end of the file", kLiveLine + "\"G3XYZ\",\"579\",\"\"",
                    "record 2, line 2: the line holds 3 fields, not 7 or 8"},
        DamagedLine{"text after a quoted field", kLiveLine + kLiveLine + "\"K1\"AB\"" + kLiveLine.substr(7),
                    "record 3, line 3: unexpected text after a quoted field"},
        DamagedLine{"a NUL in the call", kLiveLine + withByte(kDxLine, 3, '\0') + kLiveLine,
                    "record 2, line 2: field 1 holds the control character 0"},
        DamagedLine{"a NUL at the start of the first call", withByte(kLiveLine, 1, '\0'),
                    "record 1, line 1: field 1 holds the control character 0"},
        DamagedLine{"an escape in the country of a record after an empty line",
                    kLiveLine + "\r\n" + withByte(kDxLine, kDxLine.find("England"), '\x1B'),
                    "record 2, line 3: field 5 holds the control character 27"},
        DamagedLine{"a tab inside the quotes of an empty section",
                    kLiveLine + withByte(kDxLine, kDxLine.find("\"\"") + 1, '\t'),
                    "record 2, line 2: field 3 holds the control character 9"},
        DamagedLine{"a DEL in a bare time", "K1ABC,599,CT,599,USA,2026/12/05,22:01\x7F\r\n",
                    "record 1, line 1: field 7 holds the control character 127"}));

// Blanks and tabs outside the quotes are ignored, including a tab before the first field and one
// before CR LF. The record equals kLive.
TEST(LogFile, BlanksAndTabsBetweenFieldsAreNoDamage) {
    std::string error;
    const auto records =
        parseLog("\t\"K1ABC\" ,\t\"599\",\"CT\",\"599\",\"USA\",\"2026/12/05\",\"22:01:07\"\t\r\n", error);
    ASSERT_TRUE(records) << error;
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->front(), kLive);
}

TEST(LogFile, AppendAddsOneSyncedLineAndMendsAMissingLineEnd) {
    TempFolder folder;
    FailingFiles files;
    const std::string path = folder.file("Log.txt");
    // The first append creates the file holding exactly one line.
    ASSERT_TRUE(appendToLog(files, path, kLive));
    EXPECT_EQ(folder.read("Log.txt"), kLiveLine);

    // Without the CR LF, the next record would join the last one. The append writes the missing
    // line end first.
    folder.write("Log.txt", kLiveLine.substr(0, kLiveLine.size() - 2));  // edited by hand, no line end
    ASSERT_TRUE(appendToLog(files, path, kDx));
    EXPECT_EQ(folder.read("Log.txt"), kLiveLine + kDxLine);
}

TEST(LogFile, AppendRefusesABadFieldAndWritesNothing) {
    TempFolder folder;
    FailingFiles files;
    Contact bad = kLive;
    // A quote in the section is refused, and no file is left behind.
    bad.section = "C\"T";
    EXPECT_FALSE(appendToLog(files, folder.file("Log.txt"), bad));
    EXPECT_FALSE(folder.exists("Log.txt"));
}

TEST(LogFile, FailedRewriteLeavesTheOldFile) {
    TempFolder folder;
    FailingFiles files;
    folder.write("Log.txt", kLiveLine);
    // With failReplace set, the rewrite fails and Log.txt keeps its old line. Once cleared, the
    // same call replaces the content with the records in the order given.
    files.failReplace = true;
    EXPECT_FALSE(rewriteLog(files, folder.file("Log.txt"), {kDx}));
    EXPECT_EQ(folder.read("Log.txt"), kLiveLine);
    files.failReplace = false;
    ASSERT_TRUE(rewriteLog(files, folder.file("Log.txt"), {kDx, kLive}));
    EXPECT_EQ(folder.read("Log.txt"), kDxLine + kLiveLine);
}

}  // namespace
}  // namespace topband
