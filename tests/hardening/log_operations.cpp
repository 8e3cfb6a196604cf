/*
 * Runs the main window's log operations for the hardening tests without any window. storeRecords
 * swaps the log's records in memory, has the program rewrite the log file from them, then loads
 * that file again. randomContact draws plausible contacts to feed it. Both work only through the
 * logbook, folders and files the caller passes in.
 */
#include "tests/hardening/log_operations.h"

#include <array>
#include <cstdio>

#include "core/log_store.h"

namespace topband::testing {
namespace {

int between(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

}  // namespace

IoResult storeRecords(Logbook& logbook, const Folders& folders, Files& files, std::vector<Contact> records) {
    // The old records are kept so that a failed write can put them back and leave memory as it
    // was. A failed reload after a good write returns the loader's error with the file already
    // changed.
    std::vector<Contact> before = logbook.log.records();
    logbook.log.replaceAll(std::move(records));
    if (auto written = rewriteLogFromMemory(logbook, folders, files); !written) {
        logbook.log.replaceAll(std::move(before));
        return written;
    }
    std::string error;
    if (!loadLogFile(logbook, folders, files, error)) return IoResult::failure(error);
    return {};
}

Contact randomContact(std::mt19937_64& random, const SectionTable& sections) {
    static constexpr std::array<const char*, 5> kDxCountries = {"England", "Japan", "Fed. Rep. of Germany", "Brazil",
                                                                "Republic of South Africa"};
    // One draw in seven is a DX station: a G call, no section, and a country from the list in
    // place of USA or Canada.
    const bool dx = between(random, 0, 6) == 0;
    std::string call = dx ? "G" : between(random, 0, 1) ? "K" : "W";
    call += static_cast<char>(between(random, '0', '9'));
    for (int letters = between(random, 1, 3); letters > 0; --letters)
        call += static_cast<char>(between(random, 'A', 'Z'));
    // Section numbers are drawn from 1 up to SectionCount inclusive, and the section's group picks
    // Canada or USA for the country.
    const int section = between(random, 1, sections.SectionCount());
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", between(random, 0, 23), between(random, 0, 59),
                  between(random, 0, 59));
    // Three sent reports in four are 599 and the rest 579. The date is the 5th or the 6th, and the
    // time is any second of the day.
    return {call,
            between(random, 0, 3) ? "599" : "579",
            dx ? "" : sections.SectionAbbr(section),
            "599",
            dx                                    ? kDxCountries[static_cast<std::size_t>(between(random, 0, 4))]
            : sections.group(section) == "Canada" ? "Canada"
                                                  : "USA",
            "2026/12/0" + std::to_string(between(random, 5, 6)),
            time};
}

}  // namespace topband::testing
