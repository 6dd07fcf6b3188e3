/*
 * Blanks comments once at construction, so that grammars never meet them and positions still fit
 * the original file.
 */
#include "parser/SourceText.h"

#include "diagnostics/Exception.h"

namespace parser {

SourceText::SourceText(std::string text, documentModel::SourceId sourceId)
    : text_(std::move(text)), sourceId_(sourceId) {
    // Keeps real offsets below the value that marks an unknown position.
    if (text_.size() >= documentModel::unknownPosition) {
        throw compiler::Exception("the document is too large");
    }
    // The line end stays, and the next search resumes there.
    for (auto comment = text_.find("--"); comment != std::string::npos; comment = text_.find("--", comment)) {
        for (; comment < text_.size() && text_[comment] != '\n'; ++comment) {
            text_[comment] = ' ';
        }
    }
}

void SourceText::onSheetParseError(const char* character) const {
    compiler::throwSyntaxError(getCurrentPos(character), sourceId_);
}

} // namespace parser
