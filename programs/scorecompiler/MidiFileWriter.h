#pragma once

#include "app/DocumentWriter.h"
#include "app/ProgramOptions.h"
#include "com/midi/Midi.h"

namespace app {

/// Writes the standard MIDI file: where the output option says, or else as "song.sheet.mid" in the working directory.
class MidiFileWriter : public ADocumentWriter {
public:
    MidiFileWriter(const ICompilerProgramOptions& options, const com::midi::Midi& midi, com::ILogger& logger);

    bool usesStandardOutput() const override { return usesStandardOutput_; }
    void write(const documentModel::Document& document) override;

private:
    const com::midi::Midi& midi_;
    std::string path_;
    bool usesStandardOutput_;
};

} // namespace app
