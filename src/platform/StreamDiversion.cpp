#include "platform/StreamDiversion.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>

namespace platform {
namespace {

void redirect(std::FILE* stream, int destination) {
    std::fflush(stream);
    ::dup2(destination, ::fileno(stream));
}

} // namespace

StreamDiversion::StreamDiversion(std::FILE* from, std::FILE* to) : StreamDiversion(from, ::fileno(to)) {}

StreamDiversion::StreamDiversion(std::FILE* silenced)
    : StreamDiversion(silenced, FileDescriptor(::open("/dev/null", O_WRONLY | O_CLOEXEC)).get()) {}

StreamDiversion::StreamDiversion(std::FILE* from, int destination)
    : stream_(from), formerDestination_(std::make_unique<FileDescriptor>(
                         ::fcntl(::fileno(from), F_DUPFD_CLOEXEC, STDERR_FILENO + 1))) {
    if (*formerDestination_) {
        redirect(stream_, destination);
    }
}

StreamDiversion::~StreamDiversion() {
    if (*formerDestination_) {
        redirect(stream_, formerDestination_->get());
    }
}

} // namespace platform
