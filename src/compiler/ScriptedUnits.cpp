// The registry's look-ups of the units that a Lua script can stand in for.

#include "com/Ostinova.h"
#include "compiler/modification/LuaModification.h"
#include "compiler/voicings/LuaVoicingStrategy.h"

namespace com {
namespace {

using compiler::AModification;
using compiler::VoicingStrategy;

// A script registered under the name takes precedence over the built-in unit. Each call makes a
// new unit.
template <class Unit, class ScriptedUnit>
std::shared_ptr<Unit> createPreferringScript(const Ostinova& registry, const std::string& name) {
    const std::string* path = registry.findScriptPath(name);
    if (path == nullptr) {
        return registry.createOrThrow<Unit>(name);
    }
    auto unit = std::make_shared<ScriptedUnit>(*path);
    try {
        // Checked before the parameters are read, so that a script that cannot run is reported
        // with its path.
        unit->assertCanExecute();
    } catch (const Exception& error) {
        throw Exception("'" + *path + "': failed to execute script:\n  " + error.what());
    }
    unit->readDeclaredParameters();
    return unit;
}

} // namespace

std::shared_ptr<AModification> Ostinova::getModification(const std::string& name) const {
    return createPreferringScript<AModification, compiler::LuaModification>(*this, name);
}

std::shared_ptr<AModification> Ostinova::getSpielanweisung(const std::string& name) const {
    return getModification(name);
}

std::shared_ptr<AModification> Ostinova::getCachedModification(const std::string& name,
                                                               const std::string& instanceKey) {
    // An empty key asks for an instance of its own, which is not cached.
    if (instanceKey.empty()) {
        return getModification(name);
    }
    // The same key under two names gives two instances. A new entry starts out null, and stays so
    // if the creation throws, so that the next call tries again.
    auto& cached = modificationCache_[{name, instanceKey}];
    if (!cached) {
        cached = getModification(name);
    }
    return cached;
}

std::shared_ptr<VoicingStrategy> Ostinova::getVoicingStrategy(const std::string& name) const {
    auto strategy = createPreferringScript<VoicingStrategy, compiler::LuaVoicingStrategy>(*this, name);
    // Set here for both kinds, so a scripted strategy carries the requested name just like a
    // built-in one.
    strategy->name = name;
    return strategy;
}

std::shared_ptr<VoicingStrategy> Ostinova::getDefaultVoicingStrategy() const {
    // This is an ordinary look-up, so a script of that name replaces the default too.
    return getVoicingStrategy("default");
}

} // namespace com
