#pragma once

#include "documentModel/Document.h"

namespace parser {

class IDocumentParser {
public:
    virtual ~IDocumentParser() = default;

    /// Reads the sheet and every document that it uses. The folders of the sheet and of the configuration and template
    /// documents become search paths on the way.
    virtual documentModel::DocumentPtr parse(const std::string& path) = 0;

    /// Reads the text alone: its using lines load nothing.
    virtual documentModel::DocumentPtr parseString(const std::string& text) = 0;
};

/// Fills the document that it was given.
class DocumentParser : public IDocumentParser {
public:
    explicit DocumentParser(documentModel::DocumentPtr document) : document_(std::move(document)) {}

    documentModel::DocumentPtr parse(const std::string& path) override;
    documentModel::DocumentPtr parseString(const std::string& text) override;

private:
    documentModel::DocumentPtr document_;
};

} // namespace parser
