#pragma once
// The contest period: from 2200 UTC on the Friday before the first full weekend of December
// (the first Saturday and Sunday both in December) to 1559 UTC on that Sunday, the last minute
// that counts. Contacts outside it still go into the Cabrillo file; the operator is told.
#include <string>
#include <vector>

#include "platform/clock.h"

namespace topband {

struct ContestPeriod {
    CivilTime start;  // Friday 22:00:00 (30 November when 1 December is a Saturday)
    CivilTime end;    // Sunday 15:59:59
};

ContestPeriod contestPeriod(int year);
// True from the period's first second to its last, both included.
bool inContestPeriod(const CivilTime& t, const ContestPeriod& period);
// "2026-12-04 2200Z": a UTC time to the minute, as the notes write it.
std::string minuteText(const CivilTime& t);

// The period of the year most of the times fall in (the later year of a tie), and how many
// times are outside it.
struct OutsideContestPeriod {
    ContestPeriod period;
    int count = 0;
};
OutsideContestPeriod outsideContestPeriod(const std::vector<CivilTime>& times);

// "3 contacts are outside the contest period (2026-12-04 2200Z to 2026-12-06 1559Z); ...";
// empty when every contact is inside it.
std::string outsideContestPeriodNote(const OutsideContestPeriod& outside);

}  // namespace topband
