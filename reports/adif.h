#pragma once
// The ADIF export: the whole log as an ADIF file that general station logs import, each
// record with the operator's power and comment, the DXCC number of its country and, in the
// USA, Alaska and Hawaii, its state. The menu item and `topband export adif` write the same
// content for the same answers.
#include <optional>
#include <string>
#include <string_view>

#include "core/contact_log.h"
#include "core/folders.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "reports/dxcc_table.h"

namespace topband {

inline constexpr const char* kAdifFileName = "ARRL160.adi";
inline constexpr const char* kAdifFilter = "ADIF Files (*.adi) | *.adi";
inline constexpr std::size_t MaxAdifCommentLength = 255;

// What the operator answered to the two questions; empty leaves the field out.
struct AdifAnswers {
    std::string power;    // watts: "100", "100W", "1.5 kW", "500 mW"
    std::string comment;  // repeated in every record
};

// The power text as a number of watts ("100W" and " 100" give "100", "1.5 kW" gives "1500");
// nothing when it is not one positive number, optionally followed by W, watts, kW or mW.
std::optional<std::string> powerInWatts(std::string_view text);

struct AdifFile {
    std::string content;    // the whole file, CR LF line ends; empty when `error` is set
    std::string error;      // why nothing can be written: a record that cannot be read, a comment too long
    std::string powerNote;  // set when a power was given that is no number of watts: no record carries it
};

// The file for the log: a header with the program's title and the local time of the export,
// then one record per contact. The power is written as a number of watts; the comment as
// plain ASCII (accented letters as plain ones), at most MaxAdifCommentLength characters.
// A record whose date or time cannot be read, or that a log checker could not read
// (unreadableField), stops the export: its number is in `error`.
AdifFile makeAdifFile(const AdifAnswers& answers, const DxccTable& dxcc, const ContactLog& log,
                      const std::string& title, const CivilTime& localNow);

// The menu item: asks for the power and the comment, reads the DXCC table, proposes
// ARRL160.adi in the data folder and writes the chosen file whole (writeExportFile: never over
// one of the working folder's own files), then says where it went. A cancelled question leaves
// its field out; a cancelled save dialog ends the export silently. Any failure beeps and shows
// "Unable to write file." with the reason, and writes nothing.
void exportAdif(const ContactLog& log, const Folders& folders, Services& services, const std::string& title);

}  // namespace topband
