#pragma once

#include "com/Exception.h"
#include "com/IRegisterable.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace compiler {
class AModification;
class VoicingStrategy;
} // namespace compiler

namespace com {

namespace midi {
class Midi;
}

/// The registry of the process: everything that a document can name, and the folders in which documents are found.
/// For the main thread only.
class Ostinova {
public:
    using Factory = std::function<std::shared_ptr<IRegisterable>()>;

    static Ostinova& instance();

    /// The release number and the commit id, joined by "@".
    static std::string version();
    static std::shared_ptr<midi::Midi> createMidi();

    /// The first registration of a name wins; a later one returns false.
    bool registerFactory(const std::string& name, Factory factory);

    /// Null when nothing is registered under the name.
    template <class T>
    std::shared_ptr<T> create(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> createOrThrow(const std::string& name) const;

    /// Makes the script known by its file name without extension, in place of an earlier script of that name.
    void registerLuaScript(const std::string& path);
    /// Null when no script has the name.
    const std::string* findScriptPath(const std::string& name) const;

    // These take a Lua script before a factory of the same name, and never return null.
    // They are defined beside what they make, in src/compiler/ScriptedUnits.cpp.
    std::shared_ptr<compiler::AModification> getModification(const std::string& name) const;
    std::shared_ptr<compiler::AModification> getSpielanweisung(const std::string& name) const;
    /// The same object for the same name and key, until clearCache. An empty key caches nothing.
    std::shared_ptr<compiler::AModification> getCachedModification(const std::string& name,
                                                                   const std::string& instanceKey);
    std::shared_ptr<compiler::VoicingStrategy> getVoicingStrategy(const std::string& name) const;
    std::shared_ptr<compiler::VoicingStrategy> getDefaultVoicingStrategy() const;

    void clearCache() { modificationCache_.clear(); }

    /// Forgets the scripts, the search paths and the cache that earlier documents have brought, so that the next
    /// compilation finds only what its own documents name. The factories stay.
    void forgetDocuments();

    /// Adds the path when it is a folder, and its parent otherwise. An empty path stands for the working directory.
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The complete path of the first match on the search paths. A path that begins with "/" and does not exist as it
    /// stands is looked for below each of them.
    std::string resolvePath(const std::string& path) const;
    /// Completes the path against the working directory; it need not exist.
    static std::string absolutePath(const std::string& path);

    // These do not use the search paths. What is missing, unreadable, endless or a folder is an error that names it.
    static std::unique_ptr<std::istream> openResource(const std::string& path);
    /// A byte-order mark at the start reads as blanks, so that every character after it keeps its offset.
    static std::string readResource(const std::string& path);

private:
    using NameAndInstanceKey = std::pair<std::string, std::string>;

    std::unordered_map<std::string, Factory> factories_;
    std::unordered_map<std::string, std::string> luaScripts_;
    std::vector<std::string> searchPaths_;
    std::map<NameAndInstanceKey, std::shared_ptr<compiler::AModification>> modificationCache_;
};

template <class T>
std::shared_ptr<T> Ostinova::create(const std::string& name) const {
    const auto factory = factories_.find(name);
    if (factory == factories_.end()) {
        return nullptr;
    }
    auto object = std::dynamic_pointer_cast<T>(factory->second());
    if (!object) {
        throw Exception("Failed to create '" + name + "': wrong type expected.");
    }
    return object;
}

template <class T>
std::shared_ptr<T> Ostinova::createOrThrow(const std::string& name) const {
    auto object = create<T>(name);
    if (!object) {
        throw Exception(name + " not found.");
    }
    return object;
}

/// Registers a factory that makes a new T for every request.
template <class T>
void registerType(const std::string& name) {
    Ostinova::instance().registerFactory(name, [] { return std::make_shared<T>(); });
}

} // namespace com
