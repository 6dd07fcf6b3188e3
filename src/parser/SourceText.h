#pragma once

#include "documentModel/objects/SourceInfo.h"

#include <string>

namespace parser {

/// A document's text made ready for a grammar. Comments are blanked rather than removed, so that every character
/// keeps its offset in the file. Quotes give no protection from "--".
class SourceText {
public:
    SourceText(std::string text, documentModel::SourceId sourceId);

    const char* begin() const { return text_.data(); }
    const char* end() const { return text_.data() + text_.size(); }
    int getCurrentPos(const char* character) const { return static_cast<int>(character - begin()); }

    /// The place of an object that begins at the character.
    documentModel::ASheetObjectWithSourceInfo placeOf(const char* character) const {
        return {sourceId_, getCurrentPos(character)};
    }

    /// Throws the syntax error that points at the character.
    [[noreturn]] void onSheetParseError(const char* character) const;

private:
    std::string text_;
    documentModel::SourceId sourceId_;
};

} // namespace parser
