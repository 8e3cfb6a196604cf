// `topband check`, `topband scp import` and `topband history build` in a working folder of their own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "commands/check_command.h"
#include "core/log_file.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/installed_data.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

// Reads the file in binary, so CR bytes are kept as they are. A file that cannot be opened gives
// an empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/tests/fixtures/check/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes only the ASCII letters a to z and leaves every other byte alone, whatever the locale.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// True when b can be made from a with exactly one deletion, one insertion or one change of a
// character. Equal strings give false, because each branch needs a change in length or a differing
// character. For example, "K1ABE" and "K1ABD" are one change apart, at index 4.
bool oneOff(const std::string& a, const std::string& b) {
    // Every way to change one character of `a`: delete, replace or insert at each place.
    for (std::size_t i = 0; i <= a.size(); ++i) {
        // Deletion: `a` without its character at i equals b.
        if (i < a.size() && a.substr(0, i) + a.substr(i + 1) == b) return true;
        // Insertion: b is one longer, and removing b's character at i gives a. Since i runs up to
        // a.size(), an insertion at the very end is covered too.
        if (b.size() == a.size() + 1 && b.substr(0, i) + b.substr(i + 1) == a) return true;
        // Change: same length, same prefix and suffix around i, and a differing character at i.
        if (i < a.size() && b.size() == a.size() && a.substr(0, i) == b.substr(0, i) &&
            a.substr(i + 1) == b.substr(i + 1) && a[i] != b[i])
            return true;
    }
    return false;
}

class CheckCommandTest : public ::testing::Test {
protected:
    // The working folder holds the fixture check file and a log with K1ABC and W1XYZ worked.
    // Making it the current folder lets the commands find those files there.
    CheckCommandTest() {
        files.documents = work.file("Documents");
        work.write("work/MASTER.SCP", fixture("MASTER.SCP"));
        work.write("work/Log.txt",
                   *formatLogRecord({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "22:01:07"}) +
                       *formatLogRecord({"W1XYZ", "599", "EMA", "599", "USA", "2026/12/05", "22:02:07"}));
        EXPECT_TRUE(files.setCurrentFolder(work.file("work")));
    }
    // Runs the command with an install folder that is never created. The output goes into
    // `printed`, the errors into `complaints`, and the exit code is returned.
    int check(const std::vector<std::string>& texts) {
        std::ostringstream out, errors;
        const int code = runCheck(texts, files, work.file("none installed"), TOPBAND_INSTALLED_DATA_DIR, out, errors);
        printed = out.str();
        complaints = errors.str();
        return code;
    }
    int import(const std::string& file) {
        std::ostringstream out, errors;
        const int code = runCheckFileImport(file, files, work.file("none installed"), out, errors);
        printed = out.str();
        complaints = errors.str();
        return code;
    }
    TempFolder work;
    testing::FailingFiles files;
    std::string printed, complaints;
};

// The lines the command must print, found here by reading the fixture line by line.
std::set<std::string> scannedLines(const std::vector<std::string>& texts) {
    // Builds the expected output on its own from the fixture. Lines are trimmed and upper-cased,
    // then skipped if blank, starting with # or !, longer than 20 characters, or holding anything
    // other than A to Z, 0 to 9 and /.
    std::set<std::string> known;
    std::istringstream in(fixture("MASTER.SCP"));
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        line = upper(line);
        if (line.empty() || line[0] == '#' || line[0] == '!' || line.size() > 20 ||
            line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/") != std::string::npos)
            continue;
        known.insert(line);
    }
    const std::set<std::string> worked{"K1ABC", "W1XYZ"};
    std::set<std::string> lines;
    for (const std::string& text : texts) {
        const std::string typed = upper(text);
        // Texts shorter than two characters, such as "Z", give no lines at all.
        if (typed.size() < 2) continue;
        std::set<std::string> all = known;
        all.insert(worked.begin(), worked.end());
        for (const std::string& call : all)
            if (call.find(typed) != std::string::npos)
                lines.insert(text + "\t" + call + "\t" + (worked.contains(call) ? "worked" : "partial"));
        // A text of three or more characters that is not itself a known call also gets a near-miss
        // line. The set keeps just one such line per text, however many calls match.
        if (typed.size() < 3 || all.contains(typed)) continue;
        for (const std::string& call : all)
            if (call.find(typed) == std::string::npos && oneOff(typed, call)) lines.insert(text + "\tn+1");
    }
    return lines;
}

