/*
 * Backs three shell commands: checking texts against the check list, installing a new check file,
 * and building the call history. runCheck loads the check file and the working folder's log into
 * one CheckList and prints each text's matches. The two writing commands read and check everything
 * first. Only then do they go through readFileToReplace and replaceKeepingBackup, so any earlier
 * refusal leaves the target untouched and returns exit code 1.
 */
#include "commands/check_command.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>

#include "commands/working_folder.h"
#include "core/call_history.h"
#include "core/check_file.h"
#include "core/check_list.h"
#include "core/file_names.h"
#include "core/log_file.h"

namespace topband {
namespace {

constexpr const char* kLeftAsItWas = "; nothing was changed";
// A log of MaxContacts records is about a megabyte.
constexpr std::uintmax_t kMaxLogBytes = 16u << 20;

// std::set_difference expects both vectors sorted the same way and counts duplicates one by one:
// from {A, B, B, C} against {B} gives 3.
std::size_t countMissingFrom(const std::vector<std::string>& from, const std::vector<std::string>& other) {
    std::vector<std::string> missing;
    std::set_difference(from.begin(), from.end(), other.begin(), other.end(), std::back_inserter(missing));
    return missing.size();
}

}  // namespace

int runCheck(const std::vector<std::string>& texts, Files& files, const std::string& installedCheckFile,
             const std::string& installedDataFolder, std::ostream& out, std::ostream& errors) {
    const LoadedCheckFile loaded = loadCheckFile(files, files.currentFolder(), installedCheckFile);
    // A file that was found but could not be used is reported with its path; a null `calls` with
    // no error is treated as no check file at all.
    if (!loaded.error.empty()) {
        errors << "topband: " << loaded.path << ": " << loaded.error << "\n";
        return 1;
    }
    if (!loaded.calls) {
        errors << "topband: no check file: put " << kCheckFileName
               << " in the working folder or install the hamradio-files package\n";
        return 1;
    }
    WorkingFolderReader folder(files, installedDataFolder, errors);
    Logbook logbook;
    if (!folder.log(logbook, false)) return 1;
    CheckList list;
    // The known calls are set before the log is followed, and the one list then answers every
    // text.
    list.setKnownCalls(loaded.calls);
    list.followLog(logbook.log);
    for (const std::string& text : texts) {
        // A text with no match prints no line, so the output can hold fewer lines than texts.
        const CheckResult result = list.check(text, std::numeric_limits<std::size_t>::max());
        for (const CheckEntry& entry : result.shown)
            out << text << '\t' << entry.call << '\t' << checkKindName(entry.kind) << '\n';
    }
    return 0;
}

int runCheckFileImport(const std::string& file, Files& files, const std::string& installedCheckFile, std::ostream& out,
                       std::ostream& errors) {
    std::string error;
    const auto text = files.readAll(file, error, kMaxCheckFileBytes);
    if (!text) {
        errors << "topband: " << file << ": " << error << kLeftAsItWas << "\n";
        return 1;
    }
    const CheckFileCalls fresh = parseCheckFile(*text);
    // Refused before any path is touched, so a file that parses to nothing cannot replace a
    // working check file.
    if (fresh.calls.empty()) {
        errors << "topband: " << file << ": holds no calls" << kLeftAsItWas << "\n";
        return 1;
    }
    const std::string target = pathInFolder(files, files.currentFolder(), kCheckFileName);
    const std::string backup = pathInFolder(files, files.currentFolder(), kCheckBackupFileName);
    std::optional<std::string> old;
    // `old` stays empty when the working folder has no check file; the output below then says
    // there was none.
    if (!readFileToReplace(files, target, kMaxCheckFileBytes, old, errors, kLeftAsItWas)) return 1;
    // Calls added and removed are counted against the file in use until now.
    std::optional<std::string> inUse = old;
    // If the installed file cannot be read either, `before` ends up empty and the cut-short test
    // below can never refuse.
    if (!inUse && files.exists(installedCheckFile))
        inUse = files.readAll(installedCheckFile, error, kMaxCheckFileBytes);
    const std::vector<std::string> before = inUse ? parseCheckFile(*inUse).calls : std::vector<std::string>{};
    // Doubling the new count avoids halving an odd one: with 40000 calls in use, 19999 gives 39998
    // < 40000 and is refused, while 20000 gives 40000 and passes.
    if (fresh.calls.size() * 2 < before.size()) {
        errors << "topband: " << file << ": holds " << std::to_string(fresh.calls.size()) << " calls against "
               << std::to_string(before.size()) << " now; it looks cut short" << kLeftAsItWas << "\n";
        return 1;
    }
    std::string failedPath;
    if (const IoResult written = replaceKeepingBackup(files, target, backup, old, *text, failedPath); !written) {
        errors << "topband: " << failedPath << ": " << written.error << kLeftAsItWas << "\n";
        return 1;
    }
    out << "Installed " << target << " from " << file << ": " << std::to_string(fresh.calls.size()) << " calls";
    if (fresh.damagedLines > 0) out << " (" << std::to_string(fresh.damagedLines) << " damaged lines skipped)";
    out << "; " << (old ? "the old file is " + backup : std::string("there was none in the working folder")) << "\n";
    out << "calls added: " << std::to_string(countMissingFrom(fresh.calls, before)) << "\n";
    out << "calls removed: " << std::to_string(countMissingFrom(before, fresh.calls)) << "\n";
    return 0;
}

int runHistoryBuild(const std::vector<std::string>& logs, Files& files, std::ostream& out, std::ostream& errors) {
    std::vector<std::vector<Contact>> contacts;
    for (const std::string& log : logs) {
        std::string error;
        const auto text = files.readAll(log, error, kMaxLogBytes);
        std::optional<std::vector<Contact>> records;
        // parseLog runs only on text that was read; either failure leaves `records` empty with
        // `error` set by the step that failed.
        if (text) records = parseLog(*text, error);
        if (!records) {
            errors << "topband: " << log << ": " << error << kLeftAsItWas << "\n";
            return 1;
        }
        contacts.push_back(std::move(*records));
    }
    const std::string history = makeCallHistory(contacts);
    const std::string target = pathInFolder(files, files.currentFolder(), kCallHistoryFileName);
    const std::string backup = target + ".bak";
    std::optional<std::string> old;
    // Every log has been parsed before the old history is read, so one bad log leaves CallHistory
    // untouched.
    if (!readFileToReplace(files, target, kMaxCallHistoryBytes, old, errors, kLeftAsItWas)) return 1;
    std::string failedPath;
    if (const IoResult written = replaceKeepingBackup(files, target, backup, old, history, failedPath); !written) {
        errors << "topband: " << failedPath << ": " << written.error << kLeftAsItWas << "\n";
        return 1;
    }
    // The call count comes from parsing the text just made, so it is what a later reader of the
    // file sees.
    out << "Made " << target << " from " << std::to_string(logs.size())
        << " logs: " << std::to_string(CallHistory::parse(history).size()) << " calls with a section"
        << (old ? "; the old history is " + backup : std::string()) << "\n";
    return 0;
}

}  // namespace topband
