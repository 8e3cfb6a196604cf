/*
 * Turns the argument words into a CommandLine in one pass. Program-wide options are taken wherever
 * they stand, and the first command word fixes the command. Later words become its operands, which
 * after the loop go to the command's own checks or to its argument parser, whose error is copied
 * into line.error. Any fault sets error and returns at once, so callers must test error before
 * trusting other fields. usageText joins the program's help lines with each command's usage text.
 */
#include "commands/command_line.h"

#include "commands/option_value.h"
#include "core/sun_times.h"

namespace topband {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // Set by the first "--"; afterwards no word is an option, though a command word is still
    // recognised while none has been seen.
    bool optionsEnded = false;
    std::string command;
    std::vector<std::string> operands;  // the words after the command
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            // For key the "--" itself is kept, so ["key", "--", "--x"] gives parseKeyArguments the
            // operands {"--", "--x"}.
            if (command == "key") operands.push_back(a);  // its text may begin with "--"
        } else if (!optionsEnded && a.size() > 1 && a.front() == '-') {
            if (a == "--version") {
                line.showVersion = true;
            } else if (a == "--help" || a == "-h") {
                line.showHelp = true;
            } else if (a == "--list-ports") {
                line.listPorts = true;
            } else if (a == "--documents-workdir") {
                line.documentsWorkdir = true;
            } else if (a == "--workdir" || a == "--screenshot") {
                // The value is simply the next word, so "--workdir --help" makes "--help" the
                // folder.
                if (i + 1 >= arguments.size()) {
                    line.error = a + " needs a folder";
                    return line;
                }
                (a == "--workdir" ? line.workdir : line.screenshotFolder) = arguments[++i];
            } else if (a == "--rig") {
                std::string error;
                // The address is checked before the index advances; the message appends
                // parseRigAddress's reason only when it gave one.
                if (i + 1 >= arguments.size() || !parseRigAddress(arguments[i + 1], error)) {
                    line.error = "--rig needs HOST:PORT" + (error.empty() ? std::string() : ": " + error);
                    return line;
                }
                line.rigAddress = arguments[++i];
            } else if (a.rfind("--workdir=", 0) == 0) {
                // 10 is the length of "--workdir=", so "--workdir=/tmp/x" gives "/tmp/x".
                line.workdir = a.substr(10);
            } else if (command == "lookup" && (a == "--date" || a.rfind("--date=", 0) == 0)) {
                const std::string date = *optionValue(arguments, i, "--date", line.error);
                if (!line.error.empty()) return line;
                line.lookupDay = parseIsoDate(date);
                // An unreadable or out-of-range date leaves lookupDay empty; a valid one is kept
                // so lookup uses it instead of today.
                if (!line.lookupDay) {
                    line.error = "--date needs a UTC date written YYYY-MM-DD between 1900 and 2100, not \"" + date +
                                 "\"";
                    return line;
                }
            } else if (command == "export" || command == "key" || command == "spots") {
                operands.push_back(a);
            } else {
                line.error = "unknown argument \"" + a + "\"";
                return line;
            }
        } else if (command.empty() && (a == "lookup" || a == "countries" || a == "export" || a == "key" ||
                                       a == "spots" || a == "check" || a == "scp" || a == "history" || a == "rig")) {
            command = a;
        } else if (!command.empty() && !a.empty()) {
            operands.push_back(a);
        } else {
            line.error = "unknown argument \"" + a + "\"";
            return line;
        }
    }
    // Checked after the loop because the two options may come in either order, including the
    // "--workdir=" form.
    if (line.documentsWorkdir && !line.workdir.empty()) {
        line.error = "--workdir and --documents-workdir exclude each other";
        return line;
    }
    // With no command word none of these branches runs, and only the option fields are set.
    if (command == "lookup") {
        line.lookup = true;
        line.lookupCalls = operands;
        if (operands.empty()) line.error = "lookup needs at least one call";
    } else if (command == "export") {
        line.exportRequest = parseExportArguments(operands);
        line.error = line.exportRequest->error;
    } else if (command == "key") {
        line.keyRequest = parseKeyArguments(operands);
        line.error = line.keyRequest->error;
    } else if (command == "spots") {
        line.spotsRequest = parseSpotsArguments(operands);
        line.error = line.spotsRequest->error;
    } else if (command == "check") {
        line.check = true;
        line.checkTexts = operands;
        if (operands.empty()) line.error = "check needs at least one text";
    } else if (command == "scp") {
        // Exactly two operands: "scp import A B" is refused rather than importing A.
        line.checkFileImport = operands.size() == 2 && operands[0] == "import";
        if (line.checkFileImport)
            line.checkFile = operands[1];
        else
            line.error = "scp needs \"import FILE\"";
    } else if (command == "history") {
        // One or more logs, everything after "build".
        line.historyBuild = operands.size() >= 2 && operands[0] == "build";
        if (line.historyBuild)
            line.historyLogs.assign(operands.begin() + 1, operands.end());
        else
            line.error = "history needs \"build LOG...\"";
    } else if (command == "rig") {
        line.rigRequest = parseRigArguments(operands);
        line.error = line.rigRequest->error;
    } else if (command == "countries") {
        line.countriesImport = operands.size() == 2 && operands[0] == "import";
        if (line.countriesImport)
            line.countryFile = operands[1];
        else
            line.error = "countries needs \"import FILE\"";
    }
    return line;
}

