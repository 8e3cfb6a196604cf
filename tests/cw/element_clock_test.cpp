#include "cw/element_clock.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <sys/prctl.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace topband {
namespace {

constexpr std::int64_t kUs = 1'000;

// What /bin/sh reads `word` as, through printf.
std::string shellReads(const std::string& word) {
    const std::string command = "printf '%s' " + word;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "(no shell)";
    std::string out;
    std::array<char, 256> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) out.append(buffer.data(), n);
    return out;
}

TEST(RealTimeRefusedNoticeTest, GivesASetcapCommandThatAShellReadsAsTheProgramPath) {
    const std::string prefix = "sudo setcap cap_sys_nice+ep ";
    for (const std::string path : {"/usr/bin/topband", "/home/ham radio/bin/topband", "/opt/it's/topband",
                                   "/tmp/$(echo no)/`echo no`/a\\b\"c;d&e*/topband"}) {
        SCOPED_TRACE(path);
        const std::string notice = realTimeRefusedNotice(path);
        const std::size_t at = notice.find(prefix);
        ASSERT_NE(at, std::string::npos) << notice;
        EXPECT_EQ(shellReads(notice.substr(at + prefix.size())), path);
    }
    const std::string plain = realTimeRefusedNotice("/usr/bin/topband");
    EXPECT_TRUE(plain.ends_with(prefix + "/usr/bin/topband")) << "a plain path is written as it is: " << plain;
}

// The waits end at their deadline or after it, never before: an edge keyed early shortens the
// element. How late they may end is a figure for the bench, not for a test.
TEST(MonotonicElementClockTest, WaitsNeverEndBeforeTheDeadline) {
    ElementClock& clock = monotonicElementClock();
    for (const WaitMethod method : {WaitMethod::Timer, WaitMethod::Sleep}) {
        for (const std::int64_t ahead :
             {-1000 * kUs, std::int64_t{0}, 20 * kUs, 99 * kUs, 100 * kUs, 101 * kUs, 150 * kUs, 2000 * kUs}) {
            SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(method) << ", " << ahead << " ns ahead");
            const std::int64_t deadline = clock.nowNs() + ahead;
            const std::atomic<bool> never{false};
            clock.waitUntil(deadline, method, 0, never);
            EXPECT_GE(clock.nowNs(), deadline);
        }
    }
}

// Whether or not this machine grants real-time priority, the answer is the thread's real state,
// and the thread's timer slack is the smallest (none at all at real-time priority, on newer kernels).
TEST(KeyOnTimeTest, SaysWhetherTheThreadGotRealTimePriority) {
    bool granted = false;
    int policy = -1;
    long slack = -1;
    std::thread keying([&] {
        granted = monotonicElementClock().keyOnTime();
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
        slack = prctl(PR_GET_TIMERSLACK);
    });
    keying.join();
    EXPECT_EQ(policy == SCHED_FIFO, granted) << "policy " << policy;
    if (!granted) {
        EXPECT_EQ(policy, SCHED_OTHER);
    }
    EXPECT_LE(slack, 1);
    EXPECT_GE(slack, 0);
}

}  // namespace
}  // namespace topband
