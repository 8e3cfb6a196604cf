#pragma once
// The contest's rules allow spots only to assisted and multi-operator entries. When a spot
// source opens during the contest period, the working folder keeps a mark of it beside the log,
// so that the summary sheet and the Cabrillo export can propose ASSISTED, or say why
// NON-ASSISTED may be wrong, however long after the contest the log is sent.
#include <optional>
#include <string>
#include <string_view>

#include "core/contact_log.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace topband {

// One record: the UTC time as year, month, day, hour, minute, second, then the source's name,
// "2026,12,5,1,12,7,"Telnet"" with CR LF.
inline constexpr const char* kSpotSourceMarkFileName = "SpotSource.txt";

struct SpotSourceOpened {
    CivilTime utc;       // the first opening during the contest period
    std::string source;  // "Telnet", "TNC", "AGW Packet Engine"
};

// What the spotting side calls when a source opens. During the contest period of `utcNow`'s
// year it writes the mark atomically, unless the mark already holds an opening within that
// period (the first one stays); outside the period it writes nothing. The source's name keeps
// its first 64 printable ASCII characters, a double quote becoming an apostrophe.
IoResult noteSpotSourceOpened(Files& files, const std::string& workingFolder, std::string_view source,
                              const CivilTime& utcNow);

// The mark, when it records an opening within the contest period of the log: the period of the
// year most of its contacts fall in, or of `utcNow`'s year for a log without readable times.
// Nothing when there is no mark, it cannot be read, or it is of another year's contest.
std::optional<SpotSourceOpened> spotSourceOpenedForLog(const Files& files, const std::string& workingFolder,
                                                       const ContactLog& log, const CivilTime& utcNow);

// "A spot source (Telnet) was opened at 2026-12-05 0112Z, during the contest period. The rules
// allow spots only to assisted and multi-operator entries: this log belongs in the ASSISTED
// category unless it is a multi-operator entry."
std::string spotSourceOpenedNote(const SpotSourceOpened& opened);

}  // namespace topband
