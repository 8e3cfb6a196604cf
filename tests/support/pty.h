#pragma once
// A pseudo-terminal pair for tests; the port or child under test opens the terminal side by its
// path. The far side is closed on exec, so a child never holds it.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace topband::testing {

class Pty {
public:
    Pty() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        char name[128];
        if (ptsname_r(master_, name, sizeof name) == 0) path_ = name;
    }
    ~Pty() {
        if (master_ >= 0) ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    const std::string& path() const { return path_; }

private:
    int master_;
    std::string path_;
};

}  // namespace topband::testing