// The commands' usage texts are spliced in between the history and --version lines; the + works
// because exportUsageText returns a std::string.
std::string usageText() {
    return "Usage: topband [--workdir DIR | --documents-workdir] [--screenshot DIR]\n"
           "       topband [--workdir DIR] lookup [--date YYYY-MM-DD] [--] CALL...\n"
           "       topband [--workdir DIR] countries import FILE\n"
           "       topband [--workdir DIR] check TEXT...\n"
           "       topband [--workdir DIR] scp import FILE\n"
           "       topband [--workdir DIR] history build LOG...\n"
           "       topband [--workdir DIR] export cabrillo|adif [OPTIONS] OUT\n"
           "       topband key --port-device DEVICE [OPTIONS] TEXT\n"
           "       topband key --winkeyer PORT-OR-DEVICE [--wpm N] TEXT\n"
           "       topband [--workdir DIR] spots --telnet HOST:PORT [--login CALL] [--seconds N]\n"
           "       topband [--workdir DIR] spots --stdin [--seconds N]\n"
           "       topband [--rig HOST:PORT] rig [freq | tune KHZ]\n"
           "       topband --list-ports\n"
           "Logs the ARRL 160-Meter Contest. The working folder (the current folder, or DIR) holds\n"
           "Log.txt and 160pref.txt; data files it lacks are copied into it at start.\n"
           "\n"
           "  --workdir DIR     use DIR as the working folder\n"
           "  --documents-workdir\n"
           "                    use Topband in the documents folder (~/Documents/Topband), made\n"
           "                    when missing, as the working folder; the menu entry starts so\n"
           "  --screenshot DIR  start as usual, confirm each window with its default button and\n"
           "                    save a picture of it into DIR, then end after the main window\n"
           "  lookup CALL...    print, for each call, a tab-separated line: the call, its country,\n"
           "                    continent, bearing and miles as the main window shows them, DUPE\n"
           "                    when the working folder's log holds it, then sunrise and sunset in\n"
           "                    UTC (HH:MM, or day or night where the sun does not rise or set) at\n"
           "                    the call area's position and at the station's own, for today's UTC\n"
           "                    date or the one --date gives; without a prefix table in the working\n"
           "                    folder or the per-user folders it reads the installed one. \"--\"\n"
           "                    before the calls lets a call begin with \"-\"\n"
           "  countries import FILE\n"
           "                    make the working folder's arrlpre2.txt afresh from FILE, a current\n"
           "                    cty.dat or cty.csv from the country-file site; the old table is kept\n"
           "                    as arrlpre2.txt.bak, and what changed is printed\n"
           "  check TEXT...     print, for each TEXT, a tab-separated line per call the check list\n"
           "                    finds: the text, the call, and worked (in the log), partial (in the\n"
           "                    check file MASTER.SCP) or n+1 (one character away from the text)\n"
           "  scp import FILE   install FILE, a newer MASTER.SCP, as the working folder's check\n"
           "                    file; the old one is kept as MASTER.SCP.bak, and the calls added\n"
           "                    and removed are printed\n"
           "  history build LOG...\n"
           "                    make the working folder's CallHistory.txt from earlier Log.txt\n"
           "                    files: each call with the section of its last contact\n" +
           exportUsageText() + keyUsageText() + spotsUsageText() + rigUsageText() +
           "  --version         print the version and exit\n"
           "  --help            print this text and exit\n";
}

}  // namespace topband