TEST_F(CheckCommandTest, PrintsWhatAPlainScanOfTheFileAndTheLogFinds) {
    const std::vector<std::string> texts{"1A", "k1ab", "XYZ", "K1ABE", "W1AX", "N1M", "K1ABC", "Z", "/P", "VE3/"};
    ASSERT_EQ(check(texts), 0) << complaints;
    std::set<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        // A near miss is compared by text and kind: the scan above does not name it.
        if (line.ends_with("\tn+1")) line = line.substr(0, line.find('\t')) + "\tn+1";
        lines.insert(line);
    }
    // Comparing sets means the order and any repeated lines in the output do not matter.
    EXPECT_EQ(lines, scannedLines(texts));
    // The near miss is checked in full here, because the set comparison above dropped the name of
    // the call it matched.
    EXPECT_NE(printed.find("K1ABE\tK1ABD\tn+1\n"), std::string::npos);
    EXPECT_NE(printed.find("XYZ\tW1XYZ\tworked\n"), std::string::npos);
}

TEST_F(CheckCommandTest, WithoutACheckFileItSaysWhereOneComesFrom) {
    std::filesystem::remove(work.file("work/MASTER.SCP"));
    EXPECT_EQ(check({"K1A"}), 1);
    // The missing-file complaint must name where a check file comes from.
    EXPECT_NE(complaints.find("hamradio-files"), std::string::npos) << complaints;
}

// A successful import replaces MASTER.SCP, keeps the previous content in MASTER.SCP.bak, and
// prints how many calls were added and removed.
TEST_F(CheckCommandTest, ImportKeepsTheOldFileAndCountsWhatChanged) {
    work.write("new.scp", "# newer\nK1ABC\nK1ABD\nW1AW\nN1MM\nG3XYZ\nKH6ABC\nK1ZZZ\nN0NEW\n");
    ASSERT_EQ(import(work.file("new.scp")), 0) << complaints;
    EXPECT_EQ(work.read("work/MASTER.SCP"), work.read("new.scp"));
    EXPECT_EQ(work.read("work/MASTER.SCP.bak"), fixture("MASTER.SCP"));
    // Added K1ZZZ and N0NEW; removed DL1ABC/P and VE3/K1ABC.
    EXPECT_NE(printed.find("calls added: 2\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("calls removed: 2\n"), std::string::npos) << printed;
}

TEST_F(CheckCommandTest, ImportRefusesWhatWouldLeaveTheCheckListPoorer) {
    struct Case {
        const char* what;
        std::string content;
        bool failWrite;
        const char* said;
    };
    const Case cases[] = {
        {"no calls", "# only a comment\n", false, "holds no calls"},
        {"cut short", "K1ABC\nW1AW\n", false, "looks cut short"},
        {"a full disk", "K1ABC\nW1AW\nN1MM\nG3XYZ\nK1ABD\nKH6ABC\n", true, std::strerror(ENOSPC)},
    };
    for (const Case& c : cases) {
        work.write("new.scp", c.content);
        // Only the full-disk case makes the replacement fail, with the ENOSPC text the case
        // expects in the complaint.
        files.failReplace = c.failWrite;
        EXPECT_EQ(import(work.file("new.scp")), 1) << c.what;
        EXPECT_NE(complaints.find(c.said), std::string::npos) << c.what << ": " << complaints;
        // Every refusal must leave the working check file exactly as it was.
        EXPECT_EQ(work.read("work/MASTER.SCP"), fixture("MASTER.SCP")) << c.what;
    }
    EXPECT_EQ(import(work.file("missing.scp")), 1);
}

// K1ABC is logged in CT in 2024 and in RI in 2025. The history keeps RI, the section from the
// later file, while W1AW keeps CT from 2024.
TEST_F(CheckCommandTest, HistoryIsBuiltFromEarlierLogs) {
    work.write("2024.txt", *formatLogRecord({"K1ABC", "599", "CT", "599", "USA", "2024/12/07", "22:00:00"}) +
                               *formatLogRecord({"W1AW", "599", "CT", "599", "USA", "2024/12/07", "22:01:00"}));
    work.write("2025.txt", *formatLogRecord({"K1ABC", "599", "RI", "599", "USA", "2025/12/06", "22:00:00"}));
    std::ostringstream out, errors;
    ASSERT_EQ(runHistoryBuild({work.file("2024.txt"), work.file("2025.txt")}, files, out, errors), 0) << errors.str();
    EXPECT_EQ(work.read("work/CallHistory.txt"), "!!Order!!,Call,Exch1\r\nK1ABC,RI\r\nW1AW,CT\r\n");

    // A record of only two fields makes the build fail with exit code 1 and name the file.
    // CallHistory.txt must still hold what the earlier build wrote.
    work.write("bad.txt", "\"K1ABC\",\"599\"\r\n");
    std::ostringstream out2, errors2;
    EXPECT_EQ(runHistoryBuild({work.file("2024.txt"), work.file("bad.txt")}, files, out2, errors2), 1);
    EXPECT_NE(errors2.str().find("bad.txt"), std::string::npos);
    EXPECT_EQ(work.read("work/CallHistory.txt"), "!!Order!!,Call,Exch1\r\nK1ABC,RI\r\nW1AW,CT\r\n");
}

}  // namespace
}  // namespace topband
