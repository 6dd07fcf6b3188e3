#pragma once

#include "app/SheetCompilerProgram.h"
#include "app/player/MidiPlayer.h"
#include "app/player/SheetWatcher.h"

#include <functional>

/// One run step of the player: compiles and plays one version of the sheet.
class SheetPlayerProgram : public SheetCompilerProgram, public app::ISheetWatcherHandler {
public:
    /// The result when a watched document has changed. The options then hold the position at which to go on.
    static constexpr int runAgain = 100;
    /// Makes the run step of the saved version and has it compile ahead. False when that has failed.
    using NextVersion = std::function<bool()>;

    SheetPlayerProgram(Collaborators collaborators, IPlayerProgramOptions& options, app::MidiPlayer& player,
                       NextVersion nextVersion)
        : SheetCompilerProgram(collaborators), options_(options), logger_(collaborators.logger), player_(player),
          nextVersion_(std::move(nextVersion)) {}

    int execute() override;
    /// Compiles while the version before still plays; execute then plays the result, or reports its failure.
    bool compileAhead();
    bool onSheetChanged(bool evenIfBroken) override;

private:
    void run() override;

    IPlayerProgramOptions& options_;
    com::ILogger& logger_;
    app::MidiPlayer& player_;
    NextVersion nextVersion_;
    bool hasSheetChanged_ = false;
    bool isCompiledAhead_ = false;
    documentModel::DocumentPtr document_;
    std::exception_ptr failure_;
};
