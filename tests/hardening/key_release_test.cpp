// A termination signal releases the key line, seen from outside: the keying-line shim of
// bench/cwtiming (LD_PRELOAD) stands in for the modem lines of a pty and writes every line
// change to a log at once, and the test sends the signal while the line is down. The last line
// write must then be key-up, no key-down may follow the signal, and the exit status must be
// 128 + the signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/hardening/child_process.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::Child;
using testing::LineWrite;
using testing::Pty;
using testing::TempFolder;
using testing::describe;

struct SignalCase {
    int signal;
    int exitStatus;
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << sigabbrev_np(c.signal) << " -> " << c.exitStatus; }

class KeyLineRelease : public ::testing::TestWithParam<SignalCase> {};

// The ending without a window: the CW window's key output, the signals and the event loop.
TEST_P(KeyLineRelease, ASignalEndsTheEventLoopAndTheKeyOutputRaisesTheLine) {
    TempFolder folder;
    Pty pty;
    ASSERT_FALSE(pty.path().empty());
    Child driver(folder, {TOPBAND_KEY_RELEASE_DRIVER, pty.path()}, Child::Shim::KeyingLines);
    ASSERT_TRUE(driver.started());
    ASSERT_TRUE(driver.said("down")) << driver.errors();
    driver.send(GetParam().signal);
    EXPECT_EQ(driver.exitStatus(), GetParam().exitStatus) << driver.errors();

    const std::vector<LineWrite> writes = driver.lineWrites();
    ASSERT_GE(writes.size(), 3u) << describe(writes);
    EXPECT_EQ(writes.front().op, "TIOCMBIC") << "DTR and RTS are lowered at the open\n" << describe(writes);
    EXPECT_EQ(std::count_if(writes.begin(), writes.end(), [](const LineWrite& w) { return w.isKeyDown(); }), 1)
        << describe(writes);
    EXPECT_EQ(writes.back().op, "TIOCMBIC") << describe(writes);
    EXPECT_TRUE(writes.back().dtrUp()) << describe(writes);
    EXPECT_EQ(writes.back().after & TIOCM_RTS, 0u) << describe(writes);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyLineRelease,
                         ::testing::Values(SignalCase{SIGTERM, 143}, SignalCase{SIGINT, 130}, SignalCase{SIGHUP, 129},
                                           SignalCase{SIGQUIT, 131}));

#ifdef TOPBAND_PROGRAM
// `topband key` keying T's at 5 WPM (a dash is 720 ms), sent SIGTERM while a dash is on: the
// keying stops at the next edge, which is the dash's own end. Should the signal land just
// after a dash, the run is repeated, so that the signal is seen to meet a line that is down.
TEST(KeyCommandRelease, SigtermWhileTheLineIsDownEndsItKeyUpWithStatus143) {
    for (int attempt = 1; attempt <= 5; ++attempt) {
        TempFolder folder;
        Pty pty;
        ASSERT_FALSE(pty.path().empty());
        Child program(folder,
                      {TOPBAND_PROGRAM, "key", "--port-device", pty.path(), "--line", "dtr", "--wpm", "5", "TTTTTTTT"},
                      Child::Shim::KeyingLines);
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.waitUntil([&] {
            const std::vector<LineWrite> writes = program.lineWrites();
            return !writes.empty() && writes.back().isKeyDown();
        })) << program.errors();
        const std::uint64_t signalledAt = testing::monotonicNs();
        program.send(SIGTERM);
        EXPECT_EQ(program.exitStatus(), 143) << program.errors();
        EXPECT_EQ(program.errors(), "topband key: stopped by SIGTERM\n");

        const std::vector<LineWrite> writes = program.lineWrites();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().op, "TIOCMBIC") << describe(writes);
        EXPECT_TRUE(writes.back().dtrUp()) << describe(writes);
        std::optional<LineWrite> atSignal;
        for (const LineWrite& w : writes) {
            if (w.atNs <= signalledAt) atSignal = w;
            EXPECT_FALSE(w.atNs > signalledAt && w.isKeyDown()) << "keyed down after the signal\n" << describe(writes);
        }
        if (::testing::Test::HasFailure()) return;
        ASSERT_TRUE(atSignal);
        if (atSignal->isKeyDown()) return;  // the case this test is for
        std::cout << "attempt " << attempt << ": the signal came after the dash, once more\n";
    }
    FAIL() << "the signal never met the line down";
}
#endif

}  // namespace
}  // namespace topband
