// What the two servers answer that no sheet can ask.

#include "com/Ostinova.h"
#include "compiler/DefinitionsServer.h"
#include "compiler/EventInformationServer.h"
#include "compiler/context/MidiContext.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

using namespace documentModel;

// Xm is neither the first name in alphabetical order nor the last one added, so only the order of
// definition finds it.
TEST(DefinitionsServer, TheQuestionMarkIsTheChordDefinedFirst) {
    Document document;
    const DefinitionsServer definitions(document);
    // The server reads the document at each call: it finds nothing here, yet finds the chords
    // added after it was built.
    EXPECT_EQ(definitions.getChordDef("?"), nullptr);
    for (const char* name : {"Xm", "X", "X7"}) {
        document.addChordDef({name});
    }
    EXPECT_EQ(definitions.getChordDef("?")->name, "Xm");
}

TEST(EventInformationServer, FindsARecordFromEitherEndUntilTheNextCompilation) {
    const Document document;
    DefinitionsServer definitions(document);
    EventInformationServer server([] { return true; });
    const auto midi = com::Ostinova::createMidi();
    MidiContext context(midi, definitions, server);
    const Event note{{.sourceId = 1, .sourcePositionBegin = 5}};

    server.beginCompile();
    context.setChordTrackTarget();
    // The visit has to come before the pitch is rendered, because it names the sheet event to
    // which the note-on is then tied.
    server.visitSheetEvent(context, note);
    context.renderPitch({0}, com::n4, 1, false);
    const com::midi::Event noteOn = midi->getTracks()[0]->events[0];
    ASSERT_NE(server.getEventInformation(noteOn), nullptr);
    EXPECT_EQ(server.getSheetEventInformation(note), server.getEventInformation(noteOn));
    // The position is the same but the source is another, so both have to match.
    EXPECT_EQ(server.getSheetEventInformation({.sourceId = 2, .sourcePositionBegin = 5}), nullptr);

    server.beginCompile();
    EXPECT_EQ(server.getEventInformation(noteOn), nullptr);
}

} // namespace
} // namespace compiler
