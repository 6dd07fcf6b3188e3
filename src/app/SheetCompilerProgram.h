#pragma once

#include "app/DocumentWriter.h"
#include "app/ProgramOptions.h"
#include "com/midi/Midi.h"
#include "compiler/Compiler.h"
#include "conductor/ConductionsPerformer.h"
#include "parser/DocumentParser.h"

/// One run of the whole way from a sheet to the document writer.
class SheetCompilerProgram {
public:
    // The results of a run. As an exit status, failure is 255.
    static constexpr int success = 0;
    static constexpr int failure = -1;

    struct Collaborators {
        const ICompilerProgramOptions& options;
        com::ILogger& logger;
        parser::IDocumentParser& parser;
        compiler::ICompiler& compiler;
        conductor::IConductionsPerformer& conductor;
        com::midi::Midi& midi;
        app::IDocumentWriter& writer;
    };

    explicit SheetCompilerProgram(Collaborators collaborators) : with_(collaborators) {}
    virtual ~SheetCompilerProgram() = default;

    /// Sets the log level, logs the banner, and adds the search paths beside the executable.
    void prepare();

    /// Does what the options ask for. Every failure ends in one report by the writer.
    virtual int execute();

protected:
    /// Does the work, and throws on failure.
    virtual void run();
    documentModel::DocumentPtr compile();
    void write(const documentModel::Document& document);

private:
    static void printVersion(std::ostream& out);
    static void addExecutableSearchPaths();
    void printSearchPaths() const;
    void finishModel();

    Collaborators with_;
};
