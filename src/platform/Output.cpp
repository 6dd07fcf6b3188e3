#include "platform/Output.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using FileStatus = struct stat;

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

bool isStandardOutput(const FileStatus& file) {
    FileStatus output{};
    return ::fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == file.st_dev && output.st_ino == file.st_ino;
}

/// The file that a chain of symbolic links ends in. It need not exist yet.
fs::path followLinks(fs::path path) {
    std::error_code unreadable;
    while (fs::is_symlink(path, unreadable)) {
        path = path.parent_path() / fs::read_symlink(path);
    }
    return path;
}

/// A new file beside the one it is to replace. It vanishes unless it has taken that file's place.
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
        check(file_.close() && std::rename(path_.c_str(), target_.c_str()) == 0, name_);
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

    std::string name_;
    fs::path target_;
    fs::path path_;
    FileDescriptor file_;
};

void writeDirectly(const std::string& path, std::string_view content) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    check(static_cast<bool>(file), path);
    writeAll(file.get(), content, path);
    check(file.close(), path);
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
        Draft(path).replaceTarget(content);
    } else if (isStandardOutput(earlier)) {
        writeAll(STDOUT_FILENO, content, path);
    } else if (!S_ISREG(earlier.st_mode)) {
        writeDirectly(path, content);
    } else {
        check(::access(path.c_str(), W_OK) == 0, path);
        Draft draft(path);
        draft.takePermissionsOf(earlier);
        draft.replaceTarget(content);
    }
}

void writeStandardOutput(std::string_view content) {
    writeAll(STDOUT_FILENO, content, "to standard output");
}

bool writeUnlessBlocked(std::FILE* stream, std::string_view text) {
    pollfd file{.fd = ::fileno(stream), .events = POLLOUT};
    return ::poll(&file, 1, 0) == 1 && file.revents == POLLOUT && ::write(file.fd, text.data(), text.size()) > 0;
}

} // namespace platform
