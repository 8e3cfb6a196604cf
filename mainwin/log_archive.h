#pragma once
// Archive and restore: whole copies of the log file, to a place the operator chooses and back.
#include <string>

#include "core/folders.h"
#include "core/logbook.h"
#include "platform/services.h"

namespace topband {

// The proposed archive: the own call's file-name base and the local date, in the BACKUP folder
// ("BACKUP/K1ABC2024-12-06.log").
std::string proposedArchivePath(const Files& files, const Folders& folders, const std::string& ownCall,
                                const CivilTime& today);

// Tells what an archive is, asks where to save it and copies the log file there.
void archiveLog(const Folders& folders, const std::string& ownCall, Services& services);

// Asks for an archive or backup and makes it the log file. The chosen file must read as a log,
// and a log that holds anything is copied to the BACKUP folder first. True when the log file
// was replaced and must be loaded again.
bool restoreLog(const Logbook& logbook, const Folders& folders, Services& services);

}  // namespace topband
