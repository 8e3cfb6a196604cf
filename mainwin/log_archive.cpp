/*
 * Archive copies the open log file to a path the operator picks, proposed in the BACKUP folder
 * under the own call and the local date. Restore runs its steps in order: confirm when the log has
 * contacts, pick a file, read it, parse it as a log, back up the open log, then replace the log
 * file atomically. Any failure reports and returns false before the log file is touched, and only
 * true tells the caller to load the log again.
 */
#include "mainwin/log_archive.h"

#include <cstdio>

#include "core/file_names.h"
#include "core/log_file.h"
#include "core/log_store.h"

namespace topband {
namespace {

constexpr const char* kLogFilter = "Log Files (*.log) | *.log";

void reportFailure(Ui& ui, const char* title, const std::string& text) {
    ui.messageBox(title, text, MessageButtons::Ok, MessageIcon::Critical);
}

}  // namespace

std::string proposedArchivePath(const Files& files, const Folders& folders, const std::string& ownCall,
                                const CivilTime& today) {
    // The zero-padded year-month-day takes ten characters plus the terminator, inside the
    // sixteen-byte buffer; snprintf truncates rather than overrunning a wider year.
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
    // The own call becomes a file-name base through CallForFileName before the date and extension
    // are added.
    return joinPath(backupFolderPath(files, folders), CallForFileName(ownCall) + date + ".log");
}

void archiveLog(const Folders& folders, const std::string& ownCall, Services& services) {
    services.ui.messageBox("Archive Information",
                           "This function is used to create a permanent copy of your currently open log file.  To "
                           "open your log file at a later date, click File > Restore from Archive or Backup.");
    // The dialog opens in the BACKUP folder; a failure to make it shows when the copy fails.
    (void)createFolderPath(services.files, backupFolderPath(services.files, folders));
    const auto chosen = services.ui.saveFileDialog(
        "Archive Current Log", proposedArchivePath(services.files, folders, ownCall, services.clock.localNow()),
        kLogFilter);
    // A cancelled dialog ends the archive with no copy and no message.
    if (!chosen) return;
    if (auto copied = services.files.copyFile(logPath(services.files, folders), *chosen); !copied)
        reportFailure(services.ui, "Error Archiving Log", copied.error);
}

bool restoreLog(const Logbook& logbook, const Folders& folders, Services& services) {
    Ui& ui = services.ui;
    Files& files = services.files;
    ui.messageBox("Opening Archived Data Information",
                  "This action will open an archived log or backup file and creates a working file called log.txt.  "
                  "If you make any changes to your archived data that you would like to permanently save, before you "
                  "click File > New to start a new contest, be sure to click File > Archive to save your changes.");
    // The question is asked only when the log holds contacts; an empty log goes straight to the
    // file dialog.
    if (logbook.log.ContactCount() > 0 &&
        ui.messageBox("Are your sure?",
                      "Are you sure that you want to open an archived log?  This action will clear and replace "
                      "existing QSO data.",
                      MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return false;
    const auto chosen =
        ui.openFileDialog("Restore from Archive or Backup", backupFolderPath(files, folders), kLogFilter);
    if (!chosen) return false;

    std::string error;
    const auto content = files.readAll(*chosen, error);
    if (!content) {
        reportFailure(ui, "Error Restoring Log", error);
        return false;
    }
    // A Cabrillo file or anything else picked by mistake must not become the log.
    if (!parseLog(*content, error)) {
        reportFailure(ui, "Error Restoring Log",
                      *chosen + " is not a log file: " + error + "  log.txt was left as it was.");
        return false;
    }
    // The backup comes after the parse, so a wrong pick never triggers a backup, and before the
    // replacement, so a failed backup leaves log.txt unchanged.
    if (auto copied = backupBeforeReplacing(logbook, folders, files, services.clock); !copied) {
        reportFailure(
            ui, "Error Restoring Log",
            "No backup copy of the open log could be made: " + copied.error + "  log.txt was left as it was.");
        return false;
    }
    if (auto replaced = files.replaceAtomically(logPath(files, folders), *content); !replaced) {
        reportFailure(ui, "Error Restoring Log", replaced.error + "  log.txt was left as it was.");
        return false;
    }
    return true;
}

}  // namespace topband
