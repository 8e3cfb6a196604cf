#pragma once
// The fields of the entry row, named once for the main window's rules and for what is
// announced as the focus moves between them.

namespace topband {

enum class EntryField { Call, ReportReceived, Section, ReportSent, Country, PostContestTime, PostContestDate };

}  // namespace topband
