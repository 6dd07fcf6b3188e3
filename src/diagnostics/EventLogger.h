#pragma once

#include "com/ConsoleLogger.h"
#include "diagnostics/SourceExcerpt.h"
#include "documentModel/Document.h"

namespace compiler {

/// A logger that also takes warnings about a place in the user's documents.
class IEventLogger : public virtual com::ILogger {
public:
    virtual void warn(const WriteFunction& message, const documentModel::ASheetObjectWithSourceInfo& source) = 0;
};

/// Prints each warning with an excerpt of the source.
class EventLogger : public com::ConsoleLogger, public IEventLogger {
public:
    explicit EventLogger(documentModel::DocumentPtr document) : document_(std::move(document)) {}

    void warn(const WriteFunction& message, const documentModel::ASheetObjectWithSourceInfo& source) override;

private:
    documentModel::DocumentPtr document_;
    std::map<documentModel::SourceId, SourceFile> quotedFiles_;
};

struct Warning {
    std::string message;
    documentModel::ASheetObjectWithSourceInfo source;

    std::string getSourceFile(const documentModel::Document& document) const {
        return document.findSourcePath(source.sourceId);
    }
};

class IWarningsCollection {
public:
    virtual ~IWarningsCollection() = default;
    /// Oldest first.
    virtual const std::vector<Warning>& getWarnings() const = 0;
};

/// Keeps the warnings for a JSON document instead of printing them.
class LoggerAndWarningsCollector : public com::ConsoleLogger, public IEventLogger, public IWarningsCollection {
public:
    void warn(const WriteFunction& message, const documentModel::ASheetObjectWithSourceInfo& source) override;
    const std::vector<Warning>& getWarnings() const override { return warnings_; }

private:
    std::vector<Warning> warnings_;
};

} // namespace compiler
