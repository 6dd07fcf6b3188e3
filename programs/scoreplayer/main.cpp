/*
 * Plays a sheet and goes on with newer versions of it. Each version is a RunStep with its own
 * wiring, player and program, while ProcessState holds what they share. The running program calls
 * compileNext to prepare a successor in ProcessState::next, and when it returns runAgain, main
 * puts that step in its place.
 */
#include "app/Wiring.h"
#include "app/player/Funkfeuer.h"
#include "app/player/PlayerTimePrinter.h"
#include "app/player/SheetPlayerProgram.h"

#include <iostream>

namespace {

struct RunStep;

/// What lasts from one run step to the next.
struct ProcessState {
    app::PlayerEquipment equipment;
    PlayerProgramOptions options;
    std::unique_ptr<funk::UdpSender> udpSender;
    app::SheetWatcher::LastWriteTimes lastWriteTimes;
    // Declared last and so destroyed first, since a step uses the members above.
    std::unique_ptr<RunStep> next; ///< Compiled while the one before still plays.
};

/// One version of the sheet, from its compilation to the end of its playback.
struct RunStep {
    explicit RunStep(ProcessState& process)
        : wiring(process.options, process.options.isFunkfeuer()),
          player(process.options, wiring.getMidi(), wiring.getLogger(), process.equipment),
          jsonWriter(process.options.isValidateMode() ? wiring.createJsonWriter() : nullptr),
          program(wiring.collaboratorsWith(jsonWriter ? *jsonWriter : player), process.options, player,
                  [&process] { return compileNext(process); }) {
        const PlayerProgramOptions& options = process.options;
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
    }

    // Clearing the slot first matters: make_unique would otherwise build the new step while the
    // failed one still exists.
    static bool compileNext(ProcessState& process) {
        process.next.reset(); // A version that has failed before this one.
        process.next = std::make_unique<RunStep>(process);
        return process.next->program.compileAhead();
    }

    // Members are built in this order, and each one takes references to those before it, so they
    // must not be rearranged.
    app::Wiring wiring;
    app::MidiPlayer player;
    std::unique_ptr<app::IDocumentWriter> jsonWriter;
    SheetPlayerProgram program;
};

} // namespace

int main(int argc, char** argv) {
    try {
        ProcessState process;
        process.options.parse(argc, argv);
        if (process.options.isFunkfeuer()) {
            // Has to come before the first step, whose constructor dereferences the sender under
            // this same option.
            process.udpSender = std::make_unique<funk::UdpSender>(process.options.getFunkfeuerHost());
        }
        auto step = std::make_unique<RunStep>(process);
        step->program.prepare();
        int result = step->program.execute();
        while (result == SheetPlayerProgram::runAgain) {
            // Destroys the finished step and leaves next empty. runAgain therefore requires that
            // compileNext has left a step there. Later steps are not prepared here, as they have
            // been through compileAhead.
            step = std::move(process.next);
            result = step->program.execute();
        }
        return result;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
