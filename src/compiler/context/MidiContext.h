#pragma once

#include "com/midi/Midi.h"
#include "compiler/Instrument.h"
#include "compiler/context/AContext.h"

namespace compiler {

/// The context that writes into the MIDI model. A track's id is its index there.
class MidiContext final : public AContext {
public:
    MidiContext(std::shared_ptr<com::midi::Midi> midi, IDefinitionsServer& definitionsServer,
                ICompilerVisitor& compilerVisitor);

    /// The MIDI key of a pitch that is no alias, or has been resolved. Throws outside 0..127.
    static com::midi::Byte toMidiPitch(const documentModel::PitchDef& pitch);

    std::unique_ptr<IContext> createNewContext() const override;
    int createTrack() override;
    void setSignature(int numerator, int denominator) override;
    void setTempo(double bpm) override;
    AInstrumentDef* getInstrumentDef(const std::string& name) const override;
    AInstrumentDef& getCurrentInstrumentDef() const override;
    void setInstrument(const std::string& name) override;
    void setTrackInstrument(AInstrumentDef& instrument) override { trackInstruments_[requireTrack()] = &instrument; }
    void setVolume(double volume, com::Ticks relativePosition) override;
    void setPan(double pan) override;
    void renderPitchBend(double value, com::Ticks position) override;
    void addCue(const std::string& text, com::Ticks position) override;
    void endVoice() override;

    /// A definition that a repeat passes again leaves the instrument as it is. The place is that of the command.
    void defineMidiInstrument(const std::string& name, const std::string& deviceName, int channel,
                              const MidiSound& sound, const documentModel::ASheetObjectWithSourceInfo& place);
    void defineInstrumentSection(const std::string& name, const std::vector<std::string>& members,
                                 const documentModel::ASheetObjectWithSourceInfo& place);

    /// Makes it the current track's instrument, and sends its device, sound, volume and pan.
    void setMidiInstrument(MidiInstrumentDef& instrument);
    void selectMidiSound(const MidiSound& sound);

private:
    SoundingNote startTiedPitch(const documentModel::PitchDef& pitch, com::Ticks position, double velocity) override;
    void stopTiedPitch(const SoundingNote& note, com::Ticks position) override;

    void defineInstrument(std::unique_ptr<AInstrumentDef> instrument);
    int requireTrack() const;
    int getMasterTrackId();
    com::midi::Byte getChannel() const;

    void addDeviceChangeEvent(const std::string& deviceName, com::Ticks position);
    void addInstrumentChangeEvent(const std::string& instrumentName, com::Ticks position);
    /// Adds the event to the current track, at a position of the current voice.
    void addEvent(com::midi::Event event, com::Ticks position);
    /// Adds the event as it is.
    void addEventToTrack(com::midi::Event&& event, int trackId);

    using TrackChannel = std::pair<int, com::midi::Byte>;
    /// The latest bend to the centre on a channel.
    struct PlacedCentre {
        com::midi::EventId id = 0;
        com::Ticks overtakenFrom = 0; ///< Output ticks, like the position.
        com::Ticks position = 0;
    };

    /// Where a bend follows one to the centre at once, its own is what sounds: the centre is taken back.
    void takeBackCentreOvertakenAt(const TrackChannel& channel, com::Ticks outputPosition);

    std::shared_ptr<com::midi::Midi> midi_;
    std::size_t eventCount_ = 0;
    int masterTrackId_ = noId;
    std::unordered_map<std::string, std::unique_ptr<AInstrumentDef>> instruments_;
    MidiInstrumentDef defaultInstrument_;
    std::vector<AInstrumentDef*> trackInstruments_;
    std::map<TrackChannel, PlacedCentre> centres_;
};

} // namespace compiler
