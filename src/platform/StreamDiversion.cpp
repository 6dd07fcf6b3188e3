/*
 * Points standard streams elsewhere by replacing the file behind their descriptor, which child
 * processes then share. A copy of the former destination is taken first, as dup2 closes what it
 * replaces; StreamDiversion puts it back when destroyed.
 */
#include "platform/StreamDiversion.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>

namespace platform {
namespace {

void redirect(std::FILE* stream, int destination) {
    // Text still in the buffer belongs to the old destination and must leave before the switch.
    std::fflush(stream);
    ::dup2(destination, ::fileno(stream));
}

void silence(std::FILE* stream) {
    redirect(stream, FileDescriptor(::open("/dev/null", O_WRONLY | O_CLOEXEC)).get());
}

/// The copy takes the place of no standard stream that is closed.
int copyDescriptorOf(std::FILE* stream) {
    return ::fcntl(::fileno(stream), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

} // namespace

StreamDiversion::StreamDiversion(std::FILE* silenced)
    : stream_(silenced), formerDestination_(std::make_unique<FileDescriptor>(copyDescriptorOf(silenced))) {
    // Without a copy there would be no way back, so the stream stays untouched.
    if (*formerDestination_) {
        silence(stream_);
    }
}

StreamDiversion::~StreamDiversion() {
    if (*formerDestination_) {
        redirect(stream_, formerDestination_->get());
    }
}

int divertStandardOutput() {
    const int former = copyDescriptorOf(stdout);
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        silence(stdout);
    }
    return former;
}

} // namespace platform
