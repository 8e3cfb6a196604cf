/*
 * Checks parseCommandLine against a table of argument lists, plus a few direct tests for lookup's
 * --date, the rig command and chosenRigAddress. Each table row is reduced by summarised to one
 * command name, its operands and the shared options, so every row is compared field by field the
 * same way. The rows run through parseCommandLine in isolation. chosenRigAddress is checked
 * against a fake settings store whose stored value is changed between calls.
 */
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/clock.h"
#include "tests/fakes/fake_settings_store.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

// What a row expects of the parsed line: the command it names and the words that matter.
struct Parsed {
    std::string command{};  // "", "lookup", "countries", "export", "key", "spots", "check", "scp", "history"
    std::vector<std::string> operands{};  // the calls of lookup, the country file, the output file, the text
    std::string workdir{};
    bool documentsWorkdir = false;
    std::string screenshotFolder{};
    bool listPorts = false;
    bool showVersion = false;
    bool showHelp = false;
    std::string error{};
};

// Reduces the CommandLine's separate command parts to one name by testing them in a fixed order,
// so if several were set the first one in this chain is reported. The shared options below are
// copied whatever the command is.
Parsed summarised(const CommandLine& line) {
    Parsed p;
    if (line.lookup) {
        p.command = "lookup";
        p.operands = line.lookupCalls;
    } else if (line.countriesImport) {
        p.command = "countries";
        p.operands = {line.countryFile};
    } else if (line.exportRequest) {
        p.command = "export";
        // An empty path or text leaves operands empty rather than holding one empty string, which
        // is what the export and key rows with no operands expect.
        if (!line.exportRequest->outPath.empty()) p.operands = {line.exportRequest->outPath};
    } else if (line.keyRequest) {
        p.command = "key";
        if (!line.keyRequest->text.empty()) p.operands = {line.keyRequest->text};
    } else if (line.spotsRequest) {
        // Spots reports no operands: its source options are not summarised, so rows check only
        // that the command was recognised and what error it gave.
        p.command = "spots";
    } else if (line.check) {
        p.command = "check";
        p.operands = line.checkTexts;
    } else if (line.checkFileImport) {
        p.command = "scp";
        p.operands = {line.checkFile};
    } else if (line.historyBuild) {
        p.command = "history";
        p.operands = line.historyLogs;
    }
    p.workdir = line.workdir;
    p.documentsWorkdir = line.documentsWorkdir;
    p.screenshotFolder = line.screenshotFolder;
    p.listPorts = line.listPorts;
    p.showVersion = line.showVersion;
    p.showHelp = line.showHelp;
    p.error = line.error;
    return p;
}

// One table row: proves is the sentence that names the row, arguments are the words after the
// program name, and expected is compared with the summary.
struct LineCase {
    const char* proves;
    std::vector<std::string> arguments;
    Parsed expected;
};

// Lets gtest name a failing row by its sentence instead of dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.proves; }

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ParsesAsTheHelpTextSays) {
    const LineCase& c = GetParam();
    const Parsed p = summarised(parseCommandLine(c.arguments));
    const Parsed& e = c.expected;
    // The error is compared first so that its message leads the failure output when a row is
    // refused unexpectedly.
    EXPECT_EQ(p.error, e.error);
    EXPECT_EQ(p.command, e.command);
    EXPECT_EQ(p.operands, e.operands);
    EXPECT_EQ(p.workdir, e.workdir);
    EXPECT_EQ(p.documentsWorkdir, e.documentsWorkdir);
    EXPECT_EQ(p.screenshotFolder, e.screenshotFolder);
    EXPECT_EQ(p.listPorts, e.listPorts);
    EXPECT_EQ(p.showVersion, e.showVersion);
    EXPECT_EQ(p.showHelp, e.showHelp);
}

