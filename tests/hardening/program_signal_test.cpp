// The program itself ended by a termination signal: while the first window of its start waits
// for an answer, it ends at once with 128 + the signal, asks nothing more and leaves the log as
// it was; the spots command, waiting for standard input, ends the same way.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/hardening/child_process.h"
#include "tests/support/temp_folder.h"

#ifdef TOPBAND_PROGRAM  // built with the windows
namespace topband {
namespace {

using testing::Child;
using testing::TempFolder;

struct SignalCase {
    int signal;
    int exitStatus;
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << sigabbrev_np(c.signal) << " -> " << c.exitStatus; }

class ProgramEnd : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ProgramEnd, ASignalDuringTheStationWindowEndsTheProgramWithoutAQuestion) {
    TempFolder folder;
    const std::string log = "\"W1AW\",\"599\",\"CT\",\"599\",\"USA\",\"2026/12/05\",\"22:01:07\"\r\n";
    folder.write("work/Log.txt", log);
    Child program(folder, {TOPBAND_PROGRAM, "--workdir", folder.file("work")});
    ASSERT_TRUE(program.started());
    // Written just before the station window opens, long after the signals are taken.
    ASSERT_TRUE(program.waitUntil([&] { return folder.exists("work/160pref.txt"); })) << program.errors();
    program.send(GetParam().signal);
    EXPECT_EQ(program.exitStatus(), GetParam().exitStatus) << program.errors();
    EXPECT_EQ(folder.read("work/Log.txt"), log);
}

TEST_P(ProgramEnd, ASignalEndsTheSpotsCommandWaitingForInput) {
    TempFolder folder;
    std::filesystem::create_directories(folder.file("work"));
    Child spots(folder, {TOPBAND_PROGRAM, "--workdir", folder.file("work"), "spots", "--stdin"});
    ASSERT_TRUE(spots.started());
    spots.write("DX de DJ1TO:      3780.0  OH5Z         LSB                            2200Z JO62\r\n");
    ASSERT_TRUE(spots.said("OH5Z\t")) << spots.errors();  // it reads: the signals are taken
    spots.send(GetParam().signal);
    EXPECT_EQ(spots.exitStatus(), GetParam().exitStatus) << spots.errors();
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEnd,
                         ::testing::Values(SignalCase{SIGTERM, 143}, SignalCase{SIGHUP, 129}, SignalCase{SIGINT, 130},
                                           SignalCase{SIGQUIT, 131}));

}  // namespace
}  // namespace topband
#endif
