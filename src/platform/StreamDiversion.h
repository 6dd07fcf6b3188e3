#pragma once

#include <cstdio>
#include <memory>

namespace platform {

class FileDescriptor;

/// While it lives, whatever any code of the process or its children writes to the stream is dropped. It is for
/// libraries that complain on standard error about all that a machine does not have.
class StreamDiversion {
public:
    explicit StreamDiversion(std::FILE* silenced);
    StreamDiversion(const StreamDiversion&) = delete;
    StreamDiversion& operator=(const StreamDiversion&) = delete;
    ~StreamDiversion();

private:
    std::FILE* stream_;
    std::unique_ptr<FileDescriptor> formerDestination_;
};

/// From now on, whatever is written to standard output arrives at standard error, or nowhere when that is closed.
/// Returns a descriptor for the former standard output, which no child inherits; negative when there was none.
int divertStandardOutput();

} // namespace platform
