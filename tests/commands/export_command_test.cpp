/*
 * Tests the export command in two stages: parseExportArguments turns words into an ExportRequest,
 * and runExport writes the file using fake files, clock and settings. The ExportCommand fixture
 * writes a station file and a two-contact log into a work folder, makes it current, and restores
 * the previous current folder when it is destroyed. run parses, checks the parse succeeded, then
 * runs and captures both output streams. The cases cover refusing to write over the working
 * folder's own files, allowing a file of the same name elsewhere, contest-period and spot-source
 * warnings, and failed writes.
 */
#include "commands/export_command.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <sstream>

#include "core/log_file.h"
#include "tests/fakes/failing_files.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_settings_store.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

TEST(ExportArguments, CabrilloOptionsSetTheSheetsAnswers) {
    // Lower-case "qrp" in the joined --power=qrp is accepted, and the --operators value with a
    // space stays one value.
    const ExportRequest r = parseExportArguments(
        {"cabrillo", "--format", "2", "--power=qrp", "--multi", "--assisted", "--operators", "W1XYZ K1ABC", "out.log"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.kind, ExportKind::Cabrillo);
    EXPECT_EQ(r.sheet.version, CabrilloVersion::V2);
    EXPECT_EQ(r.sheet.power, PowerCategory::Qrp);
    EXPECT_TRUE(r.sheet.multiOperator);
    EXPECT_TRUE(r.sheet.assisted);
    EXPECT_EQ(r.sheet.operators, "W1XYZ K1ABC");
    EXPECT_EQ(r.outPath, "out.log");

    const ExportRequest plain = parseExportArguments({"cabrillo", "out.log"});
    // Without options the sheet defaults to version 3, LOW power and single operator.
    EXPECT_EQ(plain.sheet.version, CabrilloVersion::V3);  // as the window proposes
    EXPECT_EQ(plain.sheet.power, PowerCategory::Low);
    EXPECT_FALSE(plain.sheet.multiOperator);
}

TEST(ExportArguments, AdifTakesPowerAndCommentAsTyped) {
    // "-- 73 --" is taken as --comment's value, not as the end of options. ADIF power is free
    // text, unlike Cabrillo's categories.
    const ExportRequest r = parseExportArguments({"adif", "--comment", "-- 73 --", "--power", "100W", "a.adi"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.kind, ExportKind::Adif);
    EXPECT_EQ(r.adif.comment, "-- 73 --");
    EXPECT_EQ(r.adif.power, "100W");
    EXPECT_EQ(r.outPath, "a.adi");
}

TEST(ExportArguments, WordsThatMakeNoSenseAreRefused) {
    // In order: no words, an unknown kind, no output path, two paths, an unknown format, an
    // unknown power category, --operators with no value, a Cabrillo-only option on ADIF, and
    // operators one character over kMaxOperatorsLength.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"pdf", "out"},
        {"cabrillo"},
        {"cabrillo", "a.log", "b.log"},
        {"cabrillo", "--format", "4", "a.log"},
        {"cabrillo", "--power", "MEDIUM", "a.log"},
        {"cabrillo", "a.log", "--operators"},
        {"adif", "--multi", "a.adi"},
        {"cabrillo", "--operators", std::string(static_cast<std::size_t>(kMaxOperatorsLength) + 1, 'K'), "a.log"},
    };
    for (const auto& words : refused) {
        // The row's words are joined so a failure names the row.
        std::string joined;
        for (const auto& w : words) joined += w + " ";
        EXPECT_NE(parseExportArguments(words).error, "") << joined;
    }
}

// A working folder with a station and a two-contact log, beside another folder; the working
// folder is the current one, as `--workdir` leaves it.
class ExportCommand : public ::testing::Test {
protected:
    ExportCommand() {
        root.write("work/160pref.txt",
                   "\"W1XYZ\"\r\n\"EMA\"\r\n0\r\n\"USA\"\r\n71.25\r\n42.5\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n");
        root.write("work/Log.txt", logText);
        root.write("other/Log.txt", "another contest's log");
        EXPECT_TRUE(files.setCurrentFolder(root.file("work")));
        // The folder is taken from files rather than built from root, so the expected message
        // holds the path exactly as the program reports it.
        working = files.currentFolder();
    }
    // Puts the process back in its earlier folder so later tests do not run inside the deleted
    // temporary folder.
    ~ExportCommand() override { files.setCurrentFolder(before); }

    int run(const std::vector<std::string>& words) {
        const ExportRequest request = parseExportArguments(words);
        EXPECT_EQ(request.error, "");
        std::ostringstream out, errors;
        // "Topband" is the name shown in the refusal message, and the installed data folder is
        // passed in.
        const int exit = runExport(request, files, clock, settings, TOPBAND_INSTALLED_DATA_DIR, "Topband", out, errors);
        printed = out.str();
        complaints = errors.str();
        return exit;
    }

    // The log is built with formatLogRecord so it has the reader's layout. The second contact's
    // time has no seconds.
    const std::string logText = *formatLogRecord({"K1ABC", "599", "ENY", "599", "USA", "2026/12/05", "01:02:03"}) +
                                *formatLogRecord({"G3XYZ", "579", "", "599", "England", "2026/12/04", "22:00"});
    TempFolder root;
    testing::FailingFiles files;
    testing::FakeClock clock;
    testing::FakeSettingsStore settings;
    // Members are initialised in declaration order, so this runs after files exists but before the
    // constructor body changes the current folder.
    const std::string before = files.currentFolder();
    std::string working;  // the working folder as the program finds it
    std::string printed, complaints;
};

struct OutputCase {
    const char* kind;
    const char* path;  // relative to the working folder; absolute when it starts with "work/"
    friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.kind << " " << c.path; }
};

