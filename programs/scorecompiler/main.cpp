/*
 * Runs one compilation, with a JSON writer or a MIDI file writer as its last stage, and returns
 * the program's result as the exit code.
 */
#include "MidiFileWriter.h"
#include "app/Wiring.h"
#include "platform/Memory.h"

#include <iostream>

int main(int argc, char** argv) {
    platform::keepFreedMemory();
    CompilerProgramOptions options;
    try {
        options.parse(argc, argv);
    } catch (const std::exception& error) {
        // The logger comes from the wiring, which needs the parsed options first.
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }

    app::Wiring wiring(options, options.isJsonMode());
    const auto writer = options.isAnyJsonMode()
                            ? wiring.createJsonWriter()
                            : std::make_unique<app::MidiFileWriter>(options, wiring.getMidi(), wiring.getLogger());
    SheetCompilerProgram program(wiring.collaboratorsWith(*writer));
    program.prepare();
    return program.execute();
}
