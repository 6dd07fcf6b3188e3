#include "platform/Output.h"

#include "platform/ConsoleControl.h"
#include "platform/FileDescriptor.h"
#include "platform/StreamDiversion.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using FileStatus = struct stat;

int standardOutput = STDOUT_FILENO;

/// Turns the failure of a system call into an exception that names what was being written.
void check(bool hasSucceeded, const std::string& name) {
    if (!hasSucceeded) {
        throw std::system_error(errno, std::generic_category(), "could not write " + name);
    }
}

void writeAll(int file, std::string_view content, const std::string& name) {
    while (!content.empty()) {
        const ssize_t written = ::write(file, content.data(), content.size());
        check(written >= 0 || errno == EINTR, name);
        content.remove_prefix(written > 0 ? written : 0);
    }
}

/// A link such as /dev/fd/3 leads to an open file, whatever has become of the name that it shows.
bool isDescriptor(const fs::path& link) {
    struct statfs folder {};
    return ::statfs((link.parent_path() / ".").c_str(), &folder) == 0 && folder.f_type == PROC_SUPER_MAGIC;
}

/// The file or descriptor that a chain of symbolic links ends in. It need not exist yet.
fs::path followLinks(fs::path path) {
    std::error_code unreadable;
    while (fs::is_symlink(path, unreadable) && !isDescriptor(path)) {
        path = path.parent_path() / fs::read_symlink(path);
    }
    return path;
}

/// A new file beside the one it is to replace. It vanishes unless it has taken that file's place, also when a signal
/// to stop comes while it is written: then it vanishes first, and the signal arrives after.
class Draft {
public:
    explicit Draft(const std::string& name) : name_(name), target_(followLinks(name)), file_(create()) {
        check(static_cast<bool>(file_), name_);
    }
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;
    ~Draft() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    /// File systems without permissions refuse this, which is no reason to give up.
    void takePermissionsOf(const FileStatus& earlier) { ::fchmod(file_.get(), earlier.st_mode & ACCESSPERMS); }

    void replaceTarget(std::string_view content) {
        // Without room reserved, ext4 goes to the disk at the renaming, which takes as long as compiling a song.
        // Whatever makes this fail will make the writing fail too, or does not matter.
        ::fallocate(file_.get(), 0, 0, std::ssize(content));
        writeAll(file_.get(), content, name_);
        check(file_.close(), name_);
        errno = EINTR; // The draft goes, and then the signal arrives.
        check(!stopSignals_.hasArrived(), name_);
        check(std::rename(path_.c_str(), target_.c_str()) == 0, name_);
        path_.clear();
    }

private:
    int create() {
        for (int number = ::getpid();; ++number) {
            path_ = target_.parent_path() / (".ostinova-" + std::to_string(number));
            const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE);
            if (file >= 0 || errno != EEXIST) {
                return file;
            }
        }
    }

    StopSignalsHeldBack stopSignals_; ///< Until the draft has gone, one way or the other.
    std::string name_;
    fs::path target_;
    fs::path path_;
    FileDescriptor file_;
};

/// False when the folder takes no new file, or does not let go of the old one.
bool tryToReplace(const std::string& path, const FileStatus& earlier, std::string_view content) {
    try {
        Draft draft(path);
        draft.takePermissionsOf(earlier);
        draft.replaceTarget(content);
        return true;
    } catch (const std::system_error& error) {
        const int reason = error.code().value();
        if (reason == EACCES || reason == EPERM || reason == EROFS || reason == EBUSY) {
            return false;
        }
        throw;
    }
}

/// Fails before the first byte is overwritten, as far as the system can tell that the last will not fit.
void reserveRoom(int file, off_t size, const std::string& name) {
    rlimit limit{};
    errno = EFBIG;
    check(::getrlimit(RLIMIT_FSIZE, &limit) != 0 || std::cmp_less_equal(size, limit.rlim_cur), name);
    check(::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || (errno != ENOSPC && errno != EDQUOT), name);
}

void writeInPlace(const std::string& path, bool isRegular, std::string_view content) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    check(static_cast<bool>(file), path);
    if (isRegular) {
        reserveRoom(file.get(), std::ssize(content), path);
    }
    writeAll(file.get(), content, path);
    check((!isRegular || ::ftruncate(file.get(), std::ssize(content)) == 0) && file.close(), path);
}

} // namespace

void reportWriteFailuresAsErrors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void writeFile(const std::string& path, std::string_view content) {
    FileStatus earlier{};
    if (::stat(path.c_str(), &earlier) != 0) {
        check(errno == ENOENT, path);
        return Draft(path).replaceTarget(content);
    }
    check(::access(path.c_str(), W_OK) == 0, path);
    const bool isRegular = S_ISREG(earlier.st_mode);
    if (!isRegular || isDescriptor(followLinks(path)) || !tryToReplace(path, earlier, content)) {
        writeInPlace(path, isRegular, content);
    }
}

bool isStandardOutput(const std::string& path) {
    FileStatus file{};
    FileStatus output{};
    return ::stat(path.c_str(), &file) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == file.st_dev &&
           output.st_ino == file.st_ino;
}

void reserveStandardOutput() {
    if (standardOutput == STDOUT_FILENO) {
        standardOutput = divertStandardOutput();
    }
}

void writeStandardOutput(std::string_view content) {
    writeAll(standardOutput, content, "to standard output");
}

bool writeUnlessBlocked(std::FILE* stream, std::string_view text) {
    pollfd file{.fd = ::fileno(stream), .events = POLLOUT};
    return ::poll(&file, 1, 0) == 1 && file.revents == POLLOUT && ::write(file.fd, text.data(), text.size()) > 0;
}

} // namespace platform
