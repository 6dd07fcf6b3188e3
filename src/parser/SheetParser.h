#pragma once

#include "documentModel/objects/SheetDef.h"

namespace parser {

/// Reads a sheet or a template document. Throws a syntax error that points into the text.
struct SheetParser {
    static documentModel::SheetDef parse(std::string text, documentModel::SourceId sourceId);
};

/// Reads a configuration document: a sheet without tracks.
struct ConfigParser {
    static documentModel::SheetDef parse(std::string text, documentModel::SourceId sourceId);
};

} // namespace parser
