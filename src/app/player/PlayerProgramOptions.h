#pragma once

#include "app/ProgramOptions.h"
#include "app/player/ITimer.h"

#include <optional>

/// Where a playback has got to, and when it was there: the music's clock goes on from that moment, as it does through
/// a recompilation. Without a time it stands still there, as at the end of the piece.
struct PlaybackPoint {
    double quarters = 0; ///< After the begin.
    std::optional<app::Milliseconds> time;
};

class IPlayerProgramOptions : public virtual ICompilerProgramOptions {
public:
    virtual bool isList() const = 0;
    virtual bool isLoop() const = 0;
    virtual bool isWatch() const = 0;
    virtual bool isNoTime() const = 0;
    virtual bool isWin32SigintWorkaround() const = 0;
    virtual bool isFunkfeuer() const = 0;
    virtual std::string getFunkfeuerHost() const = 0;

    /// Where the next playback starts. It is how a position outlives a recompilation.
    virtual void setResumePoint(const PlaybackPoint& point) = 0;
    virtual PlaybackPoint getResumePoint() const = 0;
};

class PlayerProgramOptions : public CompilerProgramOptions, public IPlayerProgramOptions {
public:
    PlayerProgramOptions();

    bool isValidateMode() const override { return has("info"); }
    bool isList() const override { return has("list"); }
    bool isLoop() const override { return has("loop"); }
    bool isWatch() const override { return has("watch"); }
    bool isNoTime() const override { return has("notime"); }
    bool isWin32SigintWorkaround() const override { return has("win32-sigint-workaround"); }
    bool isFunkfeuer() const override { return has("funkfeuer"); }
    std::string getFunkfeuerHost() const override { return get<std::string>("funkfeuer"); }

    void setResumePoint(const PlaybackPoint& point) override { resumePoint_ = point; }
    PlaybackPoint getResumePoint() const override { return resumePoint_; }

private:
    PlaybackPoint resumePoint_;
};
