#include "documentModel/Document.h"

#include "com/Hash.h"
#include "com/Lookup.h"
#include "com/Ostinova.h"

namespace documentModel {

void Document::addChordDef(const ChordDef& definition) {
    if (chordDefs.empty()) {
        firstChordDefName = definition.name;
    }
    chordDefs.insert_or_assign(definition.name, definition);
}

std::string Document::resolvePath(const std::string& name) {
    return com::Ostinova::instance().resolvePath(name);
}

SourceId Document::addSource(const std::string& name) {
    const std::string resolved = resolvePath(name);
    // Two paths can hash alike, and 0 stands for none: the one that comes later takes the next id that is free. Each
    // path finds its own again by the same steps.
    for (SourceId id = com::stableHash(resolved);; ++id) {
        if (id == unknownSource) {
            continue;
        }
        const auto [source, isNew] = sources.try_emplace(id, resolved);
        if (isNew || source->second == resolved) {
            return id;
        }
    }
}

std::string Document::findSourcePath(SourceId id) const {
    const std::string* found = com::lookUp(sources, id);
    return found ? *found : "";
}

} // namespace documentModel
