#include "MidiFileWriter.h"

#include "documentModel/Document.h"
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

/// MIDI in place of the sheet, or of a document that it uses, would lose what the user wrote. The same file may go by
/// many paths: through links, "..", or another name for the same folder.
void refuseToReplaceASource(const std::string& output, const documentModel::Document& document) {
    for (const auto& [id, source] : document.sources) {
        if (std::error_code unknown; std::filesystem::equivalent(output, source, unknown)) {
            throw com::Exception((id == document.sourceId ? "the output is the sheet itself: "
                                                          : "the output is a document that the sheet uses: ") +
                                 output);
        }
    }
}

} // namespace

MidiFileWriter::MidiFileWriter(const ICompilerProgramOptions& options, const com::midi::Midi& midi,
                               com::ILogger& logger)
    : ADocumentWriter(logger), midi_(midi), path_(outputPath(options)),
      usesStandardOutput_(platform::isStandardOutput(path_)) {}

void MidiFileWriter::write(const documentModel::Document& document) {
    refuseToReplaceASource(path_, document);
    if (usesStandardOutput_) {
        platform::writeStandardOutput(midi_.toBytes());
    } else {
        platform::writeFile(path_, midi_.toBytes());
    }
    logger().info(com::logLine("wrote ", midi_.byteSize(), " bytes"));
}

} // namespace app
