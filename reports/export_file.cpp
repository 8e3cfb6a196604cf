/*
 * Decides whether a contact's call and reports would survive being written for a log checker,
 * shortens record texts for messages, and writes export files. unreadableField checks call
 * emptiness, call characters, report sent and report received in that order and returns the first
 * problem only. writeExportFile refuses any path among the working folder's own files before
 * touching the disk, and notes whether a file existed first so a failed write's message can say
 * whether an old file was kept.
 */
#include "reports/export_file.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/plain_ascii.h"
#include "core/working_files.h"

namespace topband {
namespace {

constexpr std::size_t kShownLength = 20;

// A hand-edited log may hold a call in small letters; the program itself stores capitals.
bool isCallCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}

}  // namespace

std::optional<std::string> unreadableField(const Contact& contact) {
    if (contact.call.empty()) return "the call is empty";
    // Small letters pass, so a hand-edited call such as "w1aw" is accepted.
    if (!std::all_of(contact.call.begin(), contact.call.end(), isCallCharacter))
        return "the call \"" + shownField(contact.call) + "\" holds characters other than letters, digits and \"/\"";
    // The writers leave out blanks at the ends and what plain ASCII cannot spell.
    if (trimBlanks(plainAscii(contact.reportSent)).empty()) return "the report sent is empty";
    if (trimBlanks(plainAscii(contact.reportReceived)).empty()) return "the report received is empty";
    return std::nullopt;
}

// The text is turned into plain ASCII first and then cut to 20 characters, so a 30-character call
// shows its first 20.
std::string shownField(std::string_view text) { return plainAscii(text).substr(0, kShownLength); }

IoResult writeExportFile(Files& files, const std::string& workingFolder, const std::string& path,
                         const std::string& content) {
    if (isWorkingFolderFile(files, workingFolder, path)) {
        return IoResult::failure(path + " is one of the files Topband keeps in its working folder (" + workingFolder +
                                 "); nothing was written.  Choose another name.");
    }
    // Checked before the write, since after the replacement the path exists either way.
    const bool replacing = files.exists(path);
    if (const IoResult written = files.replaceAtomically(path, content); !written) {
        return IoResult::failure(path + " could not be written (" + written.error + "); " +
                                 (replacing ? "the old file is kept as it was." : "nothing was written."));
    }
    return {};
}

}  // namespace topband
