#pragma once

#include "com/HoldTo.h"
#include "com/TimeInfo.h"
#include "compiler/context/VoiceMetaData.h"

#include <functional>

namespace compiler {

class ICompilerVisitor;
class IDefinitionsServer;

/// All that renderers, commands and modifications can do to the music. It acts on the current track and voice; an
/// operation that needs one where there is none is an error. Positions are in ticks of the current voice.
class IContext {
public:
    using WarningHandler = std::function<void(const std::string&)>;
    static constexpr int noId = -1;

    virtual ~IContext() = default;

    virtual IDefinitionsServer& getDefinitionsServer() const = 0;
    virtual ICompilerVisitor& getCompilerVisitor() const = 0;
    /// Without a handler, warnings are dropped.
    virtual void setWarningHandler(WarningHandler handler) = 0;
    /// A context of the same kind for trying things out: nothing done to it reaches the music.
    virtual std::unique_ptr<IContext> createNewContext() const = 0;

    // Tracks and voices. Creating one does not select it.
    virtual int createTrack() = 0;
    virtual int createVoice() = 0;
    /// Selects the track, and no voice.
    virtual void setTrack(int trackId) = 0;
    virtual void setTarget(int trackId, int voiceId) = 0;
    /// Selects the one track and voice that all chord tracks share.
    virtual void setChordTrackTarget() = 0;
    virtual int getTrackId() const = 0;
    virtual int getVoiceId() const = 0;
    virtual VoiceMetaData& getCurrentVoiceMetaData() const = 0;

    // Time.
    /// 0 when no voice is current.
    virtual com::Ticks getCurrentPosition() const = 0;
    virtual TimeInfo getTimeInfo() const = 0;
    virtual void seek(com::Ticks distance) = 0;
    /// Closes the bar. One of the wrong length is warned about, and the voice moves to where it should have ended.
    virtual void newBar() = 0;
    virtual void setSignature(int numerator, int denominator) = 0;
    /// Inside a voice this changes that voice alone; elsewhere it sets the master tempo and writes a tempo event.
    virtual void setTempo(double bpm) = 0;
    virtual void setMasterTempo(double bpm) = 0;
    virtual double getMasterTempo() const = 0;

    // Sound.
    /// Null when no instrument has the name.
    virtual AInstrumentDef* getInstrumentDef(const std::string& name) const = 0;
    virtual AInstrumentDef& getCurrentInstrumentDef() const = 0;
    virtual void setInstrument(const std::string& name) = 0;
    /// Makes it the current track's instrument, and sends nothing.
    virtual void setTrackInstrument(AInstrumentDef& instrument) = 0;
    /// Both ignore the value 0.
    virtual void setExpression(int value) = 0;
    virtual void setExpressionPlayedOnce(int value) = 0;
    /// Both hold the value to 0..100.
    virtual void setVolume(double volume, com::Ticks relativePosition) = 0;
    virtual void setPan(double pan) = 0;
    /// From 0 to 1: the voice's expression as the instrument plays it.
    virtual double getVelocity() const = 0;
    /// The voice's strategy, else the instrument's, else the one named "default".
    virtual VoicingStrategy& getCurrentVoicingStrategy() = 0;
    /// The performance instruction for the next note, or null. Asking uses up one that is to be played once.
    virtual std::shared_ptr<AModification> getCurrentSpielanweisung() = 0;

    // Events. Only the rest moves the voice.
    /// A tied pitch sounds on until the end of the next untied one of the same id.
    virtual void renderPitch(const documentModel::PitchDef& pitch, com::Ticks duration, double velocity, bool tied) = 0;
    /// Ends every open tie at the voice's position, so that no note is left sounding.
    virtual void stopPendingTiedPitches() = 0;
    /// Where the voice has come to an end, for now or for good: stops its ties, and lets the piece last until there,
    /// though the voice ends in rests.
    virtual void endVoice() = 0;
    virtual void renderRest(com::Ticks duration) = 0;
    virtual void renderPitchBend(double value, com::Ticks position) = 0;
    virtual void addCue(const std::string& text, com::Ticks position) = 0;
};

/// Holds a volume or a pan to 0..100.
inline double clampPercent(double value) {
    return com::holdTo(value, 0, 100);
}

} // namespace compiler
