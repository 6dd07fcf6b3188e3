#pragma once

#include "com/Exception.h"
#include "com/ILogger.h"
#include "documentModel/Document.h"

namespace app {

/// The last stage of a run: it gets the finished music, or the failure. The sealed MIDI model reaches a writer through
/// its constructor.
class IDocumentWriter {
public:
    virtual ~IDocumentWriter() = default;

    /// Whether standard output is to carry the result.
    virtual bool usesStandardOutput() const { return false; }
    virtual void write(const documentModel::Document& document) = 0;

    virtual void onCompilerError(const com::Exception& error) = 0;
    virtual void onException(const std::exception& error) = 0;
    virtual void onUnknownError() = 0;
    /// Hands the failure to the one of the three above that takes it.
    void onFailure(const std::exception_ptr& failure);
};

/// Reports each failure as one error line of the log.
class ADocumentWriter : public IDocumentWriter {
public:
    explicit ADocumentWriter(com::ILogger& logger) : logger_(logger) {}

    void onCompilerError(const com::Exception& error) override;
    void onException(const std::exception& error) override;
    void onUnknownError() final;

protected:
    com::ILogger& logger() const { return logger_; }

private:
    com::ILogger& logger_;
};

} // namespace app
