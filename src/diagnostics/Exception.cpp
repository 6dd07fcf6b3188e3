/*
 * Carries the place of an error as Boost error info under three separate tags: the culprit object,
 * the document and the path of a file. Callers can attach these in any order while the error
 * travels upwards, and toString makes the most precise text it can from what has arrived.
 */
#include "diagnostics/Exception.h"

#include "diagnostics/SourceExcerpt.h"
#include "documentModel/Document.h"

#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>

#include <sstream>

namespace compiler {

using documentModel::ASheetObjectWithSourceInfo;

using SheetObjectInfo = boost::error_info<struct tag_sheet_event, ASheetObjectWithSourceInfo>;
using DocumentInfo = boost::error_info<struct tag_sheet_document, documentModel::DocumentPtr>;
using SourceFileInfo = boost::error_info<struct tag_error_source_file, std::string>;

// NOLINTNEXTLINE(bugprone-throw-keyword-missing): it takes the base for a temporary.
Exception::Exception(std::string message) : com::Exception(std::move(message)) {}

Exception::Exception(std::string message, const ASheetObjectWithSourceInfo& culprit) : Exception(std::move(message)) {
    attach(*this, culprit);
}

std::string Exception::toString() const {
    const auto* culprit = getSourceInfo();
    const auto* document = boost::get_error_info<DocumentInfo>(*this);
    // An excerpt needs both: the object gives the source id and the position, and the document
    // turns the id into a path. An object of unknown source falls through to the plainer texts
    // below.
    if (culprit && culprit->sourceId != documentModel::unknownSource && document) {
        std::ostringstream text;
        writeSourceExcerpt(text, SourceFile(getSourceFile()), culprit->sourcePositionBegin, what());
        return text.str();
    }
    if (const auto* path = boost::get_error_info<SourceFileInfo>(*this)) {
        return "in file " + *path + "\n" + what() + "\n";
    }
    return com::Exception::toString();
}

const ASheetObjectWithSourceInfo* Exception::getSourceInfo() const {
    // The pointer leads into the exception's own info, so it must not be used after the exception
    // is gone or another culprit has been attached.
    return boost::get_error_info<SheetObjectInfo>(*this);
}

std::string Exception::getSourceFile() const {
    const auto* culprit = getSourceInfo();
    const auto* document = boost::get_error_info<DocumentInfo>(*this);
    return culprit && document ? (*document)->findSourcePath(culprit->sourceId) : "";
}

void attach(com::Exception& error, const ASheetObjectWithSourceInfo& culprit) {
    error << SheetObjectInfo(culprit);
}

void attach(com::Exception& error, const documentModel::DocumentPtr& document) {
    error << DocumentInfo(document);
}

void attachSourceFile(com::Exception& error, const std::string& path) {
    // The first path stays. An error passes the innermost loader first, so an outer one cannot put
    // its own file in place of the faulty one.
    if (boost::get_error_info<SourceFileInfo>(error) == nullptr) {
        error << SourceFileInfo(path);
    }
}

void throwSyntaxError(int position, documentModel::SourceId sourceId) {
    // The braces take the source id first, the reverse of the parameters.
    throw Exception("syntax error", {sourceId, position});
}

} // namespace compiler
