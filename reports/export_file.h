#pragma once
// What the Cabrillo file and the ADIF export share: which records a log checker can read, and
// the write, which never replaces one of the working folder's own files nor leaves half a file.
#include <optional>
#include <string>
#include <string_view>

#include "core/contact_log.h"
#include "platform/files.h"

namespace topband {

// What a log checker could not read in the contact, as "the call is empty"; nothing when it
// reads. The call must hold letters, digits and "/" only, and the reports something besides
// blanks. The date and time are each writer's own check.
std::optional<std::string> unreadableField(const Contact& contact);

// A record's text in a message: plain, and short even when the record is damaged.
std::string shownField(std::string_view text);

// Replaces `path` (relative to the current folder, or absolute) with `content` atomically.
// Refused, with nothing written, when `path` names one of the files the program keeps in
// `workingFolder`. A failed write's message names the path and says whether an old file there
// was kept.
IoResult writeExportFile(Files& files, const std::string& workingFolder, const std::string& path,
                         const std::string& content);

}  // namespace topband
