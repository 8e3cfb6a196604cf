// The mark a spot source opened during the contest leaves beside the log.
#include "core/spot_source_mark.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include "tests/fakes/failing_files.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

// The 2026 contest runs from 2026-12-04 2200Z to 2026-12-06 1559Z.
constexpr CivilTime kDuring{2026, 12, 5, 1, 12, 7};
// The mark line holds six date-time fields, then the source in double quotes, then CRLF. It
// matches kDuring with its source.
const std::string kDuringMark = "2026,12,5,1,12,7,\"Telnet\"\r\n";

// Builds a log that holds exactly the given contacts, through replaceAll.
ContactLog logOf(std::initializer_list<Contact> contacts) {
    ContactLog log;
    log.replaceAll(contacts);
    return log;
}

class SpotSourceMark : public ::testing::Test {
protected:
    TempFolder folder;
    // Lets a test force the replace step to fail.
    testing::FailingFiles files;
};

TEST_F(SpotSourceMark, IsWrittenOnceDuringTheContestPeriod) {
    struct Step {
        CivilTime utcNow;
        const char* source;
        const char* markAfter;  // "" when there is none
    };
    // The steps run in order against one folder, so each sees the mark the earlier ones left.
    // Outside the period nothing is written, and the first opening inside it writes a mark. A
    // later opening in the same period keeps that mark, while an opening in a later year's period
    // replaces it.
    const Step steps[] = {
        // Before and after the period nothing is written.
        {{2026, 12, 4, 21, 59, 59}, "Telnet", ""},
        {{2026, 12, 6, 16, 0, 0}, "Telnet", ""},
        {{2026, 12, 4, 22, 0, 0}, "TNC", "2026,12,4,22,0,0,\"TNC\"\r\n"},
        // A later opening in the same period leaves the first.
        {{2026, 12, 6, 15, 59, 59}, "Telnet", "2026,12,4,22,0,0,\"TNC\"\r\n"},
        // Next year's contest replaces last year's mark.
        {{2027, 12, 4, 1, 2, 3}, "AGW Packet Engine", "2027,12,4,1,2,3,\"AGW Packet Engine\"\r\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.source);
        // The call reports success even when it writes nothing.
        EXPECT_TRUE(noteSpotSourceOpened(files, folder.path(), step.source, step.utcNow));
        EXPECT_EQ(folder.read(kSpotSourceMarkFileName), step.markAfter);
    }
}

TEST_F(SpotSourceMark, ReplacesADamagedMarkAndKeepsTheSourceNameWritable) {
    // A malformed mark under a differently cased name, which the exact-named file replaces.
    folder.write("spotsource.TXT", "2026,12,5,x\r\n");
    const std::string source = "Tel\"net\x01 " + std::string(100, 'x');
    EXPECT_TRUE(noteSpotSourceOpened(files, folder.path(), source, kDuring));
    // The double quote becomes an apostrophe and the control byte is dropped. The name is cut so
    // that "Tel'net " (8 characters) plus 56 x's comes to 64 characters.
    EXPECT_EQ(folder.read(kSpotSourceMarkFileName), "2026,12,5,1,12,7,\"Tel'net " + std::string(56, 'x') + "\"\r\n");
    EXPECT_FALSE(folder.exists("spotsource.TXT")) << "one file remains, in the exact name";

    std::filesystem::remove(folder.file(kSpotSourceMarkFileName));
    files.failReplace = true;
    // With replacement failing, the ENOSPC message reaches the caller.
    const IoResult failed = noteSpotSourceOpened(files, folder.path(), "Telnet", kDuring);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, std::strerror(ENOSPC));
}

TEST_F(SpotSourceMark, CountsForTheLogOfItsContestOnly) {
    const Contact in2026{"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "02:00:00"};
    const Contact in2025{"K1ABC", "599", "CT", "599", "USA", "2025/12/06", "02:00"};
    // A contact whose date text cannot be read as a date.
    const Contact unreadable{"K1ABC", "599", "CT", "599", "USA", "yesterday", "02:00"};
    struct Case {
        const char* name;
        std::string mark;
        ContactLog log;
        CivilTime utcNow;
        bool counts;
    };
    // A mark counts when most contacts fall in the mark's contest year. With no readable dates,
    // the current time decides: in the counting cases it lies in the mark's year, in the other a
    // year later. A missing, short, out-of-period or oversized mark never counts.
    const Case cases[] = {
        {"this year's log", kDuringMark, logOf({in2026}), {2027, 1, 10, 0, 0, 0}, true},
        {"most contacts in 2026", kDuringMark, logOf({in2026, in2026, in2025}), {2027, 1, 10, 0, 0, 0}, true},
        {"last year's log", kDuringMark, logOf({in2025}), {2026, 12, 5, 0, 0, 0}, false},
        {"an empty log this year", kDuringMark, logOf({}), {2026, 12, 5, 3, 0, 0}, true},
        {"an empty log next year", kDuringMark, logOf({}), {2027, 12, 5, 3, 0, 0}, false},
        {"no readable times", kDuringMark, logOf({unreadable}), {2026, 12, 30, 0, 0, 0}, true},
        {"no mark", "", logOf({in2026}), kDuring, false},
        {"a damaged mark", "2026,12,5,1,12\r\n", logOf({in2026}), kDuring, false},
        {"a mark outside the period", "2026,12,7,1,12,7,\"Telnet\"\r\n", logOf({in2026}), kDuring, false},
        {"an oversized mark", kDuringMark + std::string(2000, ' '), logOf({in2026}), kDuring, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no mark file and writes its own only if it has one.
        std::filesystem::remove(folder.file(kSpotSourceMarkFileName));
        if (!c.mark.empty()) folder.write(kSpotSourceMarkFileName, c.mark);
        const auto opened = spotSourceOpenedForLog(files, folder.path(), c.log, c.utcNow);
        // ASSERT stops the test before an empty optional is dereferenced.
        ASSERT_EQ(opened.has_value(), c.counts);
        if (!opened) continue;
        // Every counting case uses kDuringMark, so the time and the source are the same in each.
        EXPECT_EQ(opened->utc, kDuring);
        EXPECT_EQ(opened->source, "Telnet");
    }
}

TEST(SpotSourceOpenedNote, NamesWhenAndWhichSourceWasOpened) {
    // The note names the source in parentheses and gives the time as a date followed by HHMMZ.
    EXPECT_EQ(spotSourceOpenedNote({kDuring, "Telnet"}),
              "A spot source (Telnet) was opened at 2026-12-05 0112Z, during the contest period. The rules allow "
              "spots only to assisted and multi-operator entries: this log belongs in the ASSISTED category unless "
              "it is a multi-operator entry.");
    // With an empty source, the parentheses are left out.
    EXPECT_TRUE(spotSourceOpenedNote({kDuring, ""}).starts_with("A spot source was opened at 2026-12-05 0112Z"));
}

}  // namespace
}  // namespace topband
