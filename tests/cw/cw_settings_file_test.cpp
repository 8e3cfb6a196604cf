/*
 * Checks the cw.txt settings format: eighteen fields of quoted text and bare numbers with CRLF
 * endings, in a fixed order. Tests format a known CwSettings to exact bytes and read it back. They
 * accept fields sharing a line after a byte-order mark. A damaged file must report its first bad
 * line while keeping the fields read before it. Text that could not be read back is refused. Files
 * are loaded and written through a file service whose replace step can be made to fail, inside a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include "cw/cw_settings_file.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/case_printing.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::TempFolder;

// Order of lines: messages 0 to 8, port, speed, messages 9 and 10, word space, interface, parallel
// address, display flag, repeat pause. Only the interface and the display flag are written
// unquoted.
const std::string kFile =
    "\"CQ TEST W1XYZ\"\r\n\"TU $ 5NN\"\r\n\"W1XYZ\"\r\n\"\"\r\n\"AGN?\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"VVV DE \"\r\n"
    "\"2\"\r\n\"24\"\r\n\"TU !\"\r\n\"* *\"\r\n\"-3\"\r\n1\r\n\"&H278\"\r\n0\r\n\"4.5\"\r\n";

// The settings kFile holds, so formatting and reading can both be compared with it; the display
// flag's 0 is false.
CwSettings sample() {
    CwSettings s;
    s.messages = {"CQ TEST W1XYZ", "TU $ 5NN", "W1XYZ", "", "AGN?", "", "", "", "VVV DE ", "TU !", "* *"};
    s.port = "2";
    s.speed = "24";
    s.wordSpace = "-3";
    s.interface = 1;
    s.parallelAddress = "&H278";
    s.displayText = false;
    s.repeatPause = "4.5";
    return s;
}

TEST(CwSettingsFile, WritesEighteenFieldsByteExactAndReadsThemBack) {
    // Both directions must agree byte for byte, which pins the field order and line endings.
    EXPECT_EQ(formatCwSettings(sample()), kFile);
    CwSettings read;
    std::string error;
    ASSERT_TRUE(readCwSettingsInto(kFile, read, error)) << error;
    EXPECT_EQ(read, sample());
}

// A quoted "1" is accepted for the numeric interface, and spaces around a comma are skipped, as
// "2" , shows.
TEST(CwSettingsFile, ReadsCommasBareNumbersAndAByteOrderMark) {
    // Fields may share a line; a quoted number is still a number.
    std::string commas =
        "\xEF\xBB\xBF\"CQ TEST W1XYZ\",\"TU $ 5NN\",\"W1XYZ\",\"\",\"AGN?\",\"\",\"\",\"\",\"VVV DE \"\r\n"
        "\"2\" , \"24\",\"TU !\",\"* *\",\"-3\",\"1\",\"&H278\",0,\"4.5\"\r\n";
    CwSettings read;
    std::string error;
    ASSERT_TRUE(readCwSettingsInto(commas, read, error)) << error;
    EXPECT_EQ(read, sample());
}

// A file damaged at `line`: the fields before it are read, the others keep what they held.
struct DamagedAt {
    // Line of kFile, counted from 1, at which the damage begins.
    int line;
    std::string rest;  // replaces the line and all after it
    // The exact text readCwSettingsInto must report, including the line prefix.
    std::string error;
    friend void PrintTo(const DamagedAt& c, std::ostream* os) {
        *os << "line " << c.line << ": " << testing::quoted(c.rest) << " → " << testing::quoted(c.error);
    }
};

class DamagedCwSettingsFile : public ::testing::TestWithParam<DamagedAt> {};

TEST_P(DamagedCwSettingsFile, KeepsTheFieldsBeforeTheDamage) {
    const DamagedAt& c = GetParam();
    std::size_t at = 0;
    for (int i = 1; i < c.line; ++i) at = kFile.find("\r\n", at) + 2;
    CwSettings read;  // the window's design values
    std::string error;
    // Reading fails, yet read keeps every field finished before the damaged line.
    EXPECT_FALSE(readCwSettingsInto(kFile.substr(0, at) + c.rest, read, error));
    EXPECT_EQ(error, c.error);

    const CwSettings full = sample();
    CwSettings expected;
    // A field whose line comes before the damage comes from sample(); every other field keeps its
    // default.
    for (std::size_t i = 0; i < 9; ++i)
        if (static_cast<int>(i) + 1 < c.line) expected.messages[i] = full.messages[i];
    // Copies one member through a pointer to member when its file line lies before the damage.
    const auto keep = [&](int fieldLine, auto member) {
        if (fieldLine < c.line) expected.*member = full.*member;
    };
    keep(10, &CwSettings::port);
    keep(11, &CwSettings::speed);
    // Messages 9 and 10 sit between speed and word space in the file, so they are checked on their
    // own lines.
    if (12 < c.line) expected.messages[9] = full.messages[9];
    if (13 < c.line) expected.messages[10] = full.messages[10];
    keep(14, &CwSettings::wordSpace);
    keep(15, &CwSettings::interface);
    keep(16, &CwSettings::parallelAddress);
    keep(17, &CwSettings::displayText);
    keep(18, &CwSettings::repeatPause);
    EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedCwSettingsFile,
    ::testing::Values(
        DamagedAt{1, "", "line 1: the file ends inside a record"},
        DamagedAt{2, "\"TU \"HI\"\r\n", "line 2: unexpected text after a quoted field"},
        DamagedAt{5, "AGN\"?\r\n", "line 5: the value holds a double quote"},
        DamagedAt{9, "\"" + std::string(251, 'V') + "\"\r\n", "line 9: the value is longer than 250 characters"},
        DamagedAt{12, "\"TU !\r\n", "line 12: a quoted field has no closing quote"},
        DamagedAt{15, "4\r\n", "line 15: 4 is no keying interface"},
        DamagedAt{15, "RTS\r\n", "line 15: \"RTS\" is not a whole number from 0 to 5"},
        DamagedAt{17, "2\r\n\"0\"\r\n", "line 17: \"2\" is not a whole number from 0 to 1"},
        DamagedAt{18, "", "line 18: the file ends inside a record"}));

// An empty ninth message is read as "VVV DE "; the empty fourth shows that only that slot is
// filled in.
TEST(CwSettingsFile, AnEmptyF9MessageReadsAsTheTestMessage) {
    std::string emptyF9 = kFile;
    // Nine characters: VVV DE with its trailing space and both quotes, replaced by an empty quoted
    // field.
    emptyF9.replace(emptyF9.find("\"VVV DE \""), 9, "\"\"");
    CwSettings read;
    std::string error;
    ASSERT_TRUE(readCwSettingsInto(emptyF9, read, error)) << error;
    EXPECT_EQ(read.messages[8], "VVV DE ");
    // Only the ninth: the others stay empty.
    EXPECT_EQ(read.messages[3], "");
}

TEST(CwSettingsFile, RefusesATextThatCouldNotBeReadBack) {
    // A double quote, CRLF or a lone line feed inside a message would break the quoted field on
    // reading, so formatCwSettings gives nothing to write.
    for (const char* bad : {"TU \"HI\"", "TU\r\nHI", "TU\n"}) {
        CwSettings s = sample();
        s.messages[3] = bad;
        EXPECT_FALSE(formatCwSettings(s)) << testing::quoted(bad);
    }
}

TEST(CwSettingsFile, OneFileWhateverTheCaseOfItsName) {
    TempFolder folder;
    FailingFiles files;
    // Written in lower case; loading must still find it.
    folder.write("cw.txt", kFile);
    CwSettings read;
    std::string error;
    ASSERT_TRUE(loadCwSettings(files, folder.path(), read, error)) << error;
    EXPECT_EQ(read, sample());

    CwSettings changed = sample();
    changed.speed = "30";
    ASSERT_TRUE(writeCwSettings(files, folder.path(), changed));
    // Writing replaces it under the name CW.txt, so the folder ends with a single settings file,
    // which loads back with the new speed.
    EXPECT_EQ(files.list(folder.path()), std::vector<std::string>{"CW.txt"});
    CwSettings again;
    ASSERT_TRUE(loadCwSettings(files, folder.path(), again, error)) << error;
    EXPECT_EQ(again, changed);
}

TEST(CwSettingsFile, AFailedWriteLeavesTheOldFile) {
    TempFolder folder;
    FailingFiles files;
    folder.write("cw.txt", kFile);
    // With the replace step failing, the old cw.txt must keep its bytes and no CW.txt may appear.
    files.failReplace = true;
    EXPECT_FALSE(writeCwSettings(files, folder.path(), CwSettings{}));
    EXPECT_EQ(folder.read("cw.txt"), kFile);
    EXPECT_FALSE(folder.exists("CW.txt"));
}

TEST(CwSettingsFile, NoFileIsAFailedLoadThatChangesNothing) {
    TempFolder folder;
    FailingFiles files;
    CwSettings read;
    std::string error;
    // Without a file, loading fails with an error text and leaves the defaults untouched.
    EXPECT_FALSE(loadCwSettings(files, folder.path(), read, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read, CwSettings{});
}

}  // namespace
}  // namespace topband
