#pragma once
// The files the program keeps in its working folder. The names of the files read or written
// by the windows above core/ are here, so that one list holds every one of them; core's own
// (the log, the preferences, the sections, the prefix table and the spot-source mark) are named
// beside their readers.
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace topband {

inline constexpr const char* kCwSettingsFileName = "CW.txt";
inline constexpr const char* kWinKeySettingsFileName = "WK.txt";
inline constexpr const char* kSpotSettingsFileName = "PackSpot.txt";
inline constexpr const char* kDxccTableFileName = "ADIFCnt.txt";
inline constexpr const char* kHelpFileName = "read160.txt";
inline constexpr const char* kBandPlanFileName = "BandPlan.txt";
// The prefix table as it was before `topband countries import` replaced it.
inline constexpr const char* kPrefixBackupFileName = "arrlpre2.txt.bak";

// The voice announcements: each plays its file, NAME.wav, of the working folder.
inline constexpr std::string_view kCallAnnouncement = "Call";
inline constexpr std::string_view kReportReceivedAnnouncement = "RstRcvd";
inline constexpr std::string_view kSectionAnnouncement = "Section";
inline constexpr std::string_view kReportSentAnnouncement = "RstSnt";
inline constexpr std::string_view kCountryAnnouncement = "Country";
inline constexpr std::string_view kDupeAnnouncement = "Dupe";
inline constexpr std::string_view kNavigationOnAnnouncement = "NavEn";
inline constexpr std::string_view kNavigationOffAnnouncement = "NavDis";

// "Call" gives "Call.wav".
std::string announcementFileName(std::string_view announcement);

// Every name above and core's own, announcements with their ".wav".
std::span<const std::string> workingFolderFileNames();

// True when `path` (relative to the current folder, or absolute) names one of those files in
// `workingFolder`, in any letter case: writing there would replace the program's own file. A
// file of the same name in another folder is no such file.
bool isWorkingFolderFile(const Files& files, const std::string& workingFolder, const std::string& path);

}  // namespace topband
