#include "app/player/SheetPlayerProgram.h"

int SheetPlayerProgram::execute() {
    const int result = SheetCompilerProgram::execute();
    return result == success && hasSheetChanged_ && !player_.wasStopRequested() ? runAgain : result;
}

void SheetPlayerProgram::run() {
    if (options_.isList()) {
        player_.listDevices();
    } else {
        player_.listenForPlayerstop();
        SheetCompilerProgram::run();
    }
}

void SheetPlayerProgram::onSheetChanged() {
    logger_.info(com::logLine("documentModel document changed"));
    const com::Ticks position = player_.stop();
    options_.setResumePosition(com::toQuarters(position));
    hasSheetChanged_ = true;
    logger_.info(com::logLine("resume at tick: ", position));
}
