/*
 * Declares the document writer that answers in JSON. It takes a finished document through write
 * and errors through the two handlers, of which onCompilerError forwards to onException, so both
 * kinds of error share one path. It owns none of its sources and reads them through references.
 */
#pragma once

#include "app/DocumentWriter.h"
#include "app/JsonIOBase.h"
#include "app/ProgramOptions.h"
#include "compiler/EventInformation.h"

namespace app {

class JsonStream;

/// The writer of the JSON modes. It prints exactly one JSON value: the result once that is complete, or the error.
class JsonWriter : public ADocumentWriter, private JsonIOBase {
public:
    JsonWriter(const ICompilerProgramOptions& options, const com::midi::Midi& midi, const TimelineVisitor& timeline,
               const compiler::IEventInformationServer& eventInformation, com::ILogger& logger)
        : ADocumentWriter(logger), options_(options), midi_(midi), timeline_(timeline),
          eventInformation_(eventInformation) {}

    // Makes SheetCompilerProgram::compile reserve the standard output before it parses the input.
    bool usesStandardOutput() const override { return true; }
    void write(const documentModel::Document& document) override;
    void onCompilerError(const com::Exception& error) override { onException(error); }
    void onException(const std::exception& error) override;

private:
    std::string writeCompilation(const documentModel::Document& document) const;
    std::string writeMidiObject(const documentModel::Document& document) const;
    void writeEventInfosArray(std::string& text) const;
    std::string writeValidation(const documentModel::Document& document) const;
    std::string writeDebugSymbols() const;
    void buildSummary(JsonStream& json, const documentModel::Document& document) const;

    // The referenced objects must outlive the writer. Wiring::createJsonWriter passes members of
    // the Wiring, so that Wiring has to live as long.
    const ICompilerProgramOptions& options_;
    const com::midi::Midi& midi_;
    const TimelineVisitor& timeline_;
    const compiler::IEventInformationServer& eventInformation_;
    bool hasBegunToPrint_ = false;
};

} // namespace app
