#pragma once
// A program of the build run as a child for the signal tests: its standard input and output on
// pipes, its standard error in a file, its own home, and optionally the keying-line shim of
// bench/cwtiming (LD_PRELOAD), whose log of line writes it reads back.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/pty.h"

namespace topband::testing {

// Far beyond what any of these runs takes; only a hang reaches it.
inline constexpr std::chrono::seconds kPatience{30};

inline std::uint64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// One line write as the shim logs it: "t_ns fd op arg before after err call_ns".
struct LineWrite {
    std::uint64_t atNs = 0;  // CLOCK_MONOTONIC
    std::string op;
    unsigned after = 0;
    bool dtrUp() const { return (after & TIOCM_DTR) == 0; }
    bool isKeyDown() const { return op == "TIOCMBIS" && !dtrUp(); }
};

inline std::vector<LineWrite> readShimLog(const std::string& path) {
    std::vector<LineWrite> writes;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        fields.imbue(std::locale::classic());
        LineWrite write;
        int fd = 0;
        std::string arg, before, after;
        if (!(fields >> write.atNs >> fd >> write.op >> arg >> before >> after)) continue;  // half written
        write.after = static_cast<unsigned>(std::stoul(after, nullptr, 16));
        writes.push_back(write);
    }
    return writes;
}

inline std::string describe(const std::vector<LineWrite>& writes) {
    std::string text;
    for (const LineWrite& w : writes)
        text += std::to_string(w.atNs) + " " + w.op + (w.dtrUp() ? " (DTR up)\n" : " (DTR down)\n");
    return text;
}

class Child {
public:
    enum class Shim { None, KeyingLines };

    Child(const TempFolder& folder, std::vector<std::string> arguments, Shim shim = Shim::None)
        : log_(folder.file("lines.log")), errors_(folder.file("errors.txt")) {
        std::error_code ignored;
        std::filesystem::create_directories(folder.file("home"), ignored);
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        std::vector<std::string> environment = {"HOME=" + folder.file("home"),
                                                "XDG_CONFIG_HOME=" + folder.file("home/.config"),
                                                "XDG_RUNTIME_DIR=" + folder.path(), "QT_QPA_PLATFORM=offscreen"};
        std::string asanOptions = "verify_asan_link_order=0";  // a sanitizer build lets the shim go first
        if (shim == Shim::KeyingLines) {
            environment.push_back(std::string("LD_PRELOAD=") + TOPBAND_KEYING_SHIM);
            environment.push_back("CWT_LOG=" + log_);
            environment.push_back("CWT_FLUSH_EVERY=1");  // every write on disk at once: the child is killed
        }
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name == "ASAN_OPTIONS")
                asanOptions = entry.substr(name.size() + 1) + ":" + asanOptions;
            else if (name != "LD_PRELOAD" && name.rfind("CWT_", 0) != 0 && name != "HOME" &&
                     name.rfind("XDG_", 0) != 0 && name != "QT_QPA_PLATFORM")
                environment.push_back(entry);
        }
        environment.push_back("ASAN_OPTIONS=" + asanOptions);
        std::vector<char*> argv, envp;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child starts with the signals deliverable and at their default actions, whatever
        // this test process blocks or ignores (a shell's background job ignores SIGINT).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigemptyset(&all);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&all, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    void write(const std::string& text) const {
        if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    }
    // Waits for a line that begins with `start` on the child's standard output.
    bool said(const std::string& start) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < giveUp) {
            for (std::size_t at = 0; at < heard_.size();) {
                const std::size_t end = heard_.find('\n', at);
                if (end == std::string::npos) break;
                if (heard_.compare(at, start.size(), start) == 0) return true;
                at = end + 1;
            }
            pollfd readable{out_, POLLIN, 0};
            if (::poll(&readable, 1, 100) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            heard_.append(buffer, static_cast<std::size_t>(n));
        }
        return false;
    }
    // Waits until `enough` holds: for a file to appear, for the line writes to show something.
    template <typename Enough>
    bool waitUntil(Enough enough) const {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < giveUp) {
            if (enough()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void send(int signal) const { ::kill(pid_, signal); }
    // The exit status; nothing when the child was ended by a signal (it did not take it) or did
    // not end in time (it hangs).
    std::optional<int> exitStatus() {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        while (std::chrono::steady_clock::now() < giveUp) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }
    std::vector<LineWrite> lineWrites() const { return readShimLog(log_); }
    std::string errors() const {
        std::ifstream in(errors_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string log_;
    std::string errors_;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string heard_;
};

}  // namespace topband::testing
