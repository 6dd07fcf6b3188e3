/*
 * Runs one sheet through parser, compiler, conductor and writer, all of which it borrows from its
 * collaborators. prepare sets up logging and search paths and is meant to come before execute.
 * execute turns the outcome of run into a status and passes any exception to the writer. Within
 * run, compile yields a document only after finishModel has completed the MIDI data, so the writer
 * is never handed a half-finished result.
 */
#include "app/SheetCompilerProgram.h"

#include "com/DeviceConfig.h"
#include "com/Ostinova.h"
#include "diagnostics/Exception.h"
#include "platform/Output.h"
#include "platform/Process.h"

#include <filesystem>
#include <sstream>

using com::logLine;
using com::Ostinova;

void SheetCompilerProgram::prepare() {
    platform::reportWriteFailuresAsErrors();
    // Debug is tested first, so it wins when both options are given. With neither, the logger
    // keeps the level it has.
    if (with_.options.isDebug()) {
        with_.logger.setLogLevel(com::LevelDebug);
    } else if (with_.options.isVerbose()) {
        with_.logger.setLogLevel(com::LevelInfo);
    }
    with_.logger.info(printVersion);
    addExecutableSearchPaths();
}

void SheetCompilerProgram::printVersion(std::ostream& out) {
    static bool isPrinted = false;
    // The exchange returns the old value and sets the flag in one step, so the banner appears once
    // per process, even if several programs are prepared in it.
    if (!std::exchange(isPrinted, true)) {
        out << "\tOSTINOVA \n"
            << "\tby the Ostinova maintainers\n"
            << "\tdocumentation: share/doc/ostinova/README.md\n"
            << "\tversion: " << Ostinova::version() << '\n'
            << "\tMIDI ppq value: " << com::ticksPerQuarter << '\n';
    }
}

void SheetCompilerProgram::addExecutableSearchPaths() {
    const std::filesystem::path folder = platform::getExecutablePath();
    Ostinova::instance().addSearchPath(folder);
    // For the folder /opt/ostinova/bin this adds /opt/ostinova/share/ostinova.
    Ostinova::instance().addSearchPath(folder.parent_path() / "share/ostinova");
}

void SheetCompilerProgram::printSearchPaths() const {
    with_.logger.info([](std::ostream& out) {
        out << "search paths:\n";
        for (const std::string& path : Ostinova::instance().getSearchPaths()) {
            out << path << '\n';
        }
    });
}

int SheetCompilerProgram::execute() {
    try {
        run();
        return success;
    } catch (...) {
        // The exception has to be fetched inside the handler, since std::current_exception returns
        // null once the handler is left.
        with_.writer.onFailure(std::current_exception());
    }
    return failure;
}

void SheetCompilerProgram::run() {
    // The order sets the precedence: help wins over version, and both win over an input, which is
    // then not compiled.
    if (with_.options.isHelp()) {
        std::ostringstream help;
        with_.options.printHelpText(help);
        platform::writeStandardOutput(help.str() + '\n');
    } else if (with_.options.isVersion()) {
        platform::writeStandardOutput(Ostinova::version() + '\n');
    } else if (with_.options.isInputSet()) {
        write(*compile());
    } else {
        throw std::runtime_error("missing input file");
    }
}

documentModel::DocumentPtr SheetCompilerProgram::compile() {
    if (with_.writer.usesStandardOutput()) {
        platform::reserveStandardOutput(); // Scripts can print for as long as their states live.
    }
    // Set before the compiler runs, so that the setting is in place for the whole compilation.
    with_.midi.midiConfig.skipMetaEvents = with_.options.isNoMeta();

    const std::string input = with_.options.getInput();
    with_.logger.info(logLine("parsing '", input, "'"));
    auto document = with_.parser.parse(input);
    // Listed after the parse, so search paths added in its course are included.
    if (with_.logger.getLogLevel() >= com::LevelInfo) {
        printSearchPaths();
    }
    with_.logger.info(logLine("compiling '", input, "'"));
    with_.compiler.compile(document);
    compiler::blaming(document, [this] { finishModel(); });
    return document;
}

void SheetCompilerProgram::write(const documentModel::Document& document) {
    with_.logger.info(logLine("write document"));
    with_.writer.write(document);
}

void SheetCompilerProgram::finishModel() {
    with_.logger.info(logLine("aplying conduction rules"));
    // The conductor works on the whole piece, before anything is cropped away.
    with_.conductor.perform();

    const ICompilerProgramOptions& options = with_.options;
    if (options.isBeginSet() || options.isEndSet()) {
        constexpr com::Ticks openEnd = std::numeric_limits<int>::max();
        // A side that was not given stays open. With "--end 8" alone the range runs from tick 0 to
        // the tick of quarter 8; with "--begin 8" alone it runs from there to the largest int.
        with_.midi.crop(options.isBeginSet() ? com::toTicks(options.getBegin()) : 0,
                        options.isEndSet() ? com::toTicks(options.getEnd()) : openEnd);
    }
    // Sealing follows the conductor and the crop, since both still change the MIDI data.
    with_.midi.seal(com::getDeviceConfigs());
    Ostinova::instance().clearCache();
}
