#pragma once
// File names are matched without regard to letter case, as operators type them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace topband {

// The path of `name` in `folder`: an entry whose name matches without regard to case when
// there is one (an operator's "log.txt" is the log), otherwise the name as given.
std::string pathInFolder(const Files& files, const std::string& folder, const std::string& name);

// Replaces `folder`/`name` with `content` atomically, then removes any other entry whose name
// differs from `name` only in letter case, so that one file remains. The new file is in place
// before anything is removed: a failed removal leaves the old copy beside it, and the exact name
// is the one read first.
IoResult replaceFileKeepingOneCase(Files& files, const std::string& folder, const std::string& name,
                                   const std::string& content);

// The first folder, in order, that holds a file called `name` (matched without regard to
// case); empty when none does.
std::string firstFileInFolders(const Files& files, const std::vector<std::string>& folders, const std::string& name);

// The file-name base for a call: its leading digits and capital letters, up to the first other
// character ("K1ABC/3" gives "K1ABC"); "YourCall" when the call starts with none.
std::string CallForFileName(std::string_view call);

}  // namespace topband
