#pragma once
// `topband export cabrillo|adif ... OUT`: the summary sheet's Cabrillo file and the ADIF export
// from a shell, for batch use after the contest. The same answers give the same bytes as the
// windows.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "reports/adif.h"
#include "reports/cabrillo.h"

namespace topband {

enum class ExportKind { Cabrillo, Adif };

struct ExportRequest {
    ExportKind kind = ExportKind::Cabrillo;
    SummarySheet sheet;  // the category answers; club, name, address and e-mail come from the settings
    AdifAnswers adif;
    std::string outPath;
    std::string error;  // set when the words make no sense
};

// The words after "export": the kind, its options, then the output file.
ExportRequest parseExportArguments(const std::vector<std::string>& words);

// Writes the file for the working folder (the current one): its Log.txt and 160pref.txt must
// be there, and the output may be none of its own files (writeExportFile). Returns the
// process's exit code; what went wrong goes to `errors`, and so, after the write, does how many
// contacts of a Cabrillo file are outside the contest period.
int runExport(const ExportRequest& request, Files& files, const Clock& clock, const SettingsStore& settings,
              const std::string& installedDataFolder, const std::string& programTitle, std::ostream& out,
              std::ostream& errors);

std::string exportUsageText();

}  // namespace topband
