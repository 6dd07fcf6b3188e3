/*
 * Makes temporary folders for tests, fills them and removes them again.
 */
#include "support/Folder.h"

#include "com/Ostinova.h"

#include <cstdlib>
#include <fstream>

namespace test {

namespace fs = std::filesystem;

Folder::Folder(const Files& files) {
    std::string pattern = fs::temp_directory_path() / "ostinova-XXXXXX";
    // Replaces the X's in place, so the string must be writable and becomes the folder's real
    // name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), pattern);
    }
    path_ = fs::canonical(pattern);
    for (const auto& [name, content] : files) {
        write(name, content);
    }
}

Folder::~Folder() {
    std::error_code ignored;
    // With an error code it reports failure without throwing, which a destructor must not do.
    fs::remove_all(path_, ignored);
}

std::string Folder::write(const std::string& name, const std::string& content) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the content is written out before
    // the caller gets the path.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string Folder::read(const std::string& name) const {
    return com::Ostinova::readResource(path_ / name);
}

} // namespace test
