/*
 * Parses and runs `export cabrillo|adif`. parseExportArguments takes the format from the first
 * word and hands each dashed word to that format's option parser. It keeps the remaining words as
 * output paths and stops at the first error. runExport reads the station preferences and log
 * through readWorkingFolder, builds the file with the format's maker, and writes it through
 * writeOutput. Notes that do not stop an export go to `errors`, and the exit code stays 0.
 */
#include "commands/export_command.h"

#include <ostream>

#include "commands/option_value.h"
#include "commands/working_folder.h"
#include "core/letter_case.h"
#include "core/number_text.h"
#include "core/spot_source_mark.h"
#include "reports/export_file.h"

namespace topband {
namespace {

// Each optionValue call yields a value only when words[i] is that option, so the chain tries the
// names in turn; the error.empty() guards keep an error optionValue already recorded.
void parseCabrilloOption(const std::vector<std::string>& words, std::size_t& i, ExportRequest& request) {
    std::string& error = request.error;
    if (words[i] == "--multi") {
        request.sheet.multiOperator = true;
    } else if (words[i] == "--assisted") {
        request.sheet.assisted = true;
    } else if (auto format = optionValue(words, i, "--format", error)) {
        if (*format == "2")
            request.sheet.version = CabrilloVersion::V2;
        else if (*format == "3")
            request.sheet.version = CabrilloVersion::V3;
        else if (error.empty())
            error = "--format takes 2 or 3";
    } else if (auto power = optionValue(words, i, "--power", error)) {
        const std::string category = upperCased(*power);
        if (category == "HIGH")
            request.sheet.power = PowerCategory::High;
        else if (category == "LOW")
            request.sheet.power = PowerCategory::Low;
        else if (category == "QRP")
            request.sheet.power = PowerCategory::Qrp;
        else if (error.empty())
            error = "--power takes HIGH, LOW or QRP";
    } else if (auto operators = optionValue(words, i, "--operators", error)) {
        request.sheet.operators = *operators;
        // The cast lets the limit be compared with size(), which counts bytes; the value is stored
        // even when too long, but the error ends the argument loop.
        if (operators->size() > static_cast<std::size_t>(kMaxOperatorsLength) && error.empty())
            error = "--operators takes at most " + std::to_string(kMaxOperatorsLength) + " characters";
    } else {
        error = "unknown option \"" + words[i] + "\" for export cabrillo";
    }
}

// Power and comment are kept as given, without the case folding and category check Cabrillo power
// gets.
void parseAdifOption(const std::vector<std::string>& words, std::size_t& i, ExportRequest& request) {
    if (auto power = optionValue(words, i, "--power", request.error))
        request.adif.power = *power;
    else if (auto comment = optionValue(words, i, "--comment", request.error))
        request.adif.comment = *comment;
    else
        request.error = "unknown option \"" + words[i] + "\" for export adif";
}

struct Working {
    Folders folders;
    Preferences prefs;
    Logbook logbook;
};

// The working folder's preferences and log; false (with the reason in `errors`) when either is
// missing or cannot be read: an export of nothing would look like a finished log.
bool readWorkingFolder(Files& files, const std::string& installedDataFolder, Working& working, std::ostream& errors) {
    WorkingFolderReader folder(files, installedDataFolder, errors);
    working.folders = folder.folders();
    const auto prefs = folder.station("start Topband in this folder once to set the station up");
    if (!prefs) return false;
    working.prefs = *prefs;
    return folder.log(working.logbook, true);
}

bool writeOutput(Files& files, const Working& working, const std::string& path, const std::string& content,
                 std::ostream& out, std::ostream& errors) {
    if (auto written = writeExportFile(files, working.folders.WorkingFolder, path, content); !written) {
        errors << "topband: " << written.error << "\n";
        return false;
    }
    // 1 prints "1 contact", any other count "contacts".
    const int contacts = working.logbook.log.ContactCount();
    out << "topband: wrote " << path << " (" << contacts << (contacts == 1 ? " contact" : " contacts") << ")\n";
    return true;
}

int exportCabrillo(const ExportRequest& request, Files& files, const Clock& clock, const SettingsStore& settings,
                   const std::string& installedDataFolder, std::ostream& out, std::ostream& errors) {
    Working working;
    if (!readWorkingFolder(files, installedDataFolder, working, errors)) return 1;
    // The remembered sheet supplies the fields the command line cannot set; the five copied next
    // always come from the request, so a run without --multi is single operator whatever was
    // remembered.
    SummarySheet sheet = rememberedSummarySheet(settings);
    sheet.version = request.sheet.version;
    sheet.multiOperator = request.sheet.multiOperator;
    sheet.power = request.sheet.power;
    sheet.assisted = request.sheet.assisted;
    sheet.operators = request.sheet.operators;
    const OwnStation station{std::string(trimBlanks(working.prefs.OwnCall)), working.prefs.OwnSection};
    const CabrilloFile file = cabrilloFile(sheet, station, working.logbook);
    // cabrilloFile yields either an error or the log; an error stops before anything is written.
    if (const auto* failed = std::get_if<CabrilloError>(&file)) {
        errors << "topband: " << failed->message << "\n";
        return 1;
    }
    const CabrilloLog& log = std::get<CabrilloLog>(file);
    if (!writeOutput(files, working, request.outPath, log.content, out, errors)) return 1;
    // Printed after the file is written; it does not change the exit code.
    if (!log.periodNote.empty()) errors << "topband: " << log.periodNote << "\n";
    // Only a non-assisted export is checked against the spot source, using the log and the current
    // UTC time.
    if (!request.sheet.assisted) {
        if (const auto opened =
                spotSourceOpenedForLog(files, working.folders.WorkingFolder, working.logbook.log, clock.utcNow()))
            errors << "topband: " << spotSourceOpenedNote(*opened) << "  The file says NON-ASSISTED as asked; "
                   << "export it with --assisted if it is not a multi-operator entry.\n";
    }
    return 0;
}

int exportAdif(const ExportRequest& request, Files& files, const Clock& clock, const std::string& installedDataFolder,
               const std::string& programTitle, std::ostream& out, std::ostream& errors) {
    Working working;
    if (!readWorkingFolder(files, installedDataFolder, working, errors)) return 1;
    std::vector<std::string> tableFolders = dxccTableFolders(working.folders);
    // The installed folder is searched last, after the folders dxccTableFolders gives.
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
    // A power note is only a warning; the file is still written.
    if (!file.powerNote.empty()) errors << "topband: " << file.powerNote << "\n";
    return writeOutput(files, working, request.outPath, file.content, out, errors) ? 0 : 1;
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
    // The loop stops at the first error, so later words are neither checked nor collected.
    for (std::size_t i = 1; i < words.size() && request.error.empty(); ++i) {
        // A lone "-" is not an option and counts as a path.
        if (words[i].size() > 1 && words[i].front() == '-') {
            (request.kind == ExportKind::Cabrillo ? parseCabrilloOption : parseAdifOption)(words, i, request);
        } else {
            files.push_back(words[i]);
        }
    }
    // "export adif a.adi b.adi" and "export adif" are both refused.
    if (request.error.empty() && files.size() != 1) request.error = "export " + words[0] + " needs one output file";
    if (request.error.empty()) request.outPath = files.front();
    return request;
}

int runExport(const ExportRequest& request, Files& files, const Clock& clock, const SettingsStore& settings,
              const std::string& installedDataFolder, const std::string& programTitle, std::ostream& out,
              std::ostream& errors) {
    // request.error is not looked at here; any kind other than Cabrillo runs the ADIF export.
    if (request.kind == ExportKind::Cabrillo)
        return exportCabrillo(request, files, clock, settings, installedDataFolder, out, errors);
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
