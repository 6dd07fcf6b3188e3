/*
 * Passes on a warning with its place, either as text with the source quoted or into a list for
 * later.
 */
#include "diagnostics/EventLogger.h"

#include <sstream>

namespace compiler {
namespace {

std::string textOf(const com::ILogger::WriteFunction& message) {
    std::ostringstream text;
    message(text);
    return text.str();
}

} // namespace

void EventLogger::warn(const WriteFunction& message, const documentModel::ASheetObjectWithSourceInfo& source) {
    warning([&](std::ostream& out) {
        // The source is read only when its id first appears; try_emplace keeps an existing entry,
        // which later warnings reuse.
        const auto file = quotedFiles_.try_emplace(source.sourceId, document_->findSourcePath(source.sourceId)).first;
        writeSourceExcerpt(out, file->second, source.sourcePositionBegin, textOf(message));
    });
}

void LoggerAndWarningsCollector::warn(const WriteFunction& message,
                                      const documentModel::ASheetObjectWithSourceInfo& source) {
    // Rendered at once, so the stored warning does not depend on the callback any more.
    warnings_.push_back({textOf(message), source});
}

} // namespace compiler
