#pragma once
// The contest entry as a Cabrillo file: a header made from the summary sheet and the station,
// one QSO line per contact, END-OF-LOG:, every line ending CR LF. The summary-sheet window and
// the command line both make the file here, so that the same answers give the same bytes.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/contact_log.h"
#include "core/logbook.h"
#include "core/sections.h"
#include "core/shared_preferences.h"
#include "platform/files.h"
#include "platform/settings_store.h"

namespace topband {

// 2.0 is the set of tags the ARRL took for years; 3.0 is the one its log checker wants now.
enum class CabrilloVersion { V2, V3 };
enum class PowerCategory { High, Low, Qrp };

// What the operator answers on the summary sheet. Texts are as typed (UTF-8); the file gets
// them in plain ASCII.
struct SummarySheet {
    CabrilloVersion version = CabrilloVersion::V3;
    bool multiOperator = false;
    PowerCategory power = PowerCategory::Low;
    bool assisted = false;  // written by 3.0 only
    std::string operators;  // the calls of all operators; the own call when empty
    std::string club;
    std::string name;
    std::string addressLine1;
    std::string addressLine2;
    std::string email;
    std::string soapbox;  // may hold several lines, each its own SOAPBOX: line
};

// The longest texts the sheet takes, in characters.
inline constexpr int kMaxOperatorsLength = 100;
inline constexpr int kMaxSheetTextLength = 60;  // club, name, address lines, e-mail
inline constexpr int kMaxSoapboxLength = 1000;

// How the sheet's one-line fields keep a character: line breaks and tabs become blanks; other
// control characters, and the angle brackets that would break the shared preferences' tags,
// are left out.
char16_t sheetCharacter(char16_t c);

struct OwnStation {
    std::string call;
    std::string section;
};

struct CabrilloError {
    std::string message;
};

// The whole file, its QSO lines in time order (records of the same time in log order).
struct CabrilloLog {
    std::string content;
    std::string periodNote;  // how many contacts are outside the contest period; empty when none is
};

// The file, or why none can be made: no own call, an own section the table does not hold, or a
// record whose date or time cannot be read or that a log checker could not read
// (unreadableField), named by its number.
using CabrilloFile = std::variant<CabrilloLog, CabrilloError>;

CabrilloFile cabrilloFile(const SummarySheet& sheet, const OwnStation& station, const SectionTable& sections,
                          const std::vector<Contact>& records, std::string_view claimedScore);
// The same for the log as it stands, claiming the score the main window shows.
CabrilloFile cabrilloFile(const SummarySheet& sheet, const OwnStation& station, const Logbook& logbook);

// Where the save dialog proposes the file: the data folder, named after the own call.
std::string proposedCabrilloPath(const std::string& dataFolder, std::string_view ownCall);
inline constexpr const char* kCabrilloFileFilter = "LOG Files (*.log) | *.log";

// The message after a write: where the file is, the period note when there is one, and what to
// do with the file.
inline constexpr const char* kCabrilloSubmissionAdvice =
    "Upload this file on the ARRL's web log-submission page (contests.arrl.org) to enter the contest.  "
    "If you wish to print this file, you can open it with Notepad or Wordpad to print.";
std::string cabrilloWrittenText(const std::string& path, const std::string& periodNote);

// The sheet as the last successful write left it: club, name, address, e-mail and the version.
// The category answers, the operators and the soapbox always start afresh.
SummarySheet rememberedSummarySheet(const SettingsStore& settings);
// Keeps the sheet's texts, trimmed, in the settings store and in the shared preferences, whose
// file is written once, at the last value; the result is that of the file's write.
IoResult rememberSummarySheet(const SummarySheet& sheet, SettingsStore& settings, SharedPreferencesFile& shared,
                              Files& files);

}  // namespace topband
