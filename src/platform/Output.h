#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

/// Makes a closed pipe or an exhausted file size limit an ordinary write error instead of the end of the process.
void reportWriteFailuresAsErrors();

/// Gives the file its new content at once: after a failure (std::system_error) it is as it was before, or absent.
/// Pipes and devices cannot be replaced, and are written directly. It does not wait for the disk, and so is no
/// protection against a power cut.
void writeFile(const std::string& path, std::string_view content);

/// Writes past all buffers, and throws std::system_error when that fails.
void writeStandardOutput(std::string_view content);

/// Writes a short text past all buffers if the stream takes it without waiting, and says whether it has.
bool writeUnlessBlocked(std::FILE* stream, std::string_view text);

} // namespace platform
