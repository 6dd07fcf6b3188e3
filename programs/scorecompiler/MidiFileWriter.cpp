#include "MidiFileWriter.h"

#include "platform/Output.h"

#include <filesystem>

namespace app {
namespace {

std::string outputPath(const ICompilerProgramOptions& options) {
    if (options.isOutputSet()) {
        return options.getOutput();
    }
    return options.isInputSet() ? std::filesystem::path(options.getInput()).filename().string() + ".mid" : "";
}

} // namespace

MidiFileWriter::MidiFileWriter(const ICompilerProgramOptions& options, const com::midi::Midi& midi,
                               com::ILogger& logger)
    : ADocumentWriter(logger), midi_(midi), path_(outputPath(options)),
      usesStandardOutput_(platform::isStandardOutput(path_)) {}

void MidiFileWriter::write(const documentModel::Document&) {
    if (usesStandardOutput_) {
        platform::writeStandardOutput(midi_.toBytes());
    } else {
        platform::writeFile(path_, midi_.toBytes());
    }
    logger().info(com::logLine("wrote ", midi_.byteSize(), " bytes"));
}

} // namespace app
