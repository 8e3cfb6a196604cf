/*
 * Turns the words after "export" into an ExportRequest and runs it against the working folder that
 * commandFolders names. Both kinds first read the preferences and the log through
 * readWorkingFolder, then build the file, then hand it to writeOutput, which replaces the output
 * atomically and reports how many contacts were written. Cabrillo starts from the sheet texts
 * remembered in the settings store and takes the category answers and operators from the command
 * line; ADIF loads the DXCC table first. Each run returns 0 on success and 1 on any failure, with
 * the reason on the error stream.
 */
#include "reports/export_command.h"

#include <ostream>

#include "core/file_names.h"
#include "core/letter_case.h"
#include "core/log_file.h"
#include "core/number_text.h"
#include "core/section_file.h"
#include "mainwin/log_store.h"
#include "mainwin/lookup_command.h"
#include "mainwin/preferences_file.h"

namespace topband {
namespace {

// "--name VALUE" or "--name=VALUE"; advances `i` past the value it takes.
bool takeValue(const std::vector<std::string>& words, std::size_t& i, const std::string& name, std::string& value,
               std::string& error) {
    const std::string& word = words[i];
    // "--power=QRP" gives "QRP" without moving `i`; "--power QRP" moves `i` onto "QRP" so the
    // caller's loop skips it.
    if (word.rfind(name + "=", 0) == 0) {
        value = word.substr(name.size() + 1);
        return true;
    }
    if (word != name) return false;
    // Returns true even with no value, so callers stop trying other option names; the option's
    // handler then sees an empty value, and its checks of an empty error keep this message.
    if (i + 1 >= words.size()) {
        error = name + " needs a value";
        return true;
    }
    value = words[++i];
    return true;
}

void parseCabrilloOption(const std::vector<std::string>& words, std::size_t& i, ExportRequest& request) {
    std::string value;
    // The flags take no value, so "--multi=yes" falls through to the unknown-option message.
    if (words[i] == "--multi") {
        request.sheet.multiOperator = true;
    } else if (words[i] == "--assisted") {
        request.sheet.assisted = true;
    } else if (takeValue(words, i, "--format", value, request.error)) {
        if (value == "2")
            request.sheet.version = CabrilloVersion::V2;
        else if (value == "3")
            request.sheet.version = CabrilloVersion::V3;
        else if (request.error.empty())
            request.error = "--format takes 2 or 3";
    } else if (takeValue(words, i, "--power", value, request.error)) {
        // Upper-casing first makes the value case-blind: "qrp" selects QRP.
        const std::string power = upperCased(value);
        if (power == "HIGH")
            request.sheet.power = PowerCategory::High;
        else if (power == "LOW")
            request.sheet.power = PowerCategory::Low;
        else if (power == "QRP")
            request.sheet.power = PowerCategory::Qrp;
        else if (request.error.empty())
            request.error = "--power takes HIGH, LOW or QRP";
    } else if (takeValue(words, i, "--operators", request.sheet.operators, request.error)) {
        if (request.sheet.operators.size() > static_cast<std::size_t>(kMaxOperatorsLength) && request.error.empty())
            request.error = "--operators takes at most " + std::to_string(kMaxOperatorsLength) + " characters";
    } else {
        request.error = "unknown option \"" + words[i] + "\" for export cabrillo";
    }
}

void parseAdifOption(const std::vector<std::string>& words, std::size_t& i, ExportRequest& request) {
    // The second name is tried only when the word is not "--power"; a word that is neither is
    // rejected.
    if (!takeValue(words, i, "--power", request.adif.power, request.error) &&
        !takeValue(words, i, "--comment", request.adif.comment, request.error))
        request.error = "unknown option \"" + words[i] + "\" for export adif";
}

struct Working {
    Folders folders;
    Preferences prefs;
    Logbook logbook;
};

// The working folder's preferences and log; false (with the reason in `errors`) when either is
// missing or cannot be read: an export of nothing would look like a finished log.
bool readWorkingFolder(Files& files, Working& working, std::ostream& errors) {
    working.folders = commandFolders(files);
    const std::string& folder = working.folders.WorkingFolder;
    const std::string prefsPath = pathInFolder(files, folder, kPreferencesFileName);
    std::string error;
    // A missing file leaves the error empty, which the message below turns into "no preferences
    // file".
    const auto prefsText = files.exists(prefsPath) ? files.readAll(prefsPath, error) : std::nullopt;
    const auto prefs = prefsText ? parsePreferences(*prefsText, error) : std::nullopt;
    if (!prefs) {
        errors << "topband: " << prefsPath << ": " << (error.empty() ? "no preferences file" : error)
               << "; start Topband in this folder once to set the station up\n";
        return false;
    }
    working.prefs = *prefs;
    const std::string log = logPath(files, working.folders);
    if (!files.exists(log)) {
        errors << "topband: " << log << ": no log file in the working folder\n";
        return false;
    }
    // The section table is read from the working folder alone and is set before the log is loaded.
    working.logbook.sections = loadSectionFile(files, {folder}).table;
    if (!loadLogFile(working.logbook, working.folders, files, error)) {
        errors << "topband: " << log << ": " << error << "\n";
        return false;
    }
    return true;
}

bool writeOutput(Files& files, const std::string& path, const std::string& content, int contacts, std::ostream& out,
                 std::ostream& errors) {
    if (auto written = files.replaceAtomically(path, content); !written) {
        errors << "topband: " << path << ": " << written.error << "; nothing was written\n";
        return false;
    }
    out << "topband: wrote " << path << " (" << contacts << (contacts == 1 ? " contact" : " contacts") << ")\n";
    return true;
}

int exportCabrillo(const ExportRequest& request, Files& files, const SettingsStore& settings, std::ostream& out,
                   std::ostream& errors) {
    Working working;
    if (!readWorkingFolder(files, working, errors)) return 1;
    // The remembered sheet supplies club, name, address, e-mail; the five lines after it replace
    // its category answers, version and operators with the command's.
    SummarySheet sheet = rememberedSummarySheet(settings);
    sheet.version = request.sheet.version;
    sheet.multiOperator = request.sheet.multiOperator;
    sheet.power = request.sheet.power;
    sheet.assisted = request.sheet.assisted;
    sheet.operators = request.sheet.operators;
    // The own call is trimmed of blanks; the section is passed as stored in the preferences.
    const OwnStation station{std::string(trimBlanks(working.prefs.OwnCall)), working.prefs.OwnSection};
    const CabrilloFile file = cabrilloFile(sheet, station, working.logbook);
    if (const auto* failed = std::get_if<CabrilloError>(&file)) {
        errors << "topband: " << failed->message << "\n";
        return 1;
    }
    return writeOutput(files, request.outPath, std::get<std::string>(file), working.logbook.log.ContactCount(), out,
                       errors)
               ? 0
               : 1;
}

int exportAdif(const ExportRequest& request, Files& files, const Clock& clock, const std::string& installedDataFolder,
               const std::string& programTitle, std::ostream& out, std::ostream& errors) {
    Working working;
    if (!readWorkingFolder(files, working, errors)) return 1;
    std::vector<std::string> tableFolders = dxccTableFolders(working.folders);
    // Appended after the operator's folders, so a copy in the shared, data or working folder is
    // found first.
    tableFolders.push_back(installedDataFolder);  // what the window's first start would copy in
    std::string error;
    const auto table = loadDxccTable(files, tableFolders, error);
    if (!table) {
        errors << "topband: " << error << "; nothing was written\n";
        return 1;
    }
    const AdifFile file = makeAdifFile(request.adif, *table, working.logbook.log, programTitle, clock.localNow());
    if (!file.error.empty()) {
        errors << "topband: " << file.error << "; nothing was written\n";
        return 1;
    }
    // A power note is only a warning: it goes to the error stream and the file is still written.
    if (!file.powerNote.empty()) errors << "topband: " << file.powerNote << "\n";
    return writeOutput(files, request.outPath, file.content, working.logbook.log.ContactCount(), out, errors) ? 0 : 1;
}

}  // namespace

ExportRequest parseExportArguments(const std::vector<std::string>& words) {
    ExportRequest request;
    if (words.empty() || (words[0] != "cabrillo" && words[0] != "adif")) {
        request.error = "export needs \"cabrillo\" or \"adif\"";
        return request;
    }
    request.kind = words[0] == "cabrillo" ? ExportKind::Cabrillo : ExportKind::Adif;
    std::vector<std::string> files;
    // The loop stops at the first error, so words after a bad option are not looked at.
    for (std::size_t i = 1; i < words.size() && request.error.empty(); ++i) {
        // A lone "-" counts as a file name, and options are parsed by the kind's own parser, so an
        // ADIF option given to cabrillo is reported as unknown.
        if (words[i].size() > 1 && words[i].front() == '-') {
            (request.kind == ExportKind::Cabrillo ? parseCabrilloOption : parseAdifOption)(words, i, request);
        } else {
            files.push_back(words[i]);
        }
    }
    // Zero or two output names both fail; only exactly one is accepted.
    if (request.error.empty() && files.size() != 1) request.error = "export " + words[0] + " needs one output file";
    if (request.error.empty()) request.outPath = files.front();
    return request;
}

int runExport(const ExportRequest& request, Files& files, const Clock& clock, const SettingsStore& settings,
              const std::string& installedDataFolder, const std::string& programTitle, std::ostream& out,
              std::ostream& errors) {
    // Every kind other than Cabrillo runs the ADIF export.
    if (request.kind == ExportKind::Cabrillo) return exportCabrillo(request, files, settings, out, errors);
    return exportAdif(request, files, clock, installedDataFolder, programTitle, out, errors);
}

std::string exportUsageText() {
    return "  export cabrillo [--format 2|3] [--power HIGH|LOW|QRP] [--multi] [--assisted]\n"
           "                 [--operators CALLS] OUT\n"
           "                    write the working folder's log as a Cabrillo file (3.0 unless\n"
           "                    --format 2; low power, single operator unless told), with the club,\n"
           "                    name, address and e-mail last given on the summary sheet\n"
           "  export adif [--power W] [--comment TEXT] OUT\n"
           "                    write the working folder's log as an ADIF file\n";
}

}  // namespace topband
