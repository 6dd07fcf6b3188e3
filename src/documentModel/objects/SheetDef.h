#pragma once

#include "documentModel/objects/Track.h"

namespace documentModel {

struct DocumentUsing {
    std::vector<std::string> usings;                ///< The file names as written.
    std::vector<ASheetObjectWithSourceInfo> places; ///< Where each name is written.
};

/// The content of a sheet, a configuration document or a template document.
struct SheetDef {
    DocumentUsing documentUsing;
    std::vector<DocumentConfig> documentConfigs;
    std::vector<Track> tracks;
};

} // namespace documentModel
