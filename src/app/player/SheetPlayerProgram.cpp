#include "app/player/SheetPlayerProgram.h"

int SheetPlayerProgram::execute() {
    const int result = SheetCompilerProgram::execute();
    return result == success && hasSheetChanged_ && !player_.wasStopRequested() ? runAgain : result;
}

bool SheetPlayerProgram::compileAhead() {
    prepare();
    isCompiledAhead_ = true;
    try {
        document_ = compile();
    } catch (...) {
        failure_ = std::current_exception();
    }
    // Without a note to play it may be the settings that an editor writes before the tracks, so it waits for the rest
    // as a version that fails does.
    return failure_ == nullptr && player_.hasSomethingToPlay();
}

void SheetPlayerProgram::run() {
    if (options_.isList()) {
        player_.listDevices();
        return;
    }
    player_.listenForPlayerstop();
    if (!isCompiledAhead_) {
        SheetCompilerProgram::run();
    } else if (failure_) {
        std::rethrow_exception(failure_);
    } else {
        write(*document_);
    }
}

/// A save still being written fails to compile, and so the version before plays on until its rest has come.
bool SheetPlayerProgram::onSheetChanged(bool evenIfBroken) {
    logger_.info(com::logLine("documentModel document changed"));
    if (!player_.compileBeside(nextVersion_) && !evenIfBroken) {
        return false;
    }
    const PlaybackPoint resume = player_.stop();
    options_.setResumePoint(resume);
    hasSheetChanged_ = true;
    logger_.info(com::logLine("resume at tick: ", com::toTicks(resume.quarters)));
    return true;
}
