#include "app/Wiring.h"
#include "app/player/Funkfeuer.h"
#include "app/player/PlayerTimePrinter.h"
#include "app/player/SheetPlayerProgram.h"

#include <iostream>

namespace {

/// What lasts from one run step to the next.
struct ProcessState {
    app::PlayerEquipment equipment;
    PlayerProgramOptions options;
    std::unique_ptr<funk::UdpSender> udpSender;
    app::SheetWatcher::LastWriteTimes lastWriteTimes;
};

int runPlayer(ProcessState& process) {
    PlayerProgramOptions& options = process.options;
    app::Wiring wiring(options, options.isFunkfeuer());
    app::MidiPlayer player(options, wiring.getMidi(), wiring.getLogger(), process.equipment);
    const auto jsonWriter = options.isValidateMode() ? wiring.createJsonWriter() : nullptr;
    SheetPlayerProgram program(wiring.collaboratorsWith(jsonWriter ? *jsonWriter : player), options, player);

    if (!options.isNoTime()) {
        player.addLoopVisitor(std::make_unique<app::PlayerTimePrinter>());
    }
    if (options.isWatch()) {
        player.addLoopVisitor(
            std::make_unique<app::SheetWatcher>(wiring.getDocument(), process.lastWriteTimes, program));
    }
    if (options.isFunkfeuer()) {
        player.addLoopVisitor(
            std::make_unique<app::Funkfeuer>(wiring.getTimelineVisitor(), wiring.getLogger(), *process.udpSender));
    }
    program.prepare();
    return program.execute();
}

} // namespace

int main(int argc, char** argv) {
    try {
        ProcessState process;
        process.options.parse(argc, argv);
        if (process.options.isFunkfeuer()) {
            process.udpSender = std::make_unique<funk::UdpSender>(process.options.getFunkfeuerHost());
        }
        int result = SheetPlayerProgram::runAgain;
        while (result == SheetPlayerProgram::runAgain) {
            result = runPlayer(process);
        }
        return result;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
