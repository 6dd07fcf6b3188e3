#pragma once

#include "compiler/context/VoiceMetaData.h"
#include "documentModel/objects/Event.h"

#include <map>
#include <optional>

namespace compiler {

class ASheetEventRenderer;
class IContext;
class MidiContext;
class MidiInstrumentDef;

/// What a track plays with.
class AInstrumentDef {
public:
    std::string name;
    double volume = 100; ///< From 0 to 100, like the pan. Both are sent when a track takes the instrument.
    double pan = 50;
    std::shared_ptr<VoicingStrategy> voicingStrategy;
    StandingModifications modifications;                 ///< Applied to every note, after those of the voice.
    std::map<int, double> velocityRemap;                 ///< From an expression to a velocity in percent.
    documentModel::ASheetObjectWithSourceInfo definedAt; ///< The command that defined it, if it stands in a sheet.

    virtual ~AInstrumentDef() = default;

    /// Makes this the current track's instrument, and sends what sets it up.
    virtual void setToContext(MidiContext& context) = 0;

    /// Plays the events of one note, and may change them on the way. The section's name is that of the caller, if any.
    virtual void renderEvents(ASheetEventRenderer& renderer, documentModel::PerformedEvents& events,
                              const std::string& sectionName) = 0;

    /// The instrument whose channel applies now. A section has one only while it lets a member play.
    virtual const MidiInstrumentDef* getActiveInstrument() const = 0;
    virtual std::size_t getActiveMemberIndex() const { return 0; }
    /// The index of the last member that plays on the channel. An instrument is its own only member.
    virtual std::optional<std::size_t> findMemberOn(int channel, const IContext& context) const = 0;
};

/// A program with its bank. A negative bank byte is not sent.
struct MidiSound {
    int bankMsb = -1;
    int bankLsb = -1;
    int pc = 0;
};

class MidiInstrumentDef final : public AInstrumentDef {
public:
    std::string deviceName;
    int channel = 0; ///< Counts modulo 16.
    MidiSound sound;

    void setToContext(MidiContext& context) override;
    void renderEvents(ASheetEventRenderer& renderer, documentModel::PerformedEvents& events,
                      const std::string& sectionName) override;
    const MidiInstrumentDef* getActiveInstrument() const override { return this; }
    std::optional<std::size_t> findMemberOn(int wanted, const IContext& context) const override;
    bool playsOn(int other) const;
};

/// Several instruments that all play every note.
class InstrumentSectionDef final : public AInstrumentDef {
public:
    std::vector<std::string> members;

    void setToContext(MidiContext& context) override;
    void renderEvents(ASheetEventRenderer& renderer, documentModel::PerformedEvents& events,
                      const std::string& sectionName) override;
    const MidiInstrumentDef* getActiveInstrument() const override { return activeInstrument_; }
    std::size_t getActiveMemberIndex() const override { return activeMemberIndex_; }
    std::optional<std::size_t> findMemberOn(int channel, const IContext& context) const override;

private:
    MidiInstrumentDef& findMember(const IContext& context, const std::string& member) const;
    /// A track plays on the device that it names last, and so a section can only play on one.
    void requireOneDevice(const IContext& context) const;

    const MidiInstrumentDef* activeInstrument_ = nullptr;
    std::size_t activeMemberIndex_ = 0;
};

} // namespace compiler
