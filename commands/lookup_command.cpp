/*
 * Prints one tab-separated line per call: country, continent, bearing, miles, a DUPE mark, then
 * sunrise and sunset at the station's position and at the own position. It uses the working
 * folder's preferences, prefix table and log.
 */
#include "commands/lookup_command.h"

#include <ostream>

#include "commands/working_folder.h"
#include "core/country_display.h"
#include "core/duplicates.h"
#include "core/letter_case.h"
#include "core/number_text.h"
#include "core/sun_times.h"

namespace topband {
namespace {

std::string trimmed(const std::string& text) { return std::string(trimBlanks(text)); }

// "\tSR\tSS" at a position; two empty columns without one.
std::string sunColumns(const std::optional<StationPosition>& position, std::int64_t day) {
    // Two empty columns keep every line at the same column count when the station has no position.
    if (!position) return "\t\t";
    const SunDay sun = sunDay(position->latitude, position->westLongitude, day);
    return '\t' + sunEventText(sun.rise) + '\t' + sunEventText(sun.set);
}

}  // namespace

int runLookup(const std::vector<std::string>& calls, std::int64_t day, Files& files,
              const std::string& installedDataFolder, std::ostream& out, std::ostream& errors) {
    WorkingFolderReader folder(files, installedDataFolder, errors);
    const Preferences prefs = folder.stationOrNeutral("bearings are from 0 N 0 W");
    const auto prefixTable = folder.prefixes();
    // A missing prefix table or an unreadable log ends with exit code 1 before any line is
    // printed.
    if (!prefixTable) return 1;
    Logbook logbook;
    if (!folder.log(logbook, false)) return 1;
    // The own position's columns are the same for every call, so they are worked out once.
    const std::string ownSun = sunColumns(StationPosition{prefs.OwnLatitude, prefs.OwnLongitude}, day);
    for (const std::string& argument : calls) {
        // Upper-cased before both the prefix lookup and the duplicate check.
        const std::string call = upperCased(argument);
        const CountryFields fields = countryFieldsFor(*prefixTable, prefs, call, {});
        const bool dupe = findDuplicate(logbook.log, call).has_value();
        out << call << '\t' << fields.country << '\t' << fields.continent << '\t' << trimmed(fields.bearing) << '\t'
            << trimmed(fields.miles) << '\t' << (dupe ? "DUPE" : "") << sunColumns(fields.position, day) << ownSun
            << '\n';
    }
    return 0;
}

}  // namespace topband