// Rows use designated initialisers, so any Parsed field a row does not name keeps its default and
// each row states only what differs from an empty line. The conflicting-folders row still expects
// both folders set alongside the error. After "--" words are operands even when they start with
// dashes. Options placed after a command are still the program's own.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        LineCase{"nothing starts the windows in the current folder", {}, {}},
        LineCase{"the working folder in two spellings", {"--workdir", "/tmp/a"}, {.workdir = "/tmp/a"}},
        LineCase{"--workdir=DIR", {"--workdir=/tmp/b"}, {.workdir = "/tmp/b"}},
        LineCase{"the documents folder", {"--documents-workdir"}, {.documentsWorkdir = true}},
        LineCase{"the two working folders exclude each other",
                 {"--workdir", "/tmp/a", "--documents-workdir"},
                 {.workdir = "/tmp/a",
                  .documentsWorkdir = true,
                  .error = "--workdir and --documents-workdir exclude each other"}},
        LineCase{"a folder option without its folder", {"--screenshot"}, {.error = "--screenshot needs a folder"}},
        LineCase{"screenshots", {"--screenshot", "/tmp/p"}, {.screenshotFolder = "/tmp/p"}},
        LineCase{"help, version and the port list",
                 {"-h", "--version", "--list-ports"},
                 {.listPorts = true, .showVersion = true, .showHelp = true}},
        LineCase{"an unknown option", {"--colour"}, {.error = "unknown argument \"--colour\""}},
        LineCase{"an unknown command", {"export-all"}, {.error = "unknown argument \"export-all\""}},
        LineCase{"lookup takes its calls, options anywhere before them",
                 {"lookup", "K1ABC", "--workdir", "/w", "G3XYZ"},
                 {.command = "lookup", .operands = {"K1ABC", "G3XYZ"}, .workdir = "/w"}},
        LineCase{"after -- a call may begin with a dash",
                 {"lookup", "--", "-K1ABC", "--workdir"},
                 {.command = "lookup", .operands = {"-K1ABC", "--workdir"}}},
        LineCase{"lookup of nothing", {"lookup"}, {.command = "lookup", .error = "lookup needs at least one call"}},
        LineCase{"countries import FILE",
                 {"countries", "import", "cty.dat"},
                 {.command = "countries", .operands = {"cty.dat"}}},
        LineCase{"countries without import", {"countries", "cty.dat"}, {.error = "countries needs \"import FILE\""}},
        LineCase{"check TEXT...", {"check", "K1A", "w1aw"}, {.command = "check", .operands = {"K1A", "w1aw"}}},
        LineCase{"check of nothing", {"check"}, {.command = "check", .error = "check needs at least one text"}},
        LineCase{"scp import FILE", {"scp", "import", "MASTER.SCP"}, {.command = "scp", .operands = {"MASTER.SCP"}}},
        LineCase{"scp without import", {"scp", "MASTER.SCP"}, {.error = "scp needs \"import FILE\""}},
        LineCase{"history build LOG...",
                 {"history", "build", "2024/Log.txt", "2025/Log.txt"},
                 {.command = "history", .operands = {"2024/Log.txt", "2025/Log.txt"}}},
        LineCase{"history build of nothing", {"history", "build"}, {.error = "history needs \"build LOG...\""}},
        LineCase{"export passes its own options on",
                 {"export", "cabrillo", "--power", "HIGH", "W1XYZ.log"},
                 {.command = "export", .operands = {"W1XYZ.log"}}},
        LineCase{"an export error is the line's error",
                 {"export", "pdf", "out"},
                 {.command = "export", .error = "export needs \"cabrillo\" or \"adif\""}},
        LineCase{"an option export does not know",
                 {"export", "adif", "--colour", "x", "out.adi"},
                 {.command = "export", .error = "unknown option \"--colour\" for export adif"}},
        LineCase{"key takes the text after --, dashes and all",
                 {"key", "--port-device", "/dev/null", "--", "--CQ"},
                 {.command = "key", .operands = {"--CQ"}}},
        LineCase{"spots needs a source",
                 {"spots"},
                 {.command = "spots", .error = "spots needs either --telnet HOST:PORT or --stdin"}},
        LineCase{"spots from standard input", {"spots", "--stdin", "--seconds", "5"}, {.command = "spots"}},
        LineCase{"the program's own options stay its own after a command",
                 {"spots", "--stdin", "--workdir", "/w"},
                 {.command = "spots", .workdir = "/w"}}));

