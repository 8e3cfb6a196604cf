/*
 * Tests how a command finds its working folder and the two per-user folders, and how
 * WorkingFolderReader reads the station, the prefix table and the log from them. The reader writes
 * every complaint to the error stream with the "topband: " prefix. Each test runs on real files in
 * a temporary folder that is also the current folder, with the documents folder placed inside it.
 */
#include "commands/working_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "core/log_file.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/installed_data.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

// A preferences file in which every value sits on its own CRLF-ended line, the own call first.
const std::string kStation = "\"W1AW\"\r\n\"CT\"\r\n5\r\n\"USA\"\r\n72.72\r\n41.71\r\n100\r\n192\r\n0\r\n0\r\n0\r\n";

class WorkingFolderTest : public ::testing::Test {
protected:
    // The documents folder has to be set before the current folder. The current folder must be
    // changed, or the reader would search some other folder.
    WorkingFolderTest() {
        files.documents = work.file("Documents");
        EXPECT_TRUE(files.setCurrentFolder(work.path()));
    }
    // Defaults to the real installed data folder. A test passes some other path to hide the
    // installed prefix table.
    WorkingFolderReader reader(const std::string& installed = TOPBAND_INSTALLED_DATA_DIR) {
        return WorkingFolderReader(files, installed, errors);
    }
    std::string prefsPath() const { return work.file("160pref.txt"); }

    TempFolder work;
    testing::FailingFiles files;
    std::ostringstream errors;
};

// Both per-user folders are placed under the documents folder, and only their paths are computed:
// no folder is created.
TEST_F(WorkingFolderTest, FindsTheWorkingAndPerUserFolders) {
    const Folders folders = commandFolders(files);
    EXPECT_EQ(folders.WorkingFolder, work.path());
    EXPECT_EQ(folders.SharedFolder, work.file("Documents/KELVO Software/Shared"));
    EXPECT_EQ(folders.DataFolder, work.file("Documents/KELVO Software/Velmor"));
    EXPECT_FALSE(work.exists("Documents"));  // nothing is made
}

// The argument is the remedy, which is printed only when the station cannot be read.
TEST_F(WorkingFolderTest, ReadsTheStation) {
    work.write("160pref.txt", kStation);
    const auto station = reader().station("set it up");
    ASSERT_TRUE(station);
    EXPECT_EQ(station->OwnCall, "W1AW");
    EXPECT_EQ(errors.str(), "");
}

// A required station is refused with its file, the reason and the remedy; an optional one
// stands in as the neutral station, said only when the command loses something by it.
TEST_F(WorkingFolderTest, AMissingOrDamagedStationIsSaidWithItsReason) {
    // The message gives the path, the reason and then the remedy, after "; ".
    EXPECT_FALSE(reader().station("set it up"));
    EXPECT_EQ(errors.str(), "topband: " + prefsPath() + ": no preferences file; set it up\n");

    errors.str("");
    work.write("160pref.txt", "\"W1AW\"\r\n\"CT\"\r\nfive\r\n");
    EXPECT_EQ(reader().stationOrNeutral("bearings are from 0 N 0 W"), Preferences{});
    EXPECT_NE(errors.str().find(prefsPath() + ": line 3"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("; bearings are from 0 N 0 W\n"), std::string::npos) << errors.str();

    errors.str("");
    // The damaged file is still in place, but an empty note means nothing is said.
    EXPECT_EQ(reader().stationOrNeutral(""), Preferences{});
    EXPECT_EQ(errors.str(), "");
}

TEST_F(WorkingFolderTest, AnUnreadableStationGivesTheSystemsReason) {
    // A folder by the file's name can be opened but not read, and the system's message for that
    // failure appears in the error.
    std::filesystem::create_directory(prefsPath());  // opens, but does not read
    EXPECT_FALSE(reader().station("set it up"));
    EXPECT_NE(errors.str().find(std::strerror(EISDIR)), std::string::npos) << errors.str();
}

// There is no arrlpre2.txt in the working folder, so the installed table, with more than 300
// prefixes, is read. Once a table of one prefix is written to the working folder, that table is
// read instead.
TEST_F(WorkingFolderTest, ThePrefixTableFallsBackToTheInstalledOne) {
    const auto installed = reader().prefixes();
    ASSERT_TRUE(installed);
    EXPECT_GT(installed->PrefixCount(), 300);
    EXPECT_EQ(errors.str(), "");

    work.write("arrlpre2.txt", "\"G\",\"Testland\",\"EU\",1,52,0,0,0\r\n");
    const auto own = reader().prefixes();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->PrefixCount(), 1);
}

// The message lists all three places that were searched, the installed folder last.
TEST_F(WorkingFolderTest, NoPrefixTableAnywhereEndsTheCommand) {
    EXPECT_FALSE(reader(work.file("nowhere")).prefixes());
    EXPECT_EQ(errors.str(), "topband: no prefix table found in the working folder, the per-user folders or " +
                                work.file("nowhere") + "\n");
}

// With no sections.txt in the folder, the installed sections file is used, and it holds more than
// 80 sections. Once the folder has its own file of two sections, that file is read. In both cases
// the logged CT counts as one section worked.
TEST_F(WorkingFolderTest, TheLogIsReadWithTheFoldersSections) {
    work.write("Log.txt", *formatLogRecord({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "22:01:07"}));
    Logbook installedSections;
    ASSERT_TRUE(reader().log(installedSections, true)) << errors.str();
    EXPECT_EQ(installedSections.log.ContactCount(), 1);
    EXPECT_EQ(installedSections.sections.SectionsWorked(), 1);

    work.write("sections.txt", "\"CT\",\"Connecticut\",\"1\"\r\n\"EMA\",\"Eastern Massachusetts\",\"1\"\r\n");
    Logbook ownSections;
    ASSERT_TRUE(reader().log(ownSections, true)) << errors.str();
    EXPECT_EQ(ownSections.sections.SectionCount(), 2);
    EXPECT_EQ(ownSections.sections.SectionsWorked(), 1);
    EXPECT_GT(installedSections.sections.SectionCount(), 80);
}

// The second argument says whether the log must exist. A missing log read with false gives an
// empty log and no message. Read with true, it fails and the missing file is reported.
TEST_F(WorkingFolderTest, AMissingLogIsEmptyUnlessItMustExist) {
    Logbook logbook;
    EXPECT_TRUE(reader().log(logbook, false));
    EXPECT_EQ(logbook.log.ContactCount(), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_FALSE(reader().log(logbook, true));
    EXPECT_EQ(errors.str(), "topband: " + work.file("Log.txt") + ": no log file in the working folder\n");
}

// A record with too few fields fails even when the log is not required. The rfind(..., 0) == 0
// check makes sure the message begins with the log's path.
TEST_F(WorkingFolderTest, ADamagedLogEndsTheCommand) {
    work.write("Log.txt", "\"K1ABC\",\"599\"\r\n");
    Logbook logbook;
    EXPECT_FALSE(reader().log(logbook, false));
    EXPECT_EQ(errors.str().rfind("topband: " + work.file("Log.txt") + ": ", 0), 0u) << errors.str();
}

}  // namespace
}  // namespace topband
