#pragma once

#include "documentModel/objects/ChordDef.h"
#include "documentModel/objects/ConductionSheetDef.h"
#include "documentModel/objects/SheetDef.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace documentModel {

/// A parsed sheet with everything that it uses.
class Document {
public:
    std::string path; ///< The absolute path of the sheet; empty when it was parsed from a string.
    SourceId sourceId = unknownSource;
    /// The sheet's own lines and tracks, followed by those of the documents it uses.
    SheetDef sheetDef;
    std::unordered_map<std::string, ChordDef> chordDefs;
    std::string firstChordDefName;
    std::unordered_map<std::string, PitchDef> pitchmapDefs;
    std::vector<ConductionSheetDef> conductionSheets;
    std::map<SourceId, std::string> sources; ///< The path of every document that was loaded.
    int usingCount = 0;                      ///< How many using lines have been followed.
    std::set<std::string> loadedFiles;       ///< The canonical path of every document that a using line loaded.

    /// Replaces an earlier definition of the same name.
    void addChordDef(const ChordDef& definition);

    static std::string resolvePath(const std::string& name);

    /// Enters a file into the sources. Its id depends on its resolved path alone, and so is the same in every run; only
    /// a path whose hash is 0, or that of another path among the sources, takes another.
    SourceId addSource(const std::string& name);

    /// Empty for an id that is not among the sources.
    std::string findSourcePath(SourceId id) const;
};

using DocumentPtr = std::shared_ptr<Document>;

inline DocumentPtr makeDocument() {
    return std::make_shared<Document>();
}

} // namespace documentModel
