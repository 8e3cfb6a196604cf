/*
 * Tests the fourteen-line settings file from both sides. formatSpotSettings turns settings into
 * exact text, or into nothing when a value could not be read back. readSpotSettings parses that
 * text back, putting up with other editors' changes, and gives nothing plus a line-numbered error
 * on any bad line. writeSpotSettings and loadSpotSettings reach a real folder through
 * FailingFiles, find the file whatever the case of its name, and leave the old file when the final
 * replace fails.
 */
#include <gtest/gtest.h>

#include "spots/spot_settings_file.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/case_printing.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::TempFolder;

const std::string kFile =
    "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n0\r\n#FALSE#"
    "\r\n\"03\"\r\n\"7300\"\r\n"
    "\"dxc.example.org\"\r\n";

SpotSettings telnet() {
    SpotSettings s;
    s.SpotSource = "Telnet";
    s.telnetPort = "7300";
    s.telnetHost = "dxc.example.org";
    return s;
}

// The TNC settings give every one of the fourteen lines a value that differs from the defaults;
// the empty telnet port and host are written as "".
TEST(SpotSettingsFile, WritesFourteenLinesByteExactAndReadsThemBack) {
    EXPECT_EQ(formatSpotSettings(telnet()), kFile);
    std::string error;
    EXPECT_EQ(readSpotSettings(kFile, error), telnet()) << error;

    SpotSettings tnc;
    tnc.BaudText = "19200";
    tnc.ParityText = "E";
    tnc.DataBitsText = "7";
    tnc.StopBitsText = "2";
    tnc.CommPortNumber = 10;
    tnc.PowerLine = "D";
    tnc.SpotSource = "TNC";
    tnc.convertToHex = true;
    tnc.HandshakeMode = 4;
    tnc.listDxOnly = true;
    tnc.listOption = true;
    tnc.hexText = "1B";
    const auto written = formatSpotSettings(tnc);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written,
              "\"19200\"\r\n\"E\"\r\n\"7\"\r\n\"2\"\r\n10\r\n\"D\"\r\n\"TNC\"\r\n1\r\n4\r\n1\r\n#TRUE#\r\n\"1B\"\r\n"
              "\"\"\r\n\"\"\r\n");
    EXPECT_EQ(readSpotSettings(*written, error), tnc) << error;
    // commSettingsText joins the first four lines with commas; the defaults give 9600,N,8,1.
    EXPECT_EQ(commSettingsText(tnc), "19200,E,7,2");
    EXPECT_EQ(commSettingsText(SpotSettings{}), "9600,N,8,1");
}

TEST(SpotSettingsFile, ReadsWhatOtherEditorsMakeOfIt) {
    std::string error;
    // LF line ends, a byte-order mark, values sharing a line, the truth in lower case.
    const std::string edited =
        "\xEF\xBB\xBF\"9600\",\"N\"\n\"8\"\n\"1\"\n1\n\"N\"\n\"Telnet\"\n0\n3\n0\n#false#\n\"03\"\n\"7300\"\n"
        "\"dxc.example.org\"\n";
    EXPECT_EQ(readSpotSettings(edited, error), telnet()) << error;
    // A source never chosen before Done was clicked.
    std::string noSource = kFile;
    // Eight characters is the length of the quoted "Telnet", replaced by an empty quoted value
    // that still reads.
    noSource.replace(noSource.find("\"Telnet\""), 8, "\"\"");
    const auto read = readSpotSettings(noSource, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->SpotSource, "");
}

// One broken line: its number from 1 to 14, its replacement including the line end, where empty
// drops the line, and the expected error.
struct Damage {
    int line;
    std::string value;  // replaces the line
    std::string error;
    friend void PrintTo(const Damage& c, std::ostream* os) {
        *os << "line " << c.line << " = " << testing::quoted(c.value) << " → " << testing::quoted(c.error);
    }
};

class DamagedSpotSettingsFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSpotSettingsFile, GivesNothingSoThatTheDefaultsStay) {
    std::string content;
    std::size_t at = 0;
    for (int line = 1; line <= 14; ++line) {
        const std::size_t end = kFile.find("\r\n", at) + 2;
        content += line == GetParam().line ? GetParam().value : kFile.substr(at, end - at);
        at = end;
    }
    std::string error;
    EXPECT_FALSE(readSpotSettings(content, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedSpotSettingsFile,
    ::testing::Values(
        Damage{1, "\"38400\"\r\n", "line 1: \"38400\" is not a setting of this line"},
        Damage{2, "\"X\"\r\n", "line 2: \"X\" is not a setting of this line"},
        Damage{3, "\"9\"\r\n", "line 3: \"9\" is not a setting of this line"},
        Damage{4, "\"0\"\r\n", "line 4: \"0\" is not a setting of this line"},
        Damage{5, "11\r\n", "line 5: \"11\" is not a whole number from 1 to 10"},
        Damage{5, "0\r\n", "line 5: \"0\" is not a whole number from 1 to 10"},
        Damage{6, "\"Q\"\r\n", "line 6: \"Q\" is not a setting of this line"},
        Damage{7, "\"telnet\"\r\n", "line 7: \"telnet\" is not a setting of this line"},
        Damage{8, "2\r\n", "line 8: \"2\" is not a whole number from 0 to 1"},
        Damage{9, "5\r\n", "line 9: \"5\" is not a whole number from 1 to 4"},
        Damage{11, "TRUE\r\n", "line 11: \"TRUE\" is not #TRUE# or #FALSE#"},
        Damage{12, "\"03\r\n", "line 12: a quoted field has no closing quote"},
        Damage{14, "\"" + std::string(256, 'x') + "\"\r\n", "line 14: the value is longer than 255 characters"},
        Damage{14, "", "line 14: the file ends inside a record"}));

TEST(SpotSettingsFile, AShortOrEmptyFileGivesNothing) {
    std::string error;
    EXPECT_FALSE(readSpotSettings("", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(readSpotSettings(kFile.substr(0, kFile.size() / 2), error));
    EXPECT_FALSE(readSpotSettings(std::string(5000, '\0'), error));
}

// A quote, CR LF, LF or 256 characters could not be read back, so format gives nothing and write
// makes no file; exactly kSpotFieldMaxLength characters make a round trip.
TEST(SpotSettingsFile, RefusesATextThatCouldNotBeReadBack) {
    for (const std::string& bad :
         {std::string("dx\"c"), std::string("dxc\r\n"), std::string("dxc\n"), std::string(256, 'x')}) {
        SpotSettings s = telnet();
        s.telnetHost = bad;
        EXPECT_FALSE(formatSpotSettings(s)) << testing::quoted(bad);
        TempFolder folder;
        FailingFiles files;
        EXPECT_FALSE(writeSpotSettings(files, folder.path(), s));
        EXPECT_FALSE(folder.exists(kSpotSettingsFileName));
    }
    SpotSettings longest = telnet();
    longest.telnetHost = std::string(kSpotFieldMaxLength, 'x');
    std::string error;
    EXPECT_EQ(readSpotSettings(formatSpotSettings(longest).value_or(""), error), longest) << error;
}

// The file is found under a lower-case name; writing leaves one file, named PackSpot.txt.
TEST(SpotSettingsFile, OneFileWhateverTheCaseOfItsName) {
    TempFolder folder;
    FailingFiles files;
    folder.write("packspot.TXT", kFile);
    std::string error;
    EXPECT_EQ(loadSpotSettings(files, folder.path(), error), telnet()) << error;

    SpotSettings changed = telnet();
    changed.telnetPort = "8000";
    ASSERT_TRUE(writeSpotSettings(files, folder.path(), changed));
    EXPECT_EQ(files.list(folder.path()), std::vector<std::string>{"PackSpot.txt"});
    EXPECT_EQ(folder.read("PackSpot.txt"), *formatSpotSettings(changed));
    EXPECT_EQ(loadSpotSettings(files, folder.path(), error), changed) << error;
}

TEST(SpotSettingsFile, AFailedWriteLeavesTheOldFile) {
    TempFolder folder;
    FailingFiles files;
    folder.write("PackSpot.txt", kFile);
    // failReplace makes the last step of the write fail, and the old content stays.
    files.failReplace = true;
    EXPECT_FALSE(writeSpotSettings(files, folder.path(), SpotSettings{}));
    EXPECT_EQ(folder.read("PackSpot.txt"), kFile);
}

TEST(SpotSettingsFile, NoFileOrAHugeOneLoadsNothing) {
    TempFolder folder;
    FailingFiles files;
    std::string error;
    EXPECT_FALSE(loadSpotSettings(files, folder.path(), error));
    EXPECT_FALSE(error.empty());
    // kFile padded with a megabyte of spaces loads nothing.
    folder.write("PackSpot.txt", kFile + std::string(1 << 20, ' '));
    EXPECT_FALSE(loadSpotSettings(files, folder.path(), error));
}

}  // namespace
}  // namespace topband
