/*
 * Looks up templates, chords and pitch aliases in a document that it refers to but does not own.
 * Chords and aliases are read straight from the document's tables, while templates are gathered
 * from its tracks on the first request.
 */
#include "compiler/DefinitionsServer.h"

#include "com/Lookup.h"
#include "com/Parameter.h"
#include "diagnostics/Exception.h"

namespace compiler {

using namespace documentModel;

const SheetTemplate& DefinitionsServer::getSheetTemplate(const std::string& name) {
    if (!templates_) {
        buildTemplateTable();
    }
    // Shared by all failed lookups, so that a reference can be returned for them too.
    static const SheetTemplate none;
    const SheetTemplate* found = com::lookUp(*templates_, name == "?" ? firstTemplateName_ : name);
    return found ? *found : none;
}

void DefinitionsServer::buildTemplateTable() {
    auto& templates = templates_.emplace();
    for (const Track& track : document_.sheetDef.tracks) {
        if (getTrackKind(track) != TrackKind::Template) {
            continue;
        }
        const std::string name = com::getFirstMetaArgumentForKey("name", track.trackConfigs).value;
        if (name.empty()) {
            throw Exception("missing 'name' for sheetTemplate track", track);
        }
        // Noted here because the unordered table does not keep the order in which the tracks were
        // written.
        if (templates.empty()) {
            firstTemplateName_ = name;
        }
        templates[name].name = name;
        // Tracks of one name add up to one template. The pointers lead into the document, so its
        // list of tracks must not be changed afterwards.
        templates[name].tracks.push_back(&track);
    }
}

const ChordDef* DefinitionsServer::getChordDef(const std::string& name) const {
    return com::lookUp(document_.chordDefs, name == "?" ? document_.firstChordDefName : name);
}

const PitchDef* DefinitionsServer::getAlias(const std::string& name) const {
    return com::lookUp(document_.pitchmapDefs, name);
}

PitchDef DefinitionsServer::resolvePitch(const PitchDef& pitch) const {
    if (pitch.alias.empty()) {
        return pitch;
    }
    const PitchDef* mapped = getAlias(pitch.alias.name());
    if (mapped == nullptr) {
        throw Exception("could not resolve alias: " + pitch.alias.name());
    }
    // The alias kept is the one asked for, not one from the pitch map entry.
    return {mapped->pitch, mapped->octave, mapped->forceDegree, pitch.alias};
}

} // namespace compiler
