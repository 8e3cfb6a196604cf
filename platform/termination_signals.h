#pragma once
// SIGTERM, SIGINT, SIGHUP and SIGQUIT as something to read rather than something that
// interrupts: they are blocked and arrive through a signalfd, so that the program ends through
// its own paths (the event loop, or a command's loop) and every key line is released by the
// objects that own it. Nothing runs inside a signal handler and nothing is global.
//
// A signal that the program was started with ignored (SIGHUP under nohup) is left ignored.
//
// Create one first thing in main(), before any thread starts: threads inherit the signal mask,
// and a thread that does not block these signals would be killed by them with the line down.
// A child process inherits the mask too, across exec: give it the default back with
// unblockInChild() (QProcess::setChildProcessModifier) or posix_spawnattr_setsigmask with
// unblockedMask().
#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace topband {

class TerminationSignals {
public:
    // Blocks the four signals (those not ignored) in the calling thread and opens the
    // descriptor they arrive on.
    // When the descriptor cannot be made, the signals are unblocked again (they then end the
    // program as they would without this object) and error() says why.
    TerminationSignals();
    // Closes the descriptor and leaves the signals blocked: a second signal while the program
    // ends must not cut short what releases the lines.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable once a termination signal is waiting; -1 when there is none (see error()).
    int fd() const { return fd_; }
    const std::string& error() const { return error_; }

    // The first termination signal that arrived, or 0; never waits. Safe on any thread: the
    // first signal taken is kept, so every later call (from any thread) returns it, and later
    // signals are read and dropped.
    int received();
    // As received(), but waits up to `timeout` for a signal when none has arrived.
    int waitFor(std::chrono::milliseconds timeout);
    // 128 + the signal once one has arrived, as a shell reports a program ended by it; 0 before.
    int exitStatus() { return exitStatusFor(received()); }
    static int exitStatusFor(int signal) { return signal > 0 ? 128 + signal : 0; }

    // Calls `onSignal` with the first termination signal from the event loop of the calling
    // thread (a QCoreApplication must exist); later signals are read and dropped, so that the
    // notifier does not fire again and again. A signal already waiting is seen as soon as the
    // event loop runs.
    void callOnSignal(std::function<void(int signal)> onSignal);

    // Unblocks the four signals, for a child process between fork and exec (async-signal-safe).
    static void unblockInChild() noexcept;
    // The calling thread's mask without the four signals, for posix_spawnattr_setsigmask.
    static sigset_t unblockedMask();

    // "SIGTERM" and so on; "signal N" for another number.
    static std::string name(int signal);

private:
    int take();

    int fd_ = -1;
    std::string error_;
    std::atomic<int> received_{0};
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(int)> onSignal_;
    bool called_ = false;
};

}  // namespace topband
