#include <gtest/gtest.h>

#include <sstream>

#include "core/log_file.h"
#include "commands/lookup_command.h"
#include "platform/clock.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/installed_data.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

class LookupCommandTest : public ::testing::Test {
protected:
    LookupCommandTest() {
        files.documents = work.file("Documents");
        work.write("arrlpre2.txt", testing::installedDataFile("arrlpre2.txt"));
        // Newington, Connecticut.
        work.write("160pref.txt",
                   "\"W1AW\"\r\n\"CT\"\r\n5\r\n\"USA\"\r\n72.72\r\n41.71\r\n100\r\n192\r\n0\r\n0\r\n0\r\n");
        work.write("Log.txt", *formatLogRecord({"G3XYZ", "599", "", "599", "England", "2026/12/05", "22:01:07"}));
        EXPECT_TRUE(files.setCurrentFolder(work.path()));
    }
    std::string run(const std::vector<std::string>& calls, int expectedExit = 0) {
        std::ostringstream out, errors;
        EXPECT_EQ(runLookup(calls, day, files, installed, out, errors), expectedExit) << errors.str();
        lastErrors = errors.str();
        return out.str();
    }
    TempFolder work;
    // Real files, with the documents folder inside the test's own folder.
    testing::FailingFiles files;
    std::string installed = work.file("no installation");  // the installed data folder
    std::string lastErrors;
    std::int64_t day = daysFromCivil(2026, 12, 5);
};

// Each line of lookup output cut to its first six columns, the call to the duplicate mark.
std::string withoutSunColumns(const std::string& output) {
    std::istringstream lines(output);
    std::string cut;
    for (std::string line; std::getline(lines, line);) {
        std::size_t end = 0;
        for (int tab = 0; tab < 6 && end != std::string::npos; ++tab) end = line.find('\t', end + (tab > 0));
        cut += line.substr(0, end) + '\n';
    }
    return cut;
}

// The sunrise and sunset columns at the own position, Newington, on 2026-12-05. Here and below
// the times are those of NOAA's spreadsheet formulas in a separate Python script (see
// tests/core/sun_times_test.cpp) at the prefix table's positions.
constexpr const char* kOwnSun = "\t12:03\t21:20";

TEST_F(LookupCommandTest, PrintsWhatTheWindowShowsWithDupesAndSunTimes) {
    const std::string own = std::string(kOwnSun) + "\n";
    EXPECT_EQ(run({"g3xyz", "K1ABC", "JA1XYZ", "W1AW/MM", "QQ9Q"}),
              "G3XYZ\tEngland\tEU\t51\t3,283\tDUPE\t08:01\t15:52" + own + "K1ABC\tUSA\tNA\t\t\t\t13:07\t22:49" + own +
                  "JA1XYZ\tJapan\tAS\t335\t6,688\t\t21:44\t07:31" + own + "W1AW/MM\t\t\t\t\t\t\t" + own +
                  "QQ9Q\tNot Found\t\t\t\t\t\t" + own);
}

TEST_F(LookupCommandTest, PerUserPrefixFileWinsOverTheWorkingFolder) {
    work.write("Documents/KELVO Software/Shared/arrlpre2.txt", "\"G\",\"Testland\",\"EU\",1,52,0,0,0\r\n");
    EXPECT_EQ(run({"G3XYZ"}), std::string("G3XYZ\tTestland\tEU\t52\t3,317\tDUPE\t07:55\t15:54") + kOwnSun + "\n");
}

// Suffixes that name no place, the country file's exact calls and the positions of call
// areas, as the window shows them.
TEST_F(LookupCommandTest, ReadsPlacelessSuffixesExactCallsAndCallAreas) {
    EXPECT_EQ(withoutSunColumns(
                  run({"G4ABC/QRP", "K1ABC/LH", "W1AW/KH6/P", "W1AW/MM2", "R1FJL", "KC4AAA", "VE7ABC", "VE3EJ"})),
              "G4ABC/QRP\tEngland\tEU\t51\t3,283\t\n"
              "K1ABC/LH\tUSA\tNA\t\t\t\n"
              "W1AW/KH6/P\tHawaii\tOC\t283\t4,995\t\n"
              "W1AW/MM2\t\t\t\t\t\n"
              "R1FJL\tFranz Josef Land\tEU\t10\t3,711\t\n"
              "KC4AAA\tAntarctica\tSA\t180\t9,093\t\n"
              "VE7ABC\tCanada\tNA\t298\t2,466\t\n"
              "VE3EJ\tCanada\tNA\t294\t363\t\n");
}

// The sun columns come from the call area's position, not the country's, and say day or night
// where the sun neither rises nor sets; another date moves them.
TEST_F(LookupCommandTest, SunTimesAreTheCallAreasWithPolarDayAndNight) {
    const std::string own = std::string(kOwnSun) + "\n";
    EXPECT_EQ(run({"VE7ABC", "VE3EJ", "R1FJL", "KC4AAA"}),
              "VE7ABC\tCanada\tNA\t298\t2,466\t\t15:49\t00:20" + own + "VE3EJ\tCanada\tNA\t294\t363\t\t12:35\t21:41" +
                  own + "R1FJL\tFranz Josef Land\tEU\t10\t3,711\t\tnight\tnight" + own +
                  "KC4AAA\tAntarctica\tSA\t180\t9,093\t\tday\tday" + own);
    day = daysFromCivil(2026, 6, 21);
    EXPECT_EQ(run({"R1FJL"}), "R1FJL\tFranz Josef Land\tEU\t10\t3,711\t\tday\tday\t09:16\t00:29\n");
}

TEST_F(LookupCommandTest, WithoutAPrefixFileInTheFoldersReadsTheInstalledOne) {
    const std::string withFile = run({"JA1XYZ", "VE7ABC"});
    std::filesystem::remove(work.file("arrlpre2.txt"));
    installed = TOPBAND_INSTALLED_DATA_DIR;
    EXPECT_EQ(run({"JA1XYZ", "VE7ABC"}), withFile);
    EXPECT_EQ(lastErrors, "");
    EXPECT_FALSE(work.exists("arrlpre2.txt"));  // looking up changes nothing in the folder
}

TEST_F(LookupCommandTest, TheWorkingFolderWinsOverTheInstalledFile) {
    work.write("arrlpre2.txt", "\"G\",\"Testland\",\"EU\",1,52,0,0,0\r\n");
    installed = TOPBAND_INSTALLED_DATA_DIR;
    EXPECT_EQ(withoutSunColumns(run({"G4ABC"})), "G4ABC\tTestland\tEU\t52\t3,317\t\n");
}

TEST_F(LookupCommandTest, NoPrefixTableIsAnError) {
    std::filesystem::remove(work.file("arrlpre2.txt"));
    EXPECT_EQ(run({"G3XYZ"}, 1), "");
    EXPECT_NE(lastErrors.find("no prefix table"), std::string::npos);
}

}  // namespace
}  // namespace topband
