#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

/// Makes a closed pipe or an exhausted file size limit an ordinary write error instead of the end of the process.
void reportWriteFailuresAsErrors();

/// Gives the file its new content at once: after a failure (std::system_error) it is as it was before, or absent.
/// What cannot be replaced is written in place: a pipe, a device, a file that is named by its descriptor, or one whose
/// folder does not allow it. It does not wait for the disk, and so is no protection against a power cut.
void writeFile(const std::string& path, std::string_view content);

/// Whether the path leads to the same file as standard output. Ask before that is reserved.
bool isStandardOutput(const std::string& path);

/// Keeps standard output for writeStandardOutput until the process ends. All else that is written to it, by a script
/// for instance, goes to standard error.
void reserveStandardOutput();

/// Writes past all buffers, and throws std::system_error when that fails.
void writeStandardOutput(std::string_view content);

/// Writes a short text past all buffers if the stream takes it without waiting, and says whether it has.
bool writeUnlessBlocked(std::FILE* stream, std::string_view text);

} // namespace platform
