#pragma once
// The check file: the calls active contesters are known to use, one a line (MASTER.SCP), which
// the check list offers while a call is typed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/call_index.h"
#include "platform/files.h"

namespace topband {

inline constexpr const char* kCheckFileName = "MASTER.SCP";
// Where Debian's hamradio-files package puts it; read when the working folder holds none.
inline constexpr const char* kInstalledCheckFile = "/usr/share/hamradio-files/MASTER.SCP";
// The check file as it was before `topband scp import` replaced it.
inline constexpr const char* kCheckBackupFileName = "MASTER.SCP.bak";
// The published file is about half a megabyte; room for several times as many calls.
inline constexpr std::uintmax_t kMaxCheckFileBytes = 8u << 20;
// Longer than any call with a prefix or suffix; a longer line is damaged.
inline constexpr std::size_t kMaxCheckCallLength = 20;

// A letter, a digit or "/": what a call is made of, in either file of calls.
bool isCallCharacter(char c);
// A line of a file of calls without its outer blanks, tabs and the CR of a CR LF end.
std::string_view trimmedLine(std::string_view line);

struct CheckFileCalls {
    std::vector<std::string> calls;  // upper-cased, sorted, each once
    std::size_t damagedLines = 0;    // lines skipped: a character no call has, or too long
};

// Reads the file's text: "#" comment lines, blank lines and a first line "!!Order..." are passed
// over, CR LF or LF ends a line, blanks around a call are dropped and letters upper-cased. A
// line that is not one call of letters, digits and "/" is counted as damaged and skipped.
CheckFileCalls parseCheckFile(std::string_view text);

// Sorts upper-cased calls and removes the repeated ones; quick on a list already nearly sorted.
void sortUniqueCalls(std::vector<std::string>& calls);

struct LoadedCheckFile {
    std::string path;                        // the file read; empty when there was none
    std::shared_ptr<const CallIndex> calls;  // empty when none was read
    std::size_t damagedLines = 0;
    std::string error;  // why a file there could not be read
};

// The working folder's check file when it has one, else `installedFile`; neither there is no
// error, only an empty result.
LoadedCheckFile loadCheckFile(const Files& files, const std::string& workingFolder, const std::string& installedFile);

}  // namespace topband
