#pragma once

#include <cstdio>
#include <memory>

namespace platform {

class FileDescriptor;

/// While it lives, whatever any code of the process or its children writes to one stream arrives at another.
class StreamDiversion {
public:
    StreamDiversion(std::FILE* from, std::FILE* to);
    /// Drops what is written. For libraries that complain on standard error about all that a machine does not have.
    explicit StreamDiversion(std::FILE* silenced);
    StreamDiversion(const StreamDiversion&) = delete;
    StreamDiversion& operator=(const StreamDiversion&) = delete;
    ~StreamDiversion();

private:
    StreamDiversion(std::FILE* from, int destination);

    std::FILE* stream_;
    std::unique_ptr<FileDescriptor> formerDestination_;
};

} // namespace platform
