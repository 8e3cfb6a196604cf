#pragma once
// A small tmpfs mounted for one test, and a file that fills it: a real full file system. The
// mount is made in a mount namespace of the test's own, so that a test that dies leaves no mount
// behind; one that is not root gets a user namespace too, where the system allows that.
// mounted() says whether it worked and `why` why not.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace topband::testing {

class SmallTmpfs {
public:
    SmallTmpfs(const std::string& at, std::string& why) : at_(at) {
        std::filesystem::create_directory(at_);
        if (!enterPrivateMounts(why)) return;
        if (::mount("topband-test", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=64k,mode=0700") == 0)
            mounted_ = true;
        else
            why = std::string("mount: ") + std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool mounted() const { return mounted_; }

private:
    static bool writeTo(const char* path, const std::string& text) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return written;
    }

    static bool enterPrivateMounts(std::string& why) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (uid == 0) {
            if (::unshare(CLONE_NEWNS) != 0) return fail(why, "unshare");
        } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return fail(why, "unshare of a user namespace");
        } else if (!writeTo("/proc/self/setgroups", "deny") ||
                   !writeTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                   !writeTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return fail(why, "mapping the user");
        }
        // Nothing mounted from here on reaches the namespace the test was started in.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return fail(why, "private mounts");
        return true;
    }
    static bool fail(std::string& why, const char* step) {
        why = std::string(step) + ": " + std::strerror(errno);
        return false;
    }

    std::string at_;
    bool mounted_ = false;
};

// Writes to a new file until the file system is full; false when it never reports ENOSPC.
inline bool fillUp(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    bool full = false;
    for (int i = 0; i < 1024 && !full; ++i) full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

}  // namespace topband::testing
