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
    const SourceId id = com::stableHash(resolved);
    sources.try_emplace(id, resolved);
    return id;
}

std::string Document::findSourcePath(SourceId id) const {
    const std::string* found = com::lookUp(sources, id);
    return found ? *found : "";
}

} // namespace documentModel
