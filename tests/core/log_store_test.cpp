/*
 * Tests loading, backing up, erasing and rewriting the contest log through a Logbook. They run
 * against a temporary folder, a file layer whose copy can be made to fail, and a fixed clock. Each
 * test writes Log.txt in the folder root from records made by formatLogRecord, then calls the
 * store functions. It checks both the files left on disk and the in-memory counts, so the order of
 * load, add and backup calls inside a test decides the outcome.
 */
#include <gtest/gtest.h>

#include "core/log_file.h"
#include "core/log_store.h"
#include "tests/fakes/failing_files.h"
#include "tests/fakes/fake_clock.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::FakeClock;
using testing::TempFolder;

// The formatted record is dereferenced without a check, so every contact passed here must format;
// each result is one whole log line, ready to be concatenated.
std::string line(const Contact& c) { return *formatLogRecord(c); }

// kCt fills the third field and kDx leaves it empty, while kNoCountry leaves both the third field
// and the country empty; the DX count test relies on these differences.
const Contact kCt{"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "22:01:07"};
const Contact kDx{"G3XYZ", "579", "", "599", "England", "2026/12/05", "22:03:00"};
const Contact kNoCountry{"XX9XX", "599", "", "599", "", "2026/12/05", "22:04:00"};

class LogStoreTest : public ::testing::Test {
protected:
    LogStoreTest() {
        folders = {work.path(), work.path() + "/Shared", work.path() + "/Velmor"};
        // Backups land in a BACKUP folder under DataFolder, so DataFolder is made here and BACKUP
        // is left for the code to create.
        std::filesystem::create_directories(folders.DataFolder);
        // The clock fixes the minute that names every backup: 2024-12-06 22:01 gives 202412062201,
        // and the 30 seconds are dropped.
        clock.local = {2024, 12, 6, 22, 1, 30};
    }
    TempFolder work;
    FailingFiles files;
    FakeClock clock;
    Folders folders;
    Logbook logbook;
    std::string error;
};

TEST_F(LogStoreTest, MissingLogLoadsEmptyAndIsNotCreated) {
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error)) << error;
    EXPECT_EQ(logbook.log.ContactCount(), 0);
    EXPECT_FALSE(work.exists("Log.txt"));
    EXPECT_TRUE(logbook.logLoadedThisRun);
}

TEST_F(LogStoreTest, LoadCountsDxContactsOnlyWithACountry) {
    work.write("Log.txt", line(kCt) + line(kDx) + line(kNoCountry) + line(kDx));
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error)) << error;
    EXPECT_EQ(logbook.log.ContactCount(), 4);
    // record is 1-based, so record(2) is the second line.
    EXPECT_EQ(logbook.log.record(2), kDx);
    // Of the four rows, only the two kDx rows count as DX: kCt has a third field and kNoCountry
    // has no country.
    EXPECT_EQ(logbook.tallies.DXContactCount, 2);
    EXPECT_EQ(logbook.backupBaseline, 4);
}

TEST_F(LogStoreTest, LoadFindsTheLogWhateverTheCaseOfItsName) {
    work.write("log.txt", line(kCt));
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error)) << error;
    EXPECT_EQ(logbook.log.ContactCount(), 1);
}

TEST_F(LogStoreTest, FailedLoadChangesNothingAndLeavesTheFile) {
    work.write("Log.txt", line(kCt));
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error));
    // The third record ends inside an open quoted field, so the whole load fails and the log keeps
    // the one contact from the earlier load.
    const std::string damaged = line(kCt) + line(kDx) + "\"G3XYZ\",\"579\",\"";
    work.write("Log.txt", damaged);
    EXPECT_FALSE(loadLogFile(logbook, folders, files, error));
    EXPECT_EQ(logbook.log.ContactCount(), 1);
    EXPECT_EQ(work.read("Log.txt"), damaged);
}

TEST_F(LogStoreTest, BaselineIsTheFirstNonEmptyLoad) {
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error));
    EXPECT_EQ(logbook.backupBaseline, 0);
    work.write("Log.txt", line(kCt) + line(kDx) + line(kDx));
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error));
    // The first load that finds contacts sets the baseline, 3 here; an empty load does not set it,
    // and a later load of 1 contact leaves it at 3.
    EXPECT_EQ(logbook.backupBaseline, 3);
    work.write("Log.txt", line(kCt));
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error));
    EXPECT_EQ(logbook.backupBaseline, 3);
}

