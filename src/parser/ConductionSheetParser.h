#pragma once

#include "documentModel/objects/ConductionSheetDef.h"

namespace parser {

/// Reads a conduction document. Throws a syntax error that points into the text.
struct ConductionSheetParser {
    static documentModel::ConductionSheetDef parse(std::string text, documentModel::SourceId sourceId);
};

} // namespace parser
