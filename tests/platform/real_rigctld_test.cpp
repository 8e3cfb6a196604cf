// Hamlib's own rigctld with its dummy radio (model 1), started as Topband starts it: tuned by the
// client and read back with rigctl, and stopped with SIGSTOP to be noticed as silent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>

#include "platform/rig_control.h"
#include "platform/rigctld_process.h"
#include "tests/platform/rig_events.h"

namespace topband {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

// What `rigctl` says the dummy radio at `port` is on, in Hz.
std::string frequencyByRigctl(int port) {
    QProcess rigctl;
    rigctl.start(QStringLiteral("rigctl"), {QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                                            QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("f")});
    rigctl.waitForFinished(5000);
    return rigctl.readAllStandardOutput().trimmed().toStdString();
}

TEST(RealRigctld, TunedByTheClientReadBackByRigctlAndNoticedWhenStopped) {
    const RigAddress address{"127.0.0.1", testing::freeLoopbackPort()};
    RigctldProcess rigctld;
    std::string error;
    ASSERT_TRUE(rigctld.start({1, "", 0, address}, error)) << error;
    auto rig = makeRigctldClient({50ms, 400ms, 200ms});
    testing::RigEvents events;
    events.watch(*rig);
    rig->start(address);
    ASSERT_TRUE(waitUntil([&] { return rig->frequencyHz().has_value(); }));
    rig->tune(1'832'500);
    ASSERT_TRUE(waitUntil([&] { return rig->frequencyHz() == 1'832'500; }));
    EXPECT_EQ(frequencyByRigctl(address.port), "1832500");
    rig->readMode();
    ASSERT_TRUE(waitUntil([&] { return !events.modes.empty(); }));
    EXPECT_FALSE(events.modes.front().mode.empty());

    const auto pid = static_cast<pid_t>(rigctld.processId());
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitUntil([&] { return !rig->frequencyHz(); }, 3s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1s);
    testing::runEventsFor(1s);  // reconnections meet the same silence
    EXPECT_EQ(events.lost.size(), 1u);
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    EXPECT_TRUE(waitUntil([&] { return rig->frequencyHz() == 1'832'500; }));

    rigctld.stop();
    EXPECT_FALSE(rigctld.running());
    ASSERT_TRUE(waitUntil([&] { return !rig->frequencyHz(); }, 3s));
    EXPECT_EQ(events.lost.size(), 2u);
    EXPECT_EQ(events.errors, std::vector<std::string>{});
}

TEST(RealRigctld, ARigctldThatEndsAtOnceIsSaidWithWhatItWrote) {
    RigctldProcess rigctld;
    std::string error;
    EXPECT_FALSE(rigctld.start({999999, "", 0, {"127.0.0.1", testing::freeLoopbackPort()}}, error));
    EXPECT_THAT(error, ::testing::HasSubstr("rigctld ended at once: Unknown rig num 999999"));
    EXPECT_FALSE(rigctld.running());
}

}  // namespace
}  // namespace topband
