// The check file, the check list and the call history: a small hand-made file with everything
// such a file may hold, and the real check file of Debian's hamradio-files compared with a plain
// scan of its calls.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/call_history.h"
#include "core/call_index.h"
#include "core/check_file.h"
#include "core/check_list.h"
#include "core/letter_case.h"

namespace topband {
namespace {

// The largest size_t, given as the limit when no entry may be cut from the list.
constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// A file that does not open gives an empty string. The installed-file test depends on this to
// decide whether to skip.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// TOPBAND_SOURCE_DIR comes from the build, so the fixtures are found whatever the test's working
// directory.
std::string fixture(const std::string& name) {
    return fileText(std::string(TOPBAND_SOURCE_DIR) + "/tests/fixtures/check/" + name);
}

// "CALL kind" for each entry, in order.
std::vector<std::string> listed(const CheckResult& result) {
    // " worked" is added only to entries whose kind is not already Worked. For example, a logged
    // near miss shows as "K1ABC n+1 worked".
    std::vector<std::string> lines;
    for (const CheckEntry& entry : result.shown)
        lines.push_back(std::string(entry.call) + " " + std::string(checkKindName(entry.kind)) +
                        (entry.worked && entry.kind != CheckKind::Worked ? " worked" : ""));
    return lines;
}

// Every contact has the same fields apart from its call. Calls are added as given, so a repeated
// or lowercase call stays as it is.
ContactLog logOf(const std::vector<std::string>& calls) {
    ContactLog log;
    for (const std::string& call : calls) log.add({call, "599", "CT", "599", "USA", "2026/12/05", "22:00:00"});
    return log;
}

// The fixture yields eight calls. Each of its two damaged lines is counted and left out of the
// calls.
TEST(CheckFile, TheFixtureGivesItsCallsAndCountsTheDamagedLines) {
    const CheckFileCalls parsed = parseCheckFile(fixture("MASTER.SCP"));
    const std::vector<std::string> expected{"DL1ABC/P", "G3XYZ", "K1ABC",     "K1ABD",
                                            "KH6ABC",   "N1MM",  "VE3/K1ABC", "W1AW"};
    EXPECT_EQ(parsed.calls, expected);
    EXPECT_EQ(parsed.damagedLines, 2u);  // K1AB$C and the over-long line
}

// The heading is accepted only on the first line and counts as damaged anywhere else. A CRLF line
// end and a last line with no line end are both read, and empty text gives no calls.
TEST(CheckFile, OrderIsOnlyAHeadingOnTheFirstLine) {
    EXPECT_EQ(parseCheckFile("K1ABC\n!!Order!!\n").damagedLines, 1u);
    EXPECT_EQ(parseCheckFile("!!Order!!\r\nK1ABC").calls, std::vector<std::string>{"K1ABC"});
    EXPECT_TRUE(parseCheckFile("").calls.empty());
}

// The duplicate B2B is dropped. AA1 comes after A1A because the digit 1 sorts before the letter A.
TEST(CheckFile, ANearlySortedFileIsSortedAndMadeUnique) {
    std::vector<std::string> calls{"A1A", "B2B", "C3C", "Z9Z", "B2B", "AA1"};
    sortUniqueCalls(calls);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1A", "AA1", "B2B", "C3C", "Z9Z"}));
}

// Each pair is also checked the other way round, so the answer must not depend on the order. Equal
// calls do not count as one edit apart, and neither do a swap of two letters, which takes two
// substitutions, nor two deletions.
TEST(OneEditApart, SubstitutionInsertionAndDeletionOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool apart;
    };
    const Case cases[] = {
        {"K1ABC", "K1ABD", true},  {"K1ABC", "K1AB", true},   {"K1ABC", "K1AABC", true}, {"K1ABC", "1ABC", true},
        {"K1ABC", "K1ABC", false}, {"K1ABC", "K1BAC", false}, {"K1ABC", "K1A", false},   {"", "K", true},
        {"W1AW", "W1AWW", true},   {"W1AW", "X1AX", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(oneEditApart(c.a, c.b), c.apart) << c.a << " " << c.b;
        EXPECT_EQ(oneEditApart(c.b, c.a), c.apart) << c.b << " " << c.a;
    }
}

// The log holds K1ABC, which the file has, and W1XYZ, which it has not.
TEST(CheckList, WorkedFirstThenPartialThenOneOff) {
    // The typed text, the listing expected, and how many entries are matches that contain the text
    // and how many are near misses one edit away.
    struct Case {
        const char* typed;
        std::vector<std::string> expected;
        std::size_t matches;
        std::size_t nearMisses;
    };
    // Logged calls come first and then the rest in file order, except that calls beginning with
    // the text come before the others, as with k1ab. A text that is itself a call gets no near
    // misses, and a call that both contains the text and is one edit off is listed once. A single
    // letter lists nothing, and so does a text with a character no call holds.
    const Case cases[] = {
        {"1A", {"K1ABC worked", "DL1ABC/P partial", "K1ABD partial", "VE3/K1ABC partial", "W1AW partial"}, 5, 0},
        {"k1ab", {"K1ABC worked", "K1ABD partial", "VE3/K1ABC partial"}, 3, 0},  // beginning with it first
        {"XYZ", {"W1XYZ worked", "G3XYZ partial"}, 2, 0},
        {"K1ABC", {"K1ABC worked", "VE3/K1ABC partial"}, 2, 0},  // known: no near misses
        {"K1ABE", {"K1ABC n+1 worked", "K1ABD n+1"}, 0, 2},
        {"W1AX", {"W1AW n+1"}, 0, 1},
        {"W1XY", {"W1XYZ worked"}, 1, 0},  // one off but listed once, as containing the text
        {"N1M", {"N1MM partial"}, 1, 0},
        {"H6ABC", {"KH6ABC partial"}, 1, 0},
        {"K", {}, 0, 0},
        {"K1A$", {}, 0, 0},
    };
    // The log holds K1ABC twice and w1xyz in lowercase, yet each is listed once and in capitals.
    // W1XYZ is listed even though the check file lacks it.
    CheckList list;
    list.setKnownCalls(std::make_shared<const CallIndex>(parseCheckFile(fixture("MASTER.SCP")).calls));
    list.followLog(logOf({"K1ABC", "w1xyz", "K1ABC"}));
    for (const Case& c : cases) {
        const CheckResult result = list.check(c.typed, kAll);
        EXPECT_EQ(listed(result), c.expected) << c.typed;
        EXPECT_EQ(result.matches, c.matches) << c.typed;
        EXPECT_EQ(result.nearMisses, c.nearMisses) << c.typed;
    }
}

// Only the first two entries are shown, but matches still counts all five calls that contain "1A".
TEST(CheckList, TheLimitCutsTheListButNotTheCounts) {
    CheckList list;
    list.setKnownCalls(std::make_shared<const CallIndex>(parseCheckFile(fixture("MASTER.SCP")).calls));
    list.followLog(logOf({"K1ABC"}));
    const CheckResult result = list.check("1A", 2);
    EXPECT_EQ(listed(result), (std::vector<std::string>{"K1ABC worked", "DL1ABC/P partial"}));
    EXPECT_EQ(result.matches, 5u);
}

// The list sees a change to the log only when followLog is called again. Clearing the log with
// replaceAll({}) turns G3XYZ back from worked to partial.
TEST(CheckList, FollowsTheLogAsItChanges) {
    CheckList list;
    list.setKnownCalls(std::make_shared<const CallIndex>(parseCheckFile(fixture("MASTER.SCP")).calls));
    ContactLog log;
    list.followLog(log);
    EXPECT_EQ(listed(list.check("G3X", kAll)), std::vector<std::string>{"G3XYZ partial"});
    log.add({"G3XYZ", "599", "", "599", "England", "2026/12/05", "22:00:00"});
    list.followLog(log);
    EXPECT_EQ(listed(list.check("G3X", kAll)), std::vector<std::string>{"G3XYZ worked"});
    log.replaceAll({});
    list.followLog(log);
    EXPECT_EQ(listed(list.check("G3X", kAll)), std::vector<std::string>{"G3XYZ partial"});
}

// With no known calls set, the logged calls still give both the matches and the near misses.
TEST(CheckList, WithoutACheckFileOnlyTheLogIsListed) {
    CheckList list;
    list.followLog(logOf({"K1ABC"}));
    EXPECT_EQ(listed(list.check("K1AB", kAll)), std::vector<std::string>{"K1ABC worked"});
    EXPECT_EQ(listed(list.check("K1ABD", kAll)), std::vector<std::string>{"K1ABC n+1 worked"});
}

// What a plain pass over every call finds.
CheckResult scanned(const std::vector<std::string>& calls, const std::string& typed) {
    CheckResult result;
    const std::string upper = upperCased(typed);
    bool known = false;
    for (const std::string& call : calls) {
        if (call.find(upper) != std::string::npos) result.shown.push_back({call, CheckKind::Partial});
        known = known || call == upper;
    }
    result.matches = result.shown.size();
    if (!known && upper.size() >= 3)
        for (const std::string& call : calls)
            if (call.find(upper) == std::string::npos && oneEditApart(call, upper))
                result.shown.push_back({call, CheckKind::NearMiss});
    result.nearMisses = result.shown.size() - result.matches;
    return result;
}

// Sorting compares the two results as sets, since the order of the reference search is not the
// list's order.
std::vector<std::string> sortedLines(const CheckResult& result) {
    std::vector<std::string> lines = listed(result);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The test skips when the installed file is missing or empty, and a file of 80,000 calls or fewer
// fails.
TEST(CheckList, TheInstalledFileAgreesWithAPlainScan) {
    const std::string text = fileText(kInstalledCheckFile);
    if (text.empty()) GTEST_SKIP() << kInstalledCheckFile << " is missing: install the hamradio-files package";
    const std::vector<std::string> calls = parseCheckFile(text).calls;
    ASSERT_GT(calls.size(), 80000u);
    CheckList list;
    list.setKnownCalls(std::make_shared<const CallIndex>(calls));
    // Parts of calls and calls copied with one error, from every stretch of the file, and a few
    // written out.
    std::vector<std::string> queries{"W1AW", "K1AR", "N1MM", "K1ARX", "W1AWX", "1AW", "ZZ", "/P", "DL1", "VE3/"};
    // Each 997th call gives three queries. The first is a piece of 2 to 4 characters starting at
    // position 0 or 1; for example, call 997 gives substr(1, 3). The second is the call with one
    // character changed, an E to T and any other character to E. The third is the call without its
    // last character.
    for (std::size_t i = 0; i < calls.size(); i += 997) {
        const std::string& call = calls[i];
        queries.push_back(call.substr(i % 2, 2 + i % 3));
        std::string wrong = call;
        wrong[i % wrong.size()] = wrong[i % wrong.size()] == 'E' ? 'T' : 'E';
        queries.push_back(wrong);
        queries.push_back(call.substr(0, call.size() - 1));
    }
    for (const std::string& query : queries) {
        const CheckResult result = list.check(query, kAll);
        const CheckResult expected = scanned(calls, query);
        // ASSERT stops at the first query whose listing differs, so one fault does not flood the
        // output.
        ASSERT_EQ(sortedLines(result), sortedLines(expected)) << query;
        EXPECT_EQ(result.matches, expected.matches) << query;
        EXPECT_EQ(result.nearMisses, expected.nearMisses) << query;
    }
}

// Lookup ignores letter case. A call listed without a section and a call that is not listed at all
// both give nullopt.
TEST(CallHistory, TheFixtureGivesTheSectionsAndSkipsTheDamagedLine) {
    const CallHistory history = CallHistory::parse(fixture("CallHistory.txt"));
    EXPECT_EQ(history.size(), 3u);
    EXPECT_EQ(history.damagedLines(), 1u);
    EXPECT_EQ(history.sectionFor("k1abc"), "CT");
    EXPECT_EQ(history.sectionFor("W1AW"), "CT");
    EXPECT_EQ(history.sectionFor("VE3/K1ABC"), "ON");
    EXPECT_EQ(history.sectionFor("N1MM"), std::nullopt);  // listed without a section
    EXPECT_EQ(history.sectionFor("K1ABD"), std::nullopt);
}

// The heading names the columns, and both Exch1 and Sect are read as the section. Without a
// heading a line is read as the call and then the section, with ";" accepted as a separator. When
// a call is repeated, the later line wins. A section that is too long, or a line that has no
// section, gives none.
TEST(CallHistory, LayoutsAndSeparators) {
    struct Case {
        const char* text;
        const char* call;
        std::optional<std::string> section;
    };
    const Case cases[] = {
        {"!!Order!!,Call,Exch1\nK1ABC,CT\n", "K1ABC", "CT"},
        {"!!Order!!,Name,Call,Sect\r\nBob,K1ABC,EMA\r\n", "K1ABC", "EMA"},
        {"K1ABC,CT\n", "K1ABC", "CT"},  // no heading: call, then section
        {"K1ABC;CT\n", "K1ABC", "CT"},
        {"K1ABC,CT\nK1ABC,RI\n", "K1ABC", "RI"},                      // the last one wins
        {"!!Order!!,Call,Name\nK1ABC,Bob\n", "K1ABC", std::nullopt},  // no section column
        {"K1ABC,TOOLONGSECTION\n", "K1ABC", std::nullopt},
        {"K1ABC\n", "K1ABC", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CallHistory::parse(c.text).sectionFor(c.call), c.section) << c.text;
}

// Calls that differ only in case are merged. The later log's RI takes the place of CT, and a later
// contact with an empty section does not clear it. G3XYZ has no section, so it is left out.
TEST(CallHistory, MadeFromLogsEachCallKeepsItsLastSection) {
    const std::vector<std::vector<Contact>> logs{
        {{"K1ABC", "599", "CT", "599", "USA", "2024/12/07", "22:00:00"},
         {"G3XYZ", "599", "", "599", "England", "2024/12/07", "22:01:00"}},
        {{"k1abc", "599", "RI", "599", "USA", "2025/12/06", "22:00:00"},
         {"K1ABC", "599", "", "599", "USA", "2025/12/06", "23:00:00"}},
    };
    const std::string text = makeCallHistory(logs);
    EXPECT_EQ(text, "!!Order!!,Call,Exch1\r\nK1ABC,RI\r\n");
    EXPECT_EQ(CallHistory::parse(text).sectionFor("K1ABC"), "RI");
}

}  // namespace
}  // namespace topband
