/*
 * Implements the file-system service over POSIX calls and std::filesystem: whole-file reads with a
 * size cap, rewrites through a synced temporary file renamed over the target, and appends that are
 * synced and undone on failure. Every content write goes through writeAll, which loops over the
 * virtual writeSome, so a subclass can inject short or failing writes. replaceAtomically first
 * clears temporaries left by earlier crashed rewrites. Rewrites, removals and file creations sync
 * the containing folder, so the changed directory entry survives a crash. createFolderPath builds
 * missing parents recursively through any Files implementation.
 */
#include "platform/files.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace topband {
namespace {

std::string systemError(int code) { return std::strerror(code); }

// Opens a file for appending, creating it when missing; `created` tells whether this call made it.
int openForAppend(const std::string& path, bool& created) {
    // A plain open comes first, then a create with O_EXCL, so `created` is true only for the call
    // that really made the file; if another process creates it in between (EEXIST), the loop goes
    // back to the plain open.
    for (;;) {
        created = false;
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made >= 0) {
            created = true;
            return made;
        }
        if (errno != EEXIST) return made;  // otherwise made by someone else meanwhile: open that one
    }
}

// A rewrite writes "<name>.tmp" and a number beside the file it replaces.
constexpr const char* kTemporarySuffix = ".tmp";

// A rewrite cut short by a crash leaves its temporary file behind. The next rewrite of the same
// file removes every such leftover, so that they cannot pile up crash after crash.
void removeLeftoverTemporaries(const std::string& path) {
    const fs::path target(path);
    // For "log.txt" the stem is "log.txt.tmp"; a leftover is a sibling named the stem plus one or
    // more digits only, such as "log.txt.tmp4821", while "log.txt.tmp" alone or "log.txt.tmp.bak"
    // are kept.
    const std::string stem = target.filename().string() + std::string(kTemporarySuffix);
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    // A listing error just ends the loop and unlink results are ignored: this cleanup never makes
    // the rewrite fail.
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool leftover = name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
                              name.find_first_not_of("0123456789", stem.size()) == std::string::npos;
        if (leftover) ::unlink(it->path().c_str());
    }
}

void syncFolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // Syncing the folder makes the new, renamed or removed entry durable, not only the file's
    // data; a folder that cannot be opened is skipped without error.
    const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

ssize_t RealFiles::writeSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

