#include "platform/key_ports.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace topband {
namespace {

std::string systemError(int code) { return std::system_category().message(code); }  // safe on any thread

// The descriptor is closed on every path out.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// "0x378", as parallel addresses are written.
std::string hexAddress(int address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(address));
    return text;
}

int modemBit(SerialLine line) { return line == SerialLine::Dtr ? TIOCM_DTR : TIOCM_RTS; }

// With HUPCL the kernel lowers DTR and RTS at the last close of the port, and the kernel closes
// it even when the program is killed: a key line cannot outlive the program. tcsetattr succeeds
// when any part of a change is made, so the flag is read back.
bool dropLinesOnLastClose(int fd, const std::string& device, std::string& error) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        error = device + ": " + systemError(errno);
        return false;
    }
    if (settings.c_cflag & HUPCL) return true;
    settings.c_cflag |= HUPCL;
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        error = device + ": " + systemError(errno);
        return false;
    }
    if (::tcgetattr(fd, &settings) != 0 || !(settings.c_cflag & HUPCL)) {
        error = device +
                ": the port does not keep HUPCL (hang up on close), so its key line could stay down "
                "after the program ends";
        return false;
    }
    return true;
}

class RealSerialPort : public SerialKeyPort {
public:
    RealSerialPort(int fd, std::string device) : file_(fd), device_(std::move(device)) {}
    ~RealSerialPort() override {
        int both = TIOCM_DTR | TIOCM_RTS;
        ::ioctl(file_.fd(), TIOCMBIC, &both);  // the key up and PTT off, whatever the port does on close
    }
    std::string device() const override { return device_; }
    IoResult setLine(SerialLine line, bool high) override {
        int bit = modemBit(line);
        if (::ioctl(file_.fd(), high ? TIOCMBIS : TIOCMBIC, &bit) != 0)
            return IoResult::failure(device_ + ": " + systemError(errno));
        return {};
    }

private:
    OpenFile file_;
    std::string device_;
};

void giveBackParallel(int fd) {
    unsigned char up = ParallelKeyLine::kKeyUpControl;
    ::ioctl(fd, PPWCONTROL, &up);  // the key up before the port goes back to the kernel
    ::ioctl(fd, PPRELEASE);
}

class RealParallelPort : public ParallelKeyPort {
public:
    RealParallelPort(int fd, std::string device) : file_(fd), device_(std::move(device)) {}
    ~RealParallelPort() override { giveBackParallel(file_.fd()); }
    std::string device() const override { return device_; }
    IoResult writeControl(unsigned char value) override {
        if (::ioctl(file_.fd(), PPWCONTROL, &value) != 0) return IoResult::failure(device_ + ": " + systemError(errno));
        return {};
    }

private:
    OpenFile file_;
    std::string device_;
};

// Exclusive, so that no other program or driver (lp) can write the port while it keys; the
// kernel then refuses the claim at once when another one has the port registered.
int claimExclusively(int fd) {
    if (::ioctl(fd, PPEXCL) != 0 || ::ioctl(fd, PPCLAIM) != 0) return errno;
    return 0;
}

struct ClaimAttempt {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool abandoned = false;  // the descriptor then belongs to the claiming thread
    int error = 0;
};

struct ClaimOutcome {
    int error = 0;          // 0: claimed
    bool timedOut = false;  // no answer within the wait; the descriptor has been handed over
};

// Runs the claim on a thread of its own and waits for it at most `how.wait`. A claim that answers
// after that releases the port and closes the descriptor on its own thread.
ClaimOutcome claimWithin(OpenFile& file, const ParallelClaim& how) {
    auto attempt = std::make_shared<ClaimAttempt>();
    std::function<int(int)> chosen = how.claim ? how.claim : claimExclusively;
    const int fd = file.fd();
    try {
        std::thread([attempt, fd, claim = std::move(chosen)] {
            const int error = claim(fd);
            std::lock_guard lock(attempt->mutex);
            if (attempt->abandoned) {
                if (error == 0) giveBackParallel(fd);
                ::close(fd);
                return;
            }
            attempt->error = error;
            attempt->done = true;
            attempt->answered.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        return {e.code().value(), false};
    }
    std::unique_lock lock(attempt->mutex);
    if (attempt->answered.wait_for(lock, how.wait, [&] { return attempt->done; })) return {attempt->error, false};
    attempt->abandoned = true;
    file.release();
    return {0, true};
}

// The entries of a folder whose names begin with `prefix`; none when it cannot be read.
std::vector<std::string> namesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(std::move(name));
    }
    return names;
}

// The number after the prefix, or nothing when the rest is not all digits ("ttyS12" → 12).
std::optional<long> numberAfter(const std::string& name, const std::string& prefix) {
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return std::stol(digits);
}

