#include "MidiFileWriter.h"

#include "platform/Output.h"

#include <filesystem>

namespace app {

void MidiFileWriter::write(const documentModel::Document&) {
    const std::string path = options_.isOutputSet()
                                 ? options_.getOutput()
                                 : std::filesystem::path(options_.getInput()).filename().string() + ".mid";
    platform::writeFile(path, midi_.toBytes());
    logger().info(com::logLine("wrote ", midi_.byteSize(), " bytes"));
}

} // namespace app