bool RealFiles::writeAll(int fd, const std::string& content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = writeSome(fd, p, left);
        if (n < 0) {
            // An interrupted write wrote nothing and is simply repeated.
            if (errno == EINTR) continue;
            return false;
        }
        // A zero return for a nonzero size would otherwise repeat forever; EIO gives the caller an
        // errno to describe.
        if (n == 0) {  // nothing written and no reason given: never loop on it
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

IoResult createFolderPath(Files& files, const std::string& path) {
    if (path.empty() || files.isDirectory(path)) return {};
    // Searching from the second-to-last character skips a trailing slash, so for "a/b/" the parent
    // is "a"; slash > 0 keeps the root, so "/x" creates only "/x".
    const std::size_t slash = path.find_last_of('/', path.size() - 2);  // a trailing "/" is no parent
    if (slash != std::string::npos && slash > 0)
        if (auto parent = createFolderPath(files, path.substr(0, slash)); !parent) return parent;
    return files.createDirectory(path);
}

bool RealFiles::exists(const std::string& path) const {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool RealFiles::isDirectory(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool RealFiles::sameEntry(const std::string& a, const std::string& b) const {
    std::error_code ec;
    // equivalent reports an error when either path is missing, so a missing path gives false.
    return fs::equivalent(a, b, ec) && !ec;
}

std::vector<std::string> RealFiles::list(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

IoResult RealFiles::createDirectory(const std::string& path) {
    std::error_code ec;
    // create_directory returns false without error when the path already exists; that counts as
    // success only if it is a folder, so a file of that name fails.
    if (fs::create_directory(path, ec) || (!ec && fs::is_directory(path, ec))) return {};
    return IoResult::failure(ec ? ec.message() : "A file of that name is in the way");
}

IoResult RealFiles::copyFile(const std::string& from, const std::string& to) {
    std::string error;
    // Going through readAll applies its default cap of 64u << 20 = 67108864 bytes, and
    // replaceAtomically keeps the target from ever being half written.
    const auto content = readAll(from, error);
    if (!content) return IoResult::failure(error);
    return replaceAtomically(to, *content);
}

std::optional<std::string> RealFiles::readAll(const std::string& path, std::string& error,
                                              std::uintmax_t maxBytes) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError(errno);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = systemError(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        // The check runs after each chunk, so at most one 64 KiB buffer is read past the limit
        // before refusing; a file of exactly maxBytes is accepted.
        if (content.size() > maxBytes) {
            error = "The file is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}

IoResult RealFiles::replaceAtomically(const std::string& path, const std::string& content) {
    removeLeftoverTemporaries(path);
    std::random_device entropy;
    // The random suffix of up to six digits keeps concurrent rewrites apart, and O_EXCL below
    // fails rather than reuse an existing file.
    const std::string temporary = path + kTemporarySuffix + std::to_string(entropy() % 1000000);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return IoResult::failure(systemError(errno));
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    // errno is saved before close, which may change it.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        return IoResult::failure(systemError(writeErrno));
    }
    // rename replaces the target in one step only within one file system, which is why the
    // temporary file sits beside the target.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        return IoResult::failure(systemError(renameErrno));
    }
    syncFolderOf(path);
    return {};
}

IoResult RealFiles::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return IoResult::failure(systemError(errno));
    syncFolderOf(path);
    return {};
}

IoResult RealFiles::appendSynced(const std::string& path, const std::string& content) {
    bool created = false;
    const int fd = openForAppend(path, created);
    if (fd < 0) return IoResult::failure(systemError(errno));
    // The size before writing is where O_APPEND puts this call's bytes, so cutting back to it
    // removes exactly what this call added.
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        const int statErrno = errno;
        ::close(fd);
        return IoResult::failure(systemError(statErrno));
    }
    if (writeAll(fd, content) && ::fsync(fd) == 0) {
        ::close(fd);
        if (created) syncFolderOf(path);
        return {};
    }
    // Part of the content may have reached the file: take it back out, so that the file holds
    // whole records only and the next append starts where this one did.
    std::string why = systemError(errno);
    // A file this call created is removed whole rather than cut to zero, so a failed first append
    // leaves no empty file.
    if (created) {
        ::close(fd);
        if (::unlink(path.c_str()) == 0)
            syncFolderOf(path);
        else
            why += "; the partly written file could not be removed (" + systemError(errno) + ")";
        return IoResult::failure(why);
    }
    // For example, a 1200-byte file whose 300-byte append failed halfway is truncated back to 1200
    // bytes and synced again.
    if (::ftruncate(fd, before.st_size) != 0 || ::fsync(fd) != 0)
        why += "; the file could not be cut back to its former " + std::to_string(before.st_size) + " bytes (" +
               systemError(errno) + ")";
    ::close(fd);
    return IoResult::failure(why);
}

std::optional<char> RealFiles::lastByte(const std::string& path) const {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at the end, tellg gives the size; an empty file or a failed open gives nothing.
    if (!in || in.tellg() <= 0) return std::nullopt;
    in.seekg(-1, std::ios::end);
    char c = 0;
    if (!in.get(c)) return std::nullopt;
    return c;
}

std::string RealFiles::currentFolder() const {
    std::error_code ec;
    // On error current_path returns an empty path, so the result is an empty string.
    return fs::current_path(ec).string();
}

IoResult RealFiles::setCurrentFolder(const std::string& path) {
    std::error_code ec;
    fs::current_path(path, ec);
    if (ec) return IoResult::failure(ec.message());
    return {};
}

std::string RealFiles::documentsFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

}  // namespace topband
