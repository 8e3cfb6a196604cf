/*
 * Names every file the program keeps in its working folder and tells whether a path given for
 * writing would land on one of them. workingFolderFileNames builds the list from the file-name
 * constants, each announcement with ".wav" added; isWorkingFolderFile first matches the path's
 * last component against that list in any letter case, and only then asks Files whether the path's
 * folder is the working folder.
 */
#include "core/working_files.h"

#include <algorithm>
#include <filesystem>

#include "core/letter_case.h"
#include "core/log_file.h"
#include "core/preferences_file.h"
#include "core/prefix_file.h"
#include "core/section_file.h"
#include "core/spot_source_mark.h"

namespace topband {

std::string announcementFileName(std::string_view announcement) { return std::string(announcement) + ".wav"; }

std::span<const std::string> workingFolderFileNames() {
    // A function-local static, built on the first call, so the returned span points at the same
    // array for the rest of the run.
    static const std::string names[] = {
        kLogFileName,
        kPreferencesFileName,
        kSectionFileName,
        kPrefixFileName,
        kPrefixBackupFileName,
        kCwSettingsFileName,
        kWinKeySettingsFileName,
        kSpotSettingsFileName,
        kSpotSourceMarkFileName,
        kDxccTableFileName,
        kHelpFileName,
        kBandPlanFileName,
        announcementFileName(kCallAnnouncement),
        announcementFileName(kReportReceivedAnnouncement),
        announcementFileName(kSectionAnnouncement),
        announcementFileName(kReportSentAnnouncement),
        announcementFileName(kCountryAnnouncement),
        announcementFileName(kDupeAnnouncement),
        announcementFileName(kNavigationOnAnnouncement),
        announcementFileName(kNavigationOffAnnouncement),
    };
    return names;
}

bool isWorkingFolderFile(const Files& files, const std::string& workingFolder, const std::string& path) {
    const std::filesystem::path written(path);
    const std::string name = written.filename().string();
    const auto names = workingFolderFileNames();
    if (std::ranges::none_of(names, [&](const std::string& own) { return equalsIgnoringCase(own, name); }))
        return false;
    // A bare file name has no parent path and so stands for the current folder, ".". The folder
    // test goes through sameEntry rather than comparing the two strings.
    const std::string folder = written.has_parent_path() ? written.parent_path().string() : std::string(".");
    return files.sameEntry(folder, workingFolder);
}

}  // namespace topband
