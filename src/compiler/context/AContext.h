#pragma once

#include "compiler/context/IContext.h"

#include <unordered_map>

namespace compiler {

/// The part of a context that no output format bears on: the selection, each voice's time, dynamics and ties.
class AContext : public IContext {
public:
    AContext(IDefinitionsServer& definitionsServer, ICompilerVisitor& compilerVisitor)
        : definitionsServer_(definitionsServer), compilerVisitor_(compilerVisitor) {}

    IDefinitionsServer& getDefinitionsServer() const final { return definitionsServer_; }
    ICompilerVisitor& getCompilerVisitor() const final { return compilerVisitor_; }
    void setWarningHandler(WarningHandler handler) final { warningHandler_ = std::move(handler); }

    int createVoice() final;
    void setTrack(int trackId) final { setTarget(trackId, noId); }
    void setTarget(int trackId, int voiceId) final;
    void setChordTrackTarget() final;
    int getTrackId() const final { return trackId_; }
    int getVoiceId() const final { return voiceId_; }
    VoiceMetaData& getCurrentVoiceMetaData() const final;

    com::Ticks getCurrentPosition() const final { return voice_ ? voice_->position : 0; }
    TimeInfo getTimeInfo() const final;
    void seek(com::Ticks distance) final;
    void newBar() final;
    void setSignature(int numerator, int denominator) override;
    void setTempo(double bpm) override;
    void setMasterTempo(double bpm) final { masterTempo_ = bpm; }
    double getMasterTempo() const final { return masterTempo_; }

    void setExpression(int value) final;
    void setExpressionPlayedOnce(int value) final;
    double getVelocity() const final;
    VoicingStrategy& getCurrentVoicingStrategy() final;
    std::shared_ptr<AModification> getCurrentSpielanweisung() final;

    void renderPitch(const documentModel::PitchDef& pitch, com::Ticks duration, double velocity, bool tied) final;
    void stopPendingTiedPitches() final;
    void renderRest(com::Ticks duration) final { seek(duration); }

protected:
    // The two halves of every note.
    virtual SoundingNote startTiedPitch(const documentModel::PitchDef& pitch, com::Ticks position, double velocity) = 0;
    virtual void stopTiedPitch(const SoundingNote& note, com::Ticks position) = 0;

    /// From ticks of the current voice to ticks of the master tempo.
    com::Ticks toOutputPosition(com::Ticks position) const {
        return voice_ ? position * voice_->tempoFactor : position;
    }
    /// Through the handler that the renderer has set, to the event being rendered.
    void warn(const std::string& text) const;

private:
    void addPitch(const documentModel::PitchDef& pitch, com::Ticks position, double velocity, com::Ticks duration);
    void renderPitchAmongTies(const documentModel::PitchDef& pitch, com::Ticks duration, double velocity, bool tied);

    IDefinitionsServer& definitionsServer_;
    ICompilerVisitor& compilerVisitor_;
    WarningHandler warningHandler_;
    double masterTempo_ = com::defaultBpm;
    std::shared_ptr<VoicingStrategy> defaultVoicingStrategy_;

    std::unordered_map<int, VoiceMetaData> voices_;
    int nextVoiceId_ = 0;            ///< Counts afresh with each context, so that a long session cannot run out of ids.
    VoiceMetaData* voice_ = nullptr; ///< That of voiceId_.
    int trackId_ = noId;
    int voiceId_ = noId;
    int chordTrackId_ = noId;
    int chordVoiceId_ = noId;
};

} // namespace compiler
