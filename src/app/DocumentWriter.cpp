/*
 * Sorts a failure by rethrowing it into a row of catch clauses, and logs it unless a writer
 * overrides the handler. The pointer must not be null.
 */
#include "app/DocumentWriter.h"

#include <stdexcept>

namespace app {

void IDocumentWriter::onFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const com::Exception& error) {
        onCompilerError(error);
    } catch (const std::exception& error) {
        onException(error);
    } catch (...) {
        onUnknownError();
    }
}

void ADocumentWriter::onCompilerError(const com::Exception& error) {
    logger_.error(com::logLine(error.toString()));
}

void ADocumentWriter::onException(const std::exception& error) {
    logger_.error(com::logLine(error.what()));
}

void ADocumentWriter::onUnknownError() {
    // The call is virtual, so a writer with its own onException gets unknown errors too.
    onException(std::runtime_error("unkown error"));
}

} // namespace app