// --date belongs to lookup, written either way; a date that is not real is refused by name.
TEST(LookupDate, IsTakenAfterLookupAndCheckedAsADate) {
    // The day is compared as daysFromCivil's count. The joined spelling and the spelling with a
    // separate value both work, and --date may come after the calls.
    EXPECT_EQ(parseCommandLine({"lookup", "--date", "2026-12-05", "G3XYZ"}).lookupDay, daysFromCivil(2026, 12, 5));
    const CommandLine joined = parseCommandLine({"lookup", "G3XYZ", "--date=2024-02-29"});
    EXPECT_EQ(joined.lookupDay, daysFromCivil(2024, 2, 29));
    EXPECT_EQ(joined.lookupCalls, std::vector<std::string>{"G3XYZ"});
    EXPECT_EQ(parseCommandLine({"lookup", "G3XYZ"}).lookupDay, std::nullopt);
    // A leap day in a year that is not a leap year is refused like a malformed string, so the
    // check goes by the calendar and not only by the layout.
    EXPECT_EQ(parseCommandLine({"lookup", "--date", "2026-02-29", "G3XYZ"}).error,
              "--date needs a UTC date written YYYY-MM-DD between 1900 and 2100, not \"2026-02-29\"");
    EXPECT_EQ(parseCommandLine({"lookup", "--date=05.12.2026", "G3XYZ"}).error,
              "--date needs a UTC date written YYYY-MM-DD between 1900 and 2100, not \"05.12.2026\"");
    // --date as the last word has no value to take, and --date before the command is unknown
    // because it belongs to lookup alone.
    EXPECT_EQ(parseCommandLine({"lookup", "G3XYZ", "--date"}).error, "--date needs a value");
    EXPECT_EQ(parseCommandLine({"--date", "2026-12-05", "lookup", "G3XYZ"}).error, "unknown argument \"--date\"");
    // After "--" it is a call like any other.
    EXPECT_EQ(parseCommandLine({"lookup", "--", "--date"}).lookupCalls, std::vector<std::string>{"--date"});
}

}  // namespace
}  // namespace topband

namespace topband {
namespace {

// `rig` reads or tunes; --rig names the rigctld for one run and is checked where it is given.
TEST(RigCommandLine, ReadsFreqAndTuneAndChecksTheAddress) {
    // Plain "rig" and "rig freq" both make a request with no tuning frequency, that is, a read.
    EXPECT_FALSE(parseCommandLine({"rig"}).rigRequest->tuneHz);
    EXPECT_FALSE(parseCommandLine({"rig", "freq"}).rigRequest->tuneHz);
    // --rig before the command sets rigAddress. The tune value takes a comma as its decimal point
    // and is read in kHz, so 1832,5 becomes 1832.5 × 1000 = 1 832 500 Hz.
    const CommandLine tune = parseCommandLine({"--rig", "shack:4533", "rig", "tune", "1832,5"});
    EXPECT_EQ(tune.error, "");
    EXPECT_EQ(tune.rigAddress, "shack:4533");
    EXPECT_EQ(tune.rigRequest->tuneHz, 1'832'500);
    // Each row here must be refused: tune without a value, a value that is not a number, a
    // negative value, an unknown subcommand, port 0, and --rig with no address. The last word of
    // the row names a failing row.
    for (const std::vector<std::string>& refused : {std::vector<std::string>{"rig", "tune"},
                                                    {"rig", "tune", "abc"},
                                                    {"rig", "tune", "-5"},
                                                    {"rig", "set"},
                                                    {"--rig", "host:0", "rig"},
                                                    {"--rig"}})
        EXPECT_FALSE(parseCommandLine(refused).error.empty()) << refused.back();

    testing::FakeSettingsStore settings;
    std::string error;
    // With no address given and none stored, the result is a default RigAddress and not an error.
    EXPECT_EQ(chosenRigAddress("", settings, error), RigAddress{});
    settings.setValue("RigctldAddress", "10.0.0.2:4600");
    EXPECT_EQ(chosenRigAddress("", settings, error), (RigAddress{"10.0.0.2", 4600}));
    // An address given for this run wins over the stored setting.
    EXPECT_EQ(chosenRigAddress("127.0.0.1:4700", settings, error), (RigAddress{"127.0.0.1", 4700}));
    settings.setValue("RigctldAddress", "bad host:1");
    // A stored value that does not parse makes the result false and fills error with a prefix
    // naming the setting it came from.
    EXPECT_FALSE(chosenRigAddress("", settings, error));
    EXPECT_TRUE(error.starts_with("the stored RigctldAddress: ")) << error;
}

}  // namespace
}  // namespace topband
