#pragma once

#include "app/SheetCompilerProgram.h"
#include "app/player/MidiPlayer.h"
#include "app/player/SheetWatcher.h"

/// One run step of the player: compiles and plays one version of the sheet.
class SheetPlayerProgram : public SheetCompilerProgram, public app::ISheetWatcherHandler {
public:
    /// The result when a watched document has changed. The options then hold the position at which to go on.
    static constexpr int runAgain = 100;

    SheetPlayerProgram(Collaborators collaborators, IPlayerProgramOptions& options, app::MidiPlayer& player)
        : SheetCompilerProgram(collaborators), options_(options), logger_(collaborators.logger), player_(player) {}

    int execute() override;
    void onSheetChanged() override;

private:
    void run() override;

    IPlayerProgramOptions& options_;
    com::ILogger& logger_;
    app::MidiPlayer& player_;
    bool hasSheetChanged_ = false;
};
