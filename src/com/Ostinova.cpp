/*
 * Keeps the factories, scripts and search folders that documents refer to by name, and turns paths
 * into file contents. A caller first adds search folders, then resolves a written path against
 * them in the order they were added, and opens or reads the result. Opening and reading are static
 * and take the path as it stands, so relative paths there depend on the working directory.
 * Failures surface as Exception with the path in the message, while the helpers that merely probe
 * a path swallow the error code.
 */
#include "com/Ostinova.h"

#include "com/Lookup.h"
#include "com/midi/Midi.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace com {
namespace {

namespace fs = std::filesystem;

/// A pipe or a device may never end. This is room for more notes than a piece can have.
constexpr std::streamsize maxResourceMebibytes = 128;
constexpr std::streamsize maxResourceSize = maxResourceMebibytes << 20;
constexpr std::string_view byteOrderMark = "\uFEFF";

/// What cannot even be looked at counts as absent.
fs::file_status statusOf(const fs::path& path) {
    std::error_code ignored;
    return fs::status(path, ignored);
}

/// Whether there is something at the path, even a link that leads round in a circle: reading it then says why it
/// fails.
bool isThere(const fs::path& path) {
    std::error_code unreadable;
    // A circular link gives an error and a status other than not_found, so it counts as there.
    return fs::status(path, unreadable).type() != fs::file_type::not_found;
}

bool beginsAtRoot(const std::string& path) {
    const auto first = path.find_first_not_of(" \t\n\r\v\f");
    return first != std::string::npos && path[first] == '/';
}

[[noreturn]] void throwUnreadable(const std::string& path, std::error_code reason) {
    throw Exception("could not read " + path + ": " + reason.message());
}

/// The complete path of the folder, the way the user may follow it from anywhere.
std::string describeFolder(const std::string& folder) {
    // The empty last part adds a slash, which parent_path takes off again below, so "songs" and
    // "songs/" give the same text.
    const auto complete = fs::current_path() / folder / "";
    std::error_code failure;
    const auto real = fs::weakly_canonical(complete, failure);
    return ((failure ? complete.lexically_normal() : real) / "").parent_path();
}

} // namespace

Ostinova& Ostinova::instance() {
    static Ostinova registry;
    return registry;
}

std::shared_ptr<midi::Midi> Ostinova::createMidi() {
    return std::make_shared<midi::Midi>(ticksPerQuarter);
}

bool Ostinova::registerFactory(const std::string& name, Factory factory) {
    // emplace leaves an existing entry untouched and reports false for it.
    return factories_.emplace(name, std::move(factory)).second;
}

void Ostinova::registerLuaScript(const std::string& path) {
    if (!exists(statusOf(path))) {
        throw Exception("file does not exists " + path);
    }
    // "scripts/swing.lua" is stored under "swing", with the path kept as it was given.
    luaScripts_[fs::path(path).stem()] = path;
}

const std::string* Ostinova::findScriptPath(const std::string& name) const {
    return lookUp(luaScripts_, name);
}

void Ostinova::forgetDocuments() {
    luaScripts_.clear();
    searchPaths_.clear();
    modificationCache_.clear();
}

void Ostinova::addSearchPath(const std::string& path) {
    // "songs/a.txt" gives "songs", and a bare "a.txt" gives an empty folder, which means the
    // working directory.
    std::string folder = is_directory(statusOf(path)) ? path : fs::path(path).parent_path().string();
    // A folder that is already there would find nothing new, since the first match wins.
    const std::string described = describeFolder(folder);
    // Compares the resolved forms, so two spellings of one folder count as the same, while the
    // list keeps the spelling first given.
    const auto isSame = [&](const std::string& known) { return describeFolder(known) == described; };
    if (std::ranges::none_of(searchPaths_, isSame)) {
        searchPaths_.push_back(std::move(folder));
    }
}

std::string Ostinova::resolvePath(const std::string& path) const {
    const bool isRooted = beginsAtRoot(path);
    if (isRooted && isThere(path)) {
        return path;
    }
    // Joining a folder with "/a/b" would discard the folder, because an absolute right side
    // replaces the left; "./a/b" stays below it.
    const fs::path wanted = isRooted ? "." + path : path;
    std::string searched;
    for (const auto& folder : searchPaths_) {
        if (const auto candidate = folder / wanted; isThere(candidate)) {
            std::error_code unfollowable;
            const auto found = fs::canonical(candidate, unfollowable);
            // A match that cannot be followed is still returned, so that opening it reports the
            // real reason.
            return unfollowable ? absolutePath(candidate) : found.string();
        }
        searched += "\n" + describeFolder(folder);
    }
    throw Exception("could not find " + path + "\nsearched here:" + searched);
}

std::string Ostinova::absolutePath(const std::string& path) {
    const auto complete = fs::current_path() / path;
    // Behind a symbolic link, only the file system knows where ".." leads.
    if (std::find(complete.begin(), complete.end(), "..") != complete.end()) {
        std::error_code failure;
        // Only the parent is resolved; a last part that is itself a link keeps its name.
        const auto folder = fs::weakly_canonical(complete.parent_path(), failure);
        return failure ? complete : folder / complete.filename();
    }
    return complete.lexically_normal();
}

std::unique_ptr<std::istream> Ostinova::openResource(const std::string& path) {
    if (path.empty()) {
        throw Exception("tried to load an empty path");
    }
    std::error_code failure;
    const auto status = fs::status(path, failure);
    // Tested before the error code, which may be set for a missing file too.
    if (status.type() == fs::file_type::not_found) {
        throw Exception("no such file: " + path);
    }
    if (failure) {
        throwUnreadable(path, failure);
    }
    // On some systems a folder opens without an error and fails only when it is read.
    if (is_directory(status)) {
        throw Exception("a folder, not a file: " + path);
    }
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*stream) {
        throwUnreadable(path, std::error_code(errno, std::generic_category()));
    }
    return stream;
}

std::string Ostinova::readResource(const std::string& path) {
    const auto stream = openResource(path);
    std::string content;
    // in_avail is merely a hint and can be -1, which must not become a huge unsigned size.
    content.reserve(std::clamp<std::streamsize>(stream->rdbuf()->in_avail(), 0, maxResourceSize));
    std::array<char, BUFSIZ> chunk{};
    while (*stream) {
        stream->read(chunk.data(), chunk.size());
        // Checked before each chunk is appended, so an endless stream is stopped at the limit;
        // exactly 128 MiB still passes.
        if (std::ssize(content) + stream->gcount() > maxResourceSize) {
            throw Exception("larger than " + std::to_string(maxResourceMebibytes) + " MiB: " + path);
        }
        // The last read usually comes up short and sets the fail bit, yet its gcount bytes belong
        // to the content.
        content.append(chunk.data(), stream->gcount());
    }
    // The end of the file sets the fail bit as well, so only the bad bit tells of a real read
    // error.
    if (stream->bad()) {
        throwUnreadable(path, std::error_code(errno, std::generic_category()));
    }
    if (content.starts_with(byteOrderMark)) {
        content.replace(0, byteOrderMark.size(), byteOrderMark.size(), ' ');
    }
    return content;
}

} // namespace com
