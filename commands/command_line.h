#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/export_command.h"
#include "commands/key_command.h"
#include "commands/rig_command.h"
#include "commands/spots_command.h"

namespace topband {

struct CommandLine {
    std::string workdir;
    bool documentsWorkdir = false;  // the fixed folder under the documents folder, as the menu entry starts
    std::string screenshotFolder;
    bool lookup = false;
    std::vector<std::string> lookupCalls;
    // The UTC date of the sunrise and sunset columns (days since 1970-01-01); nothing for today.
    std::optional<std::int64_t> lookupDay;
    bool countriesImport = false;
    std::string countryFile;
    bool check = false;
    std::vector<std::string> checkTexts;
    bool checkFileImport = false;
    std::string checkFile;
    bool historyBuild = false;
    std::vector<std::string> historyLogs;
    std::optional<ExportRequest> exportRequest;
    std::optional<KeyRequest> keyRequest;
    std::optional<SpotsRequest> spotsRequest;
    std::optional<RigRequest> rigRequest;
    std::string rigAddress;  // --rig HOST:PORT, checked here; for this run only
    bool listPorts = false;
    bool showVersion = false;
    bool showHelp = false;
    std::string error;  // set when the arguments make no sense
};

// Options may stand anywhere until "--", after which every word is the command or one of its
// arguments (so that a call may begin with "-"). After "export", "key" or "spots", options
// other than the program's own belong to that command.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace topband
