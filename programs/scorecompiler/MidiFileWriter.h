#pragma once

#include "app/DocumentWriter.h"
#include "app/ProgramOptions.h"
#include "com/midi/Midi.h"

namespace app {

/// Writes the standard MIDI file: where the output option says, or else as "song.sheet.mid" in the working directory.
class MidiFileWriter : public ADocumentWriter {
public:
    MidiFileWriter(const ICompilerProgramOptions& options, const com::midi::Midi& midi, com::ILogger& logger)
        : ADocumentWriter(logger), options_(options), midi_(midi) {}

    void write(const documentModel::Document& document) override;

private:
    const ICompilerProgramOptions& options_;
    const com::midi::Midi& midi_;
};

} // namespace app
