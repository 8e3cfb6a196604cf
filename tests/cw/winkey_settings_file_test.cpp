#include <gtest/gtest.h>

#include "core/user_folders.h"
#include "cw/winkey_settings_file.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/case_printing.h"
#include "tests/support/installed_data.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::installedDataFile;
using testing::TempFolder;

const std::string kFile = "3\r\n\"24\"\r\n\"55\"\r\n\"2\"\r\n\"4\"\r\n\"60\"\r\n5\r\n32\r\n";

WinKeySettings sample() { return {3, "24", "55", "2", "4", "60", kPinPtt, kModeUltimatic}; }

TEST(WinKeySettingsFile, WritesEightFieldsByteExactAndReadsThemBack) {
    EXPECT_EQ(formatWinKeySettings(sample()), kFile);
    WinKeySettings read;
    std::string error;
    ASSERT_TRUE(readWinKeySettingsInto(kFile, read, error)) << error;
    EXPECT_EQ(read, sample());
}

// A file that ends early or is damaged: the fields before the end or the damage are read, the
// others keep their defaults (Tone and Iambic B for the last two).
struct WinKeyFileCase {
    std::string content;
    bool reads;
    WinKeySettings expected;
    friend void PrintTo(const WinKeyFileCase& c, std::ostream* os) { *os << testing::quoted(c.content); }
};

class WinKeyFileContent : public ::testing::TestWithParam<WinKeyFileCase> {};

TEST_P(WinKeyFileContent, ReadsWhatItCanAndStopsAtTheDamage) {
    const WinKeyFileCase& c = GetParam();
    WinKeySettings read;
    std::string error;
    EXPECT_EQ(readWinKeySettingsInto(c.content, read, error), c.reads) << error;
    EXPECT_EQ(error.empty(), c.reads) << error;
    EXPECT_EQ(read, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WinKeyFileContent,
    ::testing::Values(
        // Six lines: the pin and mode stay Tone and Iambic B.
        WinKeyFileCase{"3\r\n\"24\"\r\n\"55\"\r\n\"2\"\r\n\"4\"\r\n\"60\"\r\n",
                       true,
                       {3, "24", "55", "2", "4", "60", kPinTone, kModeIambicB}},
        // Seven lines: the pin is read, the mode stays.
        WinKeyFileCase{"3\n\"24\"\n\"55\"\n\"2\"\n\"4\"\n\"60\"\n8\n",
                       true,
                       {3, "24", "55", "2", "4", "60", kPinKey5Out3Off, kModeIambicB}},
        // A text that is no number is kept for the field to judge.
        WinKeyFileCase{"0\r\n\"x\"\r\n\"50\"\r\n\"0\"\r\n\"0\"\r\n\"abc\"\r\n",
                       true,
                       {0, "x", "50", "0", "0", "abc", kPinTone, kModeIambicB}},
        // A port that does not fit in a byte is damage: nothing is read.
        WinKeyFileCase{"256\r\n\"24\"\r\n", false, {}},
        // Ends after the speed: the speed is read.
        WinKeyFileCase{"2\r\n\"30\"\r\n", false, {2, "30", "50", "0", "0", "50", kPinTone, kModeIambicB}},
        // An overlong field stops the reading there.
        WinKeyFileCase{"2\r\n\"30\"\r\n\"" + std::string(11, '5') + "\"\r\n",
                       false,
                       {2, "30", "50", "0", "0", "50", kPinTone, kModeIambicB}},
        // A mode that is no number: the pin before it is kept.
        WinKeyFileCase{kFile.substr(0, kFile.rfind("32")) + "B\r\n",
                       false,
                       {3, "24", "55", "2", "4", "60", kPinPtt, kModeIambicB}}));

TEST(WinKeySettingsFile, WritesAtomicallyAndAFailedWriteLeavesTheOldFile) {
    TempFolder folder;
    FailingFiles files;
    folder.write("WK.txt", kFile);
    files.failReplace = true;
    EXPECT_FALSE(writeWinKeySettings(files, folder.path(), WinKeySettings{}));
    EXPECT_EQ(folder.read("WK.txt"), kFile);
    files.failReplace = false;
    ASSERT_TRUE(writeWinKeySettings(files, folder.path(), WinKeySettings{}));
    WinKeySettings read = sample();
    std::string error;
    ASSERT_TRUE(loadWinKeySettings(files, folder.path(), read, error)) << error;
    EXPECT_EQ(read, WinKeySettings{});
}

TEST(WinKeySettingsFile, RefusesATextThatCouldNotBeReadBack) {
    WinKeySettings s = sample();
    s.ratio = "5\"0";
    EXPECT_FALSE(formatWinKeySettings(s));
}

// The program keeps the file in its data folder (Velmor), not in the working folder: the help
// page's list of where the files live must say the same.
TEST(WinKeySettingsFile, TheHelpPageListsItInTheDataFolder) {
    const std::string page = installedDataFile("read160.txt");
    const auto between = [&](const std::string& from, const std::string& to) {
        const std::size_t start = page.find(from), end = page.find(to, start);
        EXPECT_NE(start, std::string::npos) << from;
        EXPECT_NE(end, std::string::npos) << to;
        return start == std::string::npos || end == std::string::npos ? std::string() : page.substr(start, end - start);
    };
    const std::string workingFolder = between("It holds:", "Data files the folder lacks");
    const std::string documents = between("Below your documents folder", "Other settings");
    EXPECT_NE(workingFolder.find("CW.txt"), std::string::npos);
    EXPECT_EQ(workingFolder.find(kWinKeySettingsFileName), std::string::npos);
    EXPECT_NE(documents.find(std::string(kDataSubfolder) + " "), std::string::npos);
    EXPECT_NE(documents.find(kWinKeySettingsFileName), std::string::npos);
}

}  // namespace
}  // namespace topband
