#include "commands/lookup_command.h"

#include <ostream>

#include "commands/working_folder.h"
#include "core/country_display.h"
#include "core/duplicates.h"
#include "core/letter_case.h"
#include "core/number_text.h"

namespace topband {
namespace {

std::string trimmed(const std::string& text) { return std::string(trimBlanks(text)); }

}  // namespace

int runLookup(const std::vector<std::string>& calls, Files& files, const std::string& installedDataFolder,
              std::ostream& out, std::ostream& errors) {
    WorkingFolderReader folder(files, installedDataFolder, errors);
    const Preferences prefs = folder.stationOrNeutral("bearings are from 0 N 0 W");
    const auto prefixTable = folder.prefixes();
    if (!prefixTable) return 1;
    Logbook logbook;
    if (!folder.log(logbook, false)) return 1;
    for (const std::string& argument : calls) {
        const std::string call = upperCased(argument);
        const CountryFields fields = countryFieldsFor(*prefixTable, prefs, call, {});
        const bool dupe = findDuplicate(logbook.log, call).has_value();
        out << call << '\t' << fields.country << '\t' << fields.continent << '\t' << trimmed(fields.bearing) << '\t'
            << trimmed(fields.miles) << '\t' << (dupe ? "DUPE" : "") << '\n';
    }
    return 0;
}

}  // namespace topband