class ExportCommandRefuses : public ExportCommand, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(ExportCommandRefuses, AnOutputThatIsOneOfTheWorkingFolderFiles) {
    // Every spelling here, by case, "./", "../work" or absolute path, resolves to a file the
    // program keeps in the working folder. Each must be refused with exit 1 and the log left
    // untouched.
    const std::string path = std::string(GetParam().path).starts_with("work/") ? root.file(GetParam().path)
                                                                               : std::string(GetParam().path);
    EXPECT_EQ(run({GetParam().kind, path}), 1);
    EXPECT_EQ(complaints, "topband: " + path + " is one of the files Topband keeps in its working folder (" + working +
                              "); nothing was written.  Choose another name.\n");
    EXPECT_EQ(printed, "");
    EXPECT_EQ(root.read("work/Log.txt"), logText);
}

INSTANTIATE_TEST_SUITE_P(OwnFiles, ExportCommandRefuses,
                         ::testing::Values(OutputCase{"cabrillo", "Log.txt"}, OutputCase{"adif", "LOG.TXT"},
                                           OutputCase{"cabrillo", "./log.txt"}, OutputCase{"adif", "work/Log.txt"},
                                           OutputCase{"cabrillo", "../work/160PREF.txt"},
                                           OutputCase{"adif", "work/ADIFCNT.TXT"}));

TEST_F(ExportCommand, WritesAnotherFolderFileOfTheLogsName) {
    // A file named like the log in another folder may be written, in either case. The Cabrillo
    // output starts with version 3.0, the default.
    EXPECT_EQ(run({"adif", "../other/log.txt"}), 0) << complaints;
    EXPECT_EQ(run({"cabrillo", "../other/Log.txt"}), 0) << complaints;
    EXPECT_TRUE(root.read("other/Log.txt").starts_with("START-OF-LOG: 3.0\r\n"));
    EXPECT_EQ(root.read("work/Log.txt"), logText);
}

