// Backups, archives, restores and the clipboard copy as the operator meets them in the main
// window: contacts typed, the window closed, the File menu used.
#include <QTest>

#include "tests/mainwin/recent_contacts_fixture.h"

namespace topband {
namespace {

using testing::line;
using testing::numberedLog;
using testing::RecentContactsTest;

// Builds the text Log.txt should hold for `log`, one line() per contact in order. An empty log
// gives an empty string.
std::string fileTextOf(const std::vector<Contact>& log) {
    std::string text;
    for (const Contact& c : log) text += line(c);
    return text;
}

class ArchiveWindowTest : public RecentContactsTest {
protected:
    // Types a whole exchange into the call field as an operator does, and commits it.
    void logByKeyboard(const char* keys) {
        form.txtCall->setFocus();
        // Each key goes to whichever widget has the focus, so the window's own focus moves place
        // each part of the exchange as an operator's typing would. Return then commits the
        // contact.
        for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // The file names are sorted, so comparisons do not depend on the order the directory is read
    // in.
    std::vector<std::string> backups() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(work.file("KELVO Software/Velmor/BACKUP")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // This is the single backup a close or restore is expected to write under the fixture's clock.
    const std::string backupPath = "KELVO Software/Velmor/BACKUP/202612051305.log";
};

TEST_F(ArchiveWindowTest, TenLoadedAndTwoLoggedAreBackedUpAtClose) {
    start(numberedLog(10));
    logByKeyboard("k1zz599ct");
    logByKeyboard("w2yy599eny");
    // The 10 loaded contacts plus the 2 typed give 12. At close the backup must match Log.txt
    // exactly.
    ASSERT_EQ(state.logbook.log.ContactCount(), 12);
    form.close();
    EXPECT_EQ(work.read(backupPath), work.read("Log.txt"));
}

TEST_F(ArchiveWindowTest, AnEditAloneMakesNoBackup) {
    start(numberedLog(10));
    editRow(0, [](frmEditCon& w) {
        w.txtEditSec.setText(QStringLiteral("ENY"));
        QTest::mouseClick(&w.cmdDone, Qt::LeftButton);
    });
    // The recent list shows the newest first, so row 0 of a 10-contact log is record 10.
    ASSERT_EQ(state.logbook.log.record(10).section, "ENY");
    form.close();
    // The edit changed a record but added no contact, and closing writes no backup.
    EXPECT_TRUE(backups().empty());
}

TEST_F(ArchiveWindowTest, AnEmptyStartThenThreeContactsIsBackedUp) {
    start({});
    for (const char* exchange : {"k1zz599ct", "w2yy599eny", "n3xx599epa"}) logByKeyboard(exchange);
    ASSERT_EQ(state.logbook.log.ContactCount(), 3);
    form.close();
    EXPECT_EQ(work.read(backupPath), work.read("Log.txt"));
}

TEST_F(ArchiveWindowTest, AFailedBackupAtCloseIsReported) {
    start(numberedLog(2));
    logByKeyboard("k1zz599ct");
    fx.files.failCopy = true;
    form.close();
    EXPECT_TRUE(fx.ui.shownMessageTitled("Error Backing Up Log"));
    // Log.txt still holds the two loaded contacts and the one typed: the failed copy is reported
    // and nothing is lost from the log.
    EXPECT_EQ(work.read("Log.txt"), fileTextOf(numberedLog(2)) + line(state.logbook.log.record(3)));
}

TEST_F(ArchiveWindowTest, RestoreOfAnEmptyLogAsksNothingAndLoadsTheArchive) {
    start({});
    work.write("K1ABC2026-12-01.log", fileTextOf(numberedLog(3)));
    fx.ui.fileAnswers.push_back(work.file("K1ABC2026-12-01.log"));
    form.mnuRestore->trigger();
    // With no contacts in the log there is nothing to lose, so no confirmation is asked. The title
    // is spelled as the window spells it.
    EXPECT_FALSE(fx.ui.shownMessageTitled("Are your sure?"));
    EXPECT_EQ(fx.ui.messages.back().title, "Opening Archived Data Information");
    EXPECT_EQ(fx.ui.fileDialogPaths.back(), work.file("KELVO Software/Velmor/BACKUP"));
    EXPECT_EQ(work.read("Log.txt"), fileTextOf(numberedLog(3)));
    // The three restored contacts are listed newest first.
    EXPECT_EQ(column(0), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(backups().empty());  // nothing to keep
    EXPECT_EQ(form.focusWidget(), form.txtCall);
}

TEST_F(ArchiveWindowTest, RestoreOverContactsAsksAndKeepsACopyOfThem) {
    start(numberedLog(2));
    work.write("old.log", fileTextOf(numberedLog(5)));
    // Ok answers the information message on each pass. The first confirmation is answered No and
    // changes nothing; the second is answered Yes and restores.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        fx.ui.messageAnswers.push_back(MessageAnswer::Ok);
        fx.ui.messageAnswers.push_back(answer);
        fx.ui.fileAnswers.push_back(work.file("old.log"));
        form.mnuRestore->trigger();
        EXPECT_TRUE(fx.ui.shownMessageTitled("Are your sure?"));
    }
    EXPECT_EQ(work.read("Log.txt"), fileTextOf(numberedLog(5)));
    EXPECT_EQ(state.logbook.log.ContactCount(), 5);
    // Two restores leave only one backup, because the refused pass kept nothing.
    EXPECT_EQ(backups(), std::vector<std::string>{"202612051305.log"});
    // The backup holds the two contacts that the restore replaced.
    EXPECT_EQ(work.read(backupPath), fileTextOf(numberedLog(2)));
}

TEST_F(ArchiveWindowTest, RestoreRefusesAFileThatIsNoLog) {
    start(numberedLog(2));
    work.write("K1ABC.log", "START-OF-LOG: 3.0\r\nCALLSIGN: K1ABC\r\nEND-OF-LOG:\r\n");
    // Assigning the answers replaces any that were queued before.
    fx.ui.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Yes};
    fx.ui.fileAnswers.push_back(work.file("K1ABC.log"));
    form.mnuRestore->trigger();
    ASSERT_EQ(fx.ui.messages.back().title, "Error Restoring Log");
    EXPECT_NE(fx.ui.messages.back().text.find("is not a log file"), std::string::npos);
    // The refused file leaves both the log file and the loaded contacts untouched.
    EXPECT_EQ(work.read("Log.txt"), fileTextOf(numberedLog(2)));
    EXPECT_EQ(state.logbook.log.ContactCount(), 2);
}

TEST_F(ArchiveWindowTest, ArchiveProposesCallAndDateAndCopiesTheLog) {
    start(numberedLog(4));
    fx.ui.fileAnswers.push_back(work.file("KELVO Software/Velmor/BACKUP/W1XYZ2026-12-05.log"));
    form.mnuArchive->trigger();
    EXPECT_EQ(fx.ui.messages.back().title, "Archive Information");
    // The save dialog opens on the own call plus the date, inside the backup folder.
    EXPECT_EQ(fx.ui.fileDialogPaths.back(), work.file("KELVO Software/Velmor/BACKUP/W1XYZ2026-12-05.log"));
    EXPECT_EQ(work.read("KELVO Software/Velmor/BACKUP/W1XYZ2026-12-05.log"), fileTextOf(numberedLog(4)));

    // A folder that does not exist makes the archive copy fail; the error is reported and the
    // focus returns to the call field.
    fx.ui.fileAnswers.push_back(work.file("no such folder/x.log"));
    form.mnuArchive->trigger();
    EXPECT_EQ(fx.ui.messages.back().title, "Error Archiving Log");
    EXPECT_EQ(form.focusWidget(), form.txtCall);
}

TEST_F(ArchiveWindowTest, ClipboardHoldsTheListedRowsFromTheBottomUp) {
    start(numberedLog(30));
    form.mnuCopyListtoClipboard->trigger();
    std::string expected = "Rec#\tCall\tRec\tSec\tSnt\tDate\tTime\tCountry\r\n";
    // The list holds 20 rows, 30 down to 11. Copying from the bottom up puts record 11 first under
    // the header.
    for (int i = 11; i <= 30; ++i)
        expected += std::to_string(i) + "\tK" + std::to_string(i) + "AA\t599\tCT\t599\t12/05\t22:01\tUSA\r\n";
    EXPECT_EQ(fx.ui.clipboard, expected);

    form.ListView1_ColumnClick(0);  // text order: 11, 12, ... 30 from the top
    form.mnuCopyListtoClipboard->trigger();
    // find("\r\n") + 2 skips the header line, so the three characters taken are the start of the
    // first row, now 30.
    EXPECT_EQ(fx.ui.clipboard.substr(fx.ui.clipboard.find("\r\n") + 2, 3), "30\t");
}

}  // namespace
}  // namespace topband