// The first line of a small kernel file; empty when it cannot be read.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

struct Parport {
    std::string name;  // parportN
    long base = -1;
};

std::vector<Parport> listParports(const std::string& folder) {
    std::vector<Parport> found;
    for (std::string& name : namesStartingWith(folder, "parport")) {
        if (!numberAfter(name, "parport")) continue;
        long base = -1;
        if (std::sscanf(firstLine(folder + "/" + name + "/base-addr").c_str(), "%ld", &base) == 1)  // "888\t1912"
            found.push_back({std::move(name), base});
    }
    std::sort(found.begin(), found.end(), [](const Parport& a, const Parport& b) { return a.name < b.name; });
    return found;
}

std::string listedParports(const std::vector<Parport>& found) {
    if (found.empty()) return "lists none";
    std::string listed = "lists ";
    for (const Parport& p : found) {
        if (&p != &found.front()) listed += ", ";
        listed += p.name + " at " + hexAddress(static_cast<int>(p.base));
    }
    return listed;
}

}  // namespace

std::unique_ptr<SerialKeyPort> RealKeyPorts::openSerial(const std::string& device, std::string& error) {
    OpenFile file(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) {
        const int code = errno;
        error = device + ": " + systemError(code) + (code == EACCES ? "; add the user to the dialout group" : "");
        return nullptr;
    }
    if (!::isatty(file.fd())) {
        error = device + ": not a serial device";
        return nullptr;
    }
    if (!dropLinesOnLastClose(file.fd(), device, error)) return nullptr;
    // Linux raises DTR and RTS on open: lower them at once, so that a rig with PTT on RTS does
    // not sit in transmit. A terminal without modem lines has none to lower.
    int both = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(file.fd(), TIOCMBIC, &both) != 0 && errno != ENOTTY && errno != EINVAL) {
        error = device + ": " + systemError(errno);
        return nullptr;
    }
    return std::make_unique<RealSerialPort>(file.release(), device);
}

std::unique_ptr<ParallelKeyPort> RealKeyPorts::openParallel(int baseAddress, std::string& error) {
    const std::vector<Parport> found = listParports(places_.parports);
    const auto port =
        std::find_if(found.begin(), found.end(), [baseAddress](const Parport& p) { return p.base == baseAddress; });
    if (port == found.end()) {
        error = "No parallel port at " + hexAddress(baseAddress) + " (" + places_.parports + " " +
                listedParports(found) + ")";
        return nullptr;
    }
    const std::string device = places_.devices + "/" + port->name;
    const std::string named = "Parallel port at " + hexAddress(baseAddress) + " (" + device + ")";
    OpenFile file(::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) {
        const int code = errno;
        error = named + ": " + systemError(code);
        if (code == ENOENT) error += "; load the ppdev module";
        if (code == EACCES) error += "; add the user to the lp group";
        return nullptr;
    }
    const ClaimOutcome claimed = claimWithin(file, claim_);
    if (claimed.timedOut) {
        error = named + " is in use by another program: it was not free within " + std::to_string(claim_.wait.count()) +
                " ms";
        return nullptr;
    }
    if (claimed.error == EBUSY || claimed.error == ENXIO || claimed.error == EAGAIN) {
        // With PPEXCL the kernel refuses at once when anyone else has the port registered.
        error = named + " is in use by another program or driver (lp): " + systemError(claimed.error);
        return nullptr;
    }
    if (claimed.error != 0) {
        error = named + " cannot be claimed: " + systemError(claimed.error);
        return nullptr;
    }
    return std::make_unique<RealParallelPort>(file.release(), device);
}

std::vector<std::string> RealKeyPorts::serialDevices() const {
    std::vector<std::string> devices;
    const std::string byId = places_.devices + "/serial/by-id";
    std::vector<std::string> links = namesStartingWith(byId, "");
    std::sort(links.begin(), links.end());
    for (const std::string& link : links) devices.push_back(byId + "/" + link);

    const std::string prefixes[] = {"ttyS", "ttyUSB", "ttyACM"};
    for (const std::string& prefix : prefixes) {
        std::vector<std::pair<long, std::string>> numbered;
        for (std::string& name : namesStartingWith(places_.devices, prefix)) {
            const std::optional<long> number = numberAfter(name, prefix);
            if (!number) continue;
            // Every ttyS node exists whether or not a UART is behind it; the kernel says type 0 for none.
            if (prefix == "ttyS" && firstLine(places_.ttyClass + "/" + name + "/type") == "0") continue;
            numbered.emplace_back(*number, std::move(name));
        }
        std::sort(numbered.begin(), numbered.end());
        for (const auto& [number, name] : numbered) devices.push_back(places_.devices + "/" + name);
    }
    return devices;
}

}  // namespace topband