TEST_F(ExportCommand, CabrilloSaysHowManyContactsAreOutsideTheContestPeriod) {
    // Both original contacts fall inside the period. A third, later contact is then added and is
    // the one reported outside, yet all three are written.
    EXPECT_EQ(run({"cabrillo", "entry.log"}), 0) << complaints;
    EXPECT_EQ(complaints, "") << "22:00 on the Friday is inside";

    root.write("work/Log.txt", logText + *formatLogRecord({"N0AX", "599", "MN", "599", "USA", "2026/12/06", "16:00"}));
    EXPECT_EQ(run({"cabrillo", "entry.log"}), 0) << complaints;
    EXPECT_EQ(printed, "topband: wrote entry.log (3 contacts)\n");
    EXPECT_EQ(complaints,
              "topband: 1 contact is outside the contest period (2026-12-04 2200Z to 2026-12-06 1559Z); the file "
              "holds it all the same.\n");
    const std::string content = root.read("work/entry.log");
    // The file is in time order, so the earlier G3XYZ precedes K1ABC although the log lists K1ABC
    // first.
    EXPECT_LT(content.find(" G3XYZ "), content.find(" K1ABC ")) << "in time order:\n" << content;
    EXPECT_NE(content.find(" N0AX "), std::string::npos) << content;
}

TEST_F(ExportCommand, CabrilloSaysWhenASpotSourceMakesNonAssistedDoubtful) {
    const std::string note =
        "topband: A spot source (AGW Packet Engine) was opened at 2026-12-05 0030Z, during the contest period. The "
        "rules allow spots only to assisted and multi-operator entries: this log belongs in the ASSISTED category "
        "unless it is a multi-operator entry.  The file says NON-ASSISTED as asked; export it with --assisted if it "
        "is not a multi-operator entry.\n";
    // A recorded spot-source opening inside the period draws the note unless --assisted is given.
    // A mark from another year is ignored, and SpotSource.txt is refused as an output like the
    // other working-folder files.
    root.write("work/SpotSource.txt", "2026,12,5,0,30,0,\"AGW Packet Engine\"\r\n");
    EXPECT_EQ(run({"cabrillo", "entry.log"}), 0) << complaints;
    EXPECT_EQ(complaints, note);
    EXPECT_NE(root.read("work/entry.log").find("CATEGORY-ASSISTED: NON-ASSISTED\r\n"), std::string::npos);

    EXPECT_EQ(run({"cabrillo", "--assisted", "entry.log"}), 0) << complaints;
    EXPECT_EQ(complaints, "");
    EXPECT_NE(root.read("work/entry.log").find("CATEGORY-ASSISTED: ASSISTED\r\n"), std::string::npos);

    // A mark of another year's contest says nothing about this log.
    root.write("work/SpotSource.txt", "2025,12,6,0,30,0,\"Telnet\"\r\n");
    EXPECT_EQ(run({"cabrillo", "entry.log"}), 0) << complaints;
    EXPECT_EQ(complaints, "");
    // Nor is the mark ever an output.
    EXPECT_EQ(run({"cabrillo", "spotsource.txt"}), 1);
}

TEST_F(ExportCommand, AFailedWriteNamesThePath) {
    for (const char* kind : {"cabrillo", "adif"}) {
        // A folder that does not exist gives ENOENT's text and writes nothing. A failed replace
        // gives ENOSPC's text and keeps the old file's content.
        EXPECT_EQ(run({kind, "missing/out"}), 1);
        EXPECT_EQ(complaints, std::string("topband: missing/out could not be written (") + std::strerror(ENOENT) +
                                  "); nothing was written.\n");
    }
    root.write("work/out", "the file before");
    files.failReplace = true;
    EXPECT_EQ(run({"adif", "out"}), 1);
    EXPECT_EQ(complaints, std::string("topband: out could not be written (") + std::strerror(ENOSPC) +
                              "); the old file is kept as it was.\n");
    EXPECT_EQ(root.read("work/out"), "the file before");
}

}  // namespace
}  // namespace topband
