#include "platform/data/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace glint::data {
namespace {

std::string Reason() { return std::strerror(errno); }

// Opens `path` for writing only if this call creates it, and never through a symlink.
int CreateExclusively(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::string SavingName(const std::string& target) { return target + ".saving"; }

bool ReplaceFile(const std::string& target, std::string_view bytes, std::string& error) {
    const std::string tmp = SavingName(target);
    int fd = CreateExclusively(tmp);
    if (fd < 0 && errno == EEXIST) {
        // Left by a save that died, or planted: a file or link is unlinked (a link's target is
        // never touched); anything else (a folder) stays and the save fails.
        struct stat st {};
        if (::lstat(tmp.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && ::unlink(tmp.c_str()) == 0)
            fd = CreateExclusively(tmp);
        else
            errno = EEXIST;
    }
    if (fd < 0) return error = "cannot create " + tmp + ": " + Reason(), false;

    auto fail = [&](const std::string& what) {
        std::string reason = Reason();
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        error = what + ": " + reason;
        return false;
    };
    if (!WriteAll(fd, bytes)) return fail("cannot write " + tmp);
    if (::fsync(fd) != 0) return fail("cannot flush " + tmp + " to the disk");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot write " + tmp);
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("cannot replace " + target);

    // The rename is only durable once the folder holding both names is flushed.
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return error = "replaced " + target + " but cannot open its folder to flush it: " + Reason(), false;
    // EINVAL: a file system with nothing to flush for a folder.
    bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    std::string reason = synced ? "" : Reason();
    ::close(dir);
    if (!synced) return error = "replaced " + target + " but cannot flush its folder: " + reason, false;
    return true;
}

}  // namespace glint::data
