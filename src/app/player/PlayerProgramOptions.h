#pragma once

#include "app/ProgramOptions.h"

class IPlayerProgramOptions : public virtual ICompilerProgramOptions {
public:
    virtual bool isList() const = 0;
    virtual bool isLoop() const = 0;
    virtual bool isWatch() const = 0;
    virtual bool isNoTime() const = 0;
    virtual bool isWin32SigintWorkaround() const = 0;
    virtual bool isFunkfeuer() const = 0;
    virtual std::string getFunkfeuerHost() const = 0;

    /// Where the next playback starts, in quarters after the begin. It is how a position outlives a recompilation.
    virtual void setResumePosition(double quarters) = 0;
    virtual double getResumePosition() const = 0;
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

    void setResumePosition(double quarters) override { resumePosition_ = quarters; }
    double getResumePosition() const override { return resumePosition_; }

private:
    double resumePosition_ = 0;
};