TEST_F(LogStoreTest, AutomaticBackupOnlyWhenTheCountChanged) {
    work.write("Log.txt", line(kCt) + line(kDx));
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error));
    ASSERT_TRUE(Backup(logbook, folders, files, clock));
    EXPECT_FALSE(work.exists("Velmor/BACKUP"));  // unchanged count: no copy

    ASSERT_TRUE(logbook.log.add(kDx));
    ASSERT_TRUE(Backup(logbook, folders, files, clock));
    // Adding in memory raises the count to 3 against a baseline of 2, so the copy is made. It
    // copies the file on disk, which still holds only the two loaded records.
    EXPECT_EQ(work.read("Velmor/BACKUP/202412062201.log"), line(kCt) + line(kDx));
}

// A new log and the exit in the same minute: the copy of the old contest must survive the
// copy of the few contacts logged after it.
TEST_F(LogStoreTest, ASecondBackupInTheSameMinuteKeepsTheFirst) {
    work.write("Log.txt", line(kCt) + line(kDx));
    ASSERT_TRUE(eraseLog(logbook, folders, files, clock));
    work.write("Log.txt", line(kNoCountry));
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error));
    // Both copies fall in minute 202412062201, so the second gets a -2 suffix instead of
    // overwriting the copy eraseLog made.
    ASSERT_TRUE(copyLogToBackup(folders, files, clock));
    EXPECT_EQ(work.read("Velmor/BACKUP/202412062201.log"), line(kCt) + line(kDx));
    EXPECT_EQ(work.read("Velmor/BACKUP/202412062201-2.log"), line(kNoCountry));
}

TEST_F(LogStoreTest, BackupMakesEveryMissingFolderAndReportsAFailure) {
    folders.DataFolder = work.path() + "/gone/KELVO Software/Velmor";
    work.write("Log.txt", line(kCt));
    // The logbook was never loaded, so its baseline stays 0 and one added contact is enough to
    // make Backup copy.
    ASSERT_TRUE(logbook.log.add(kCt));
    ASSERT_TRUE(Backup(logbook, folders, files, clock));
    EXPECT_EQ(work.read("gone/KELVO Software/Velmor/BACKUP/202412062201.log"), line(kCt));

    // The count still differs from the baseline, so this call tries to copy again; the forced copy
    // failure comes back as a false IoResult carrying a message.
    files.failCopy = true;
    const IoResult failed = Backup(logbook, folders, files, clock);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error.empty());
}

TEST_F(LogStoreTest, EraseCopiesANonEmptyLogFirstEvenWhenItWasNeverLoaded) {
    work.write("Log.txt", line(kCt) + line(kDx));
    ASSERT_TRUE(eraseLog(logbook, folders, files, clock));
    // The erased log is kept as an empty file rather than removed.
    EXPECT_EQ(work.read("Log.txt"), "");
    EXPECT_EQ(work.read("Velmor/BACKUP/202412062201.log"), line(kCt) + line(kDx));
    EXPECT_EQ(logbook.log.ContactCount(), 0);
}

TEST_F(LogStoreTest, EraseOfAMissingLogCreatesItEmptyWithoutBackup) {
    ASSERT_TRUE(eraseLog(logbook, folders, files, clock));
    EXPECT_TRUE(work.exists("Log.txt"));
    EXPECT_FALSE(work.exists("Velmor/BACKUP"));
}

TEST_F(LogStoreTest, EraseRefusesWhenTheBackupCopyFails) {
    work.write("Log.txt", line(kCt));
    ASSERT_TRUE(loadLogFile(logbook, folders, files, error));
    files.failCopy = true;
    // A failed copy stops the erase before either the file or the in-memory log is touched.
    EXPECT_FALSE(eraseLog(logbook, folders, files, clock));
    EXPECT_EQ(work.read("Log.txt"), line(kCt));
    EXPECT_EQ(logbook.log.ContactCount(), 1);
}

TEST_F(LogStoreTest, RewriteIsRefusedUntilTheLogWasLoaded) {
    work.write("Log.txt", line(kCt) + line(kDx));
    ASSERT_TRUE(logbook.log.add(kNoCountry));
    // logLoadedThisRun is still false here, so the rewrite is refused and the file keeps its two
    // records.
    EXPECT_FALSE(rewriteLogFromMemory(logbook, folders, files));
    EXPECT_EQ(work.read("Log.txt"), line(kCt) + line(kDx));

    ASSERT_TRUE(loadLogFile(logbook, folders, files, error));
    ASSERT_TRUE(logbook.log.add(kNoCountry));
    // Loading replaced the earlier in-memory contact with the two from the file, so after one add
    // the rewrite writes three records, not four.
    ASSERT_TRUE(rewriteLogFromMemory(logbook, folders, files));
    EXPECT_EQ(work.read("Log.txt"), line(kCt) + line(kDx) + line(kNoCountry));
}

}  // namespace
}  // namespace topband
