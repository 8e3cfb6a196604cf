// The termination signals as something to read: a signal raised in this thread is received,
// kept and named; a wait is bounded; the event loop hears the first signal once; and a child
// gets the signals unblocked again.
#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace topband {
namespace {

using namespace std::chrono_literals;

constexpr int kAll[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Each test starts with the signals at their default actions (the test may have been started
// with some ignored) and ends with this thread's mask and the actions as they were, and with no
// signal left waiting.
class Signals : public ::testing::Test {
protected:
    void SetUp() override {
        pthread_sigmask(SIG_SETMASK, nullptr, &mask_);
        for (std::size_t i = 0; i < std::size(kAll); ++i) {
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigaction(kAll[i], &byDefault, &actions_[i]);
        }
    }
    void TearDown() override {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kAll) sigaddset(&set, signal);
        const timespec now{0, 0};
        while (sigtimedwait(&set, nullptr, &now) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        for (std::size_t i = 0; i < std::size(kAll); ++i) sigaction(kAll[i], &actions_[i], nullptr);
    }

private:
    sigset_t mask_{};
    struct sigaction actions_[std::size(kAll)]{};
};

bool readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1;
}

struct Named {
    int signal;
    const char* name;
    int exitStatus;
};

TEST_F(Signals, EachSignalIsReceivedKeptNamedAndGivesItsExitStatus) {
    for (const Named c : {Named{SIGTERM, "SIGTERM", 143}, Named{SIGINT, "SIGINT", 130}, Named{SIGHUP, "SIGHUP", 129},
                          Named{SIGQUIT, "SIGQUIT", 131}}) {
        SCOPED_TRACE(c.name);
        TerminationSignals signals;
        ASSERT_EQ(signals.error(), "");
        EXPECT_EQ(signals.received(), 0);
        EXPECT_EQ(signals.exitStatus(), 0);
        ::raise(c.signal);  // blocked: it waits on the descriptor instead of ending the test
        EXPECT_TRUE(readable(signals.fd()));
        EXPECT_EQ(signals.received(), c.signal);
        EXPECT_FALSE(readable(signals.fd())) << "the signal was left waiting";
        EXPECT_EQ(signals.received(), c.signal) << "the signal was not kept";
        EXPECT_EQ(signals.exitStatus(), c.exitStatus);
        EXPECT_EQ(TerminationSignals::name(c.signal), c.name);
    }
    EXPECT_EQ(TerminationSignals::name(0), "signal 0");
}

TEST_F(Signals, TheFirstSignalStaysTheOneReceived) {
    TerminationSignals signals;
    ::raise(SIGTERM);
    EXPECT_EQ(signals.received(), SIGTERM);
    ::raise(SIGHUP);
    EXPECT_EQ(signals.waitFor(0ms), SIGTERM);
    EXPECT_FALSE(readable(signals.fd())) << "the later signal was left waiting";
}

// Under nohup SIGHUP is ignored: blocked, the kernel would keep it for the descriptor.
TEST_F(Signals, ASignalIgnoredAtTheStartStaysIgnored) {
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignored, nullptr);
    TerminationSignals signals;
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGHUP), 0);
    EXPECT_EQ(sigismember(&mask, SIGTERM), 1);
    ::raise(SIGHUP);
    EXPECT_EQ(signals.received(), 0);
}

TEST_F(Signals, AWaitEndsWithASignalSentDuringItOrEmptyAtItsEnd) {
    TerminationSignals signals;
    EXPECT_EQ(signals.waitFor(20ms), 0);
    const pthread_t waiting = pthread_self();
    std::thread sender([waiting] {
        std::this_thread::sleep_for(20ms);
        pthread_kill(waiting, SIGINT);
    });
    EXPECT_EQ(signals.waitFor(std::chrono::minutes(10)), SIGINT);
    sender.join();
}

TEST_F(Signals, TheEventLoopHearsTheFirstSignalOnceAndDropsTheRest) {
    int argc = 1;
    char name[] = "signal_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TerminationSignals signals;
    std::vector<int> heard;
    signals.callOnSignal([&heard](int signal) {
        heard.push_back(signal);
        QCoreApplication::exit(TerminationSignals::exitStatusFor(signal));
    });
    ::raise(SIGHUP);  // waiting before the loop runs: seen as soon as it does
    EXPECT_EQ(QCoreApplication::exec(), 129);
    ::raise(SIGTERM);
    for (int i = 0; i < 10 && readable(signals.fd()); ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(readable(signals.fd())) << "a later signal is left waiting, so the notifier fires on and on";
    EXPECT_EQ(heard, std::vector<int>{SIGHUP});
    EXPECT_EQ(signals.received(), SIGHUP);
}

// The child's blocked signals, as the kernel reports them (SigBlk of /proc/self/status).
std::uint64_t blockedInChild(bool unblock) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return ~0ull;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (unblock) {
        const sigset_t mask = TerminationSignals::unblockedMask();
        posix_spawnattr_setsigmask(&attributes, &mask);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    char grep[] = "grep", pattern[] = "^SigBlk:", file[] = "/proc/self/status";
    char* argv[] = {grep, pattern, file, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "grep", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (spawned != 0) return ~0ull;
    ::waitpid(child, nullptr, 0);
    const std::size_t digits = text.find_first_of("0123456789abcdef", text.find(':'));
    return digits == std::string::npos ? ~0ull : std::stoull(text.substr(digits), nullptr, 16);
}

std::uint64_t bitOf(int signal) { return std::uint64_t{1} << (signal - 1); }

TEST_F(Signals, AChildStartsWithTheSignalsBlockedUnlessGivenTheUnblockedMask) {
    TerminationSignals signals;
    std::uint64_t all = 0;
    for (const int signal : kAll) all |= bitOf(signal);
    EXPECT_EQ(blockedInChild(false) & all, all) << "the mask is inherited; without it this test proves nothing";
    EXPECT_EQ(blockedInChild(true) & all, 0u);

    // What a QProcess child modifier does between fork and exec.
    const pid_t child = ::fork();
    if (child == 0) {
        TerminationSignals::unblockInChild();
        sigset_t mask;
        sigprocmask(SIG_SETMASK, nullptr, &mask);
        bool anyBlocked = false;
        for (const int signal : kAll) anyBlocked = anyBlocked || sigismember(&mask, signal) == 1;
        ::_exit(anyBlocked ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace topband
