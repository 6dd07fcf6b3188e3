#pragma once

#include "com/Exception.h"
#include "documentModel/objects/SourceInfo.h"

#include <memory>

namespace documentModel {
class Document;
}

namespace compiler {

/// An error in the user's documents. It shows the place, as far as the callers that it passed have attached one.
class Exception : public com::Exception {
public:
    explicit Exception(std::string message);
    Exception(std::string message, const documentModel::ASheetObjectWithSourceInfo& culprit);

    /// The source line with a caret; failing that the file, and failing that the message alone.
    std::string toString() const override;

    /// Null when no object is attached.
    const documentModel::ASheetObjectWithSourceInfo* getSourceInfo() const;
    /// The file of the attached object; empty unless both it and the document are attached.
    std::string getSourceFile() const;
};

// What is attached later replaces what was attached before.
void attach(com::Exception& error, const documentModel::ASheetObjectWithSourceInfo& culprit);
void attach(com::Exception& error, const std::shared_ptr<documentModel::Document>& document);

/// Names the side document that was being loaded, unless one that it uses has been named already.
void attachSourceFile(com::Exception& error, const std::string& path);

/// An error from below the compiler, as one of this kind, which can show the place.
template <class Subject>
Exception placedAt(const com::Exception& error, const Subject& subject) {
    Exception placed(error.what());
    attach(placed, subject);
    return placed;
}

/// Runs the action, and attaches the object or document to any error of ours that leaves it.
template <class Subject, class Action>
decltype(auto) blaming(const Subject& subject, const Action& action) {
    try {
        return action();
    } catch (Exception& error) {
        attach(error, subject);
        throw;
    } catch (const com::Exception& error) {
        throw placedAt(error, subject);
    }
}

[[noreturn]] void throwSyntaxError(int position, documentModel::SourceId sourceId);

} // namespace compiler
