#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace test {

/// File contents by relative path.
using Files = std::map<std::string, std::string>;

/// A new temporary folder, which is removed with all it holds when the object ends.
class Folder {
public:
    explicit Folder(const Files& files = {});
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    std::string path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ / name; }

    /// Returns the complete path. Missing folders are made.
    std::string write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool has(const std::string& name) const { return exists(path_ / name); }

private:
    std::filesystem::path path_;
};

} // namespace test
