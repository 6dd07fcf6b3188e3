/*
 * Checks the MIDI model and the files made from it, mostly by having midicsv decode a written file
 * instead of comparing bytes. modelOf builds a model with one track, a test may then add tracks,
 * extend or crop it, and csvLines seals, writes and lists it; listing and endsOfTracks reduce that
 * text to what a test compares. Sealing works only once, so all changes must come before it.
 * Positions are ticks, 5000 to the quarter, and may have fractions until they are written.
 */
#include "com/midi/Midi.h"

#include "com/midi/FileFormat.h"
#include "support/Errors.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <boost/algorithm/string/join.hpp>

#include <fstream>
#include <optional>

namespace com::midi {
namespace {

using test::errorOf;
using testing::ElementsAre;

// For events whose maker takes no position, such as makePan; the event is a copy, so the caller's
// own stays as it was.
Event at(Ticks position, Event event) {
    event.absPosition = position;
    return event;
}

Event on(Ticks position, Byte key = 60) {
    return Event::makeNoteOn(0, position, key, 100);
}

Event off(Ticks position, Byte key = 60) {
    return Event::makeNoteOff(0, position, key);
}

std::unique_ptr<Midi> modelOf(const std::vector<Event>& events) {
    auto midi = std::make_unique<Midi>(ticksPerQuarter);
    midi->addTrack(Midi::createTrack());
    for (const Event& event : events) {
        midi->getTracks()[0]->events.add(event);
    }
    return midi;
}

/// Seals the model and has midicsv list its file.
std::vector<std::string> csvLines(Midi& midi) {
    midi.seal({});
    const test::Folder folder;
    std::ofstream file(folder / "a.mid", std::ios::binary);
    midi.write(file);
    std::istringstream text(test::midicsv(folder / "a.mid"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// The events of its one track, without the track number.
std::vector<std::string> listing(Midi& midi) {
    std::vector<std::string> events;
    for (const std::string& line : csvLines(midi)) {
        // Turns "1, 128, Note_off_c, 0, 60, 0" into "128, Note_off_c, 0, 60, 0". The header line
        // has track 0 and falls out, as do Start_track and End_track.
        if (line.starts_with("1, ") && !line.ends_with("_track")) {
            events.push_back(line.substr(3));
        }
    }
    return events;
}

/// "1, 250 2, 250": each track and the tick at which it ends.
std::string endsOfTracks(Midi& midi) {
    std::vector<std::string> ends;
    for (const std::string& line : csvLines(midi)) {
        if (line.ends_with(", End_track")) {
            ends.push_back(line.substr(0, line.size() - std::string_view(", End_track").size()));
        }
    }
    return boost::join(ends, " ");
}

TEST(MidiFile, HasExactlyTheseBytes) {
    const auto midi = modelOf({on(0), off(5000)});
    midi->seal({});
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal, which would otherwise end at its first zero
    // byte. 0x1388 is 5000 ticks a quarter, the track holds 0x0D = 13 bytes, and A7 08 is the wait
    // before the note ends: 0x27 * 128 + 8 = 5000.
    EXPECT_EQ(midi->toBytes(), "MThd\0\0\0\6\0\1\0\1\x13\x88"
                               "MTrk\0\0\0\x0D\0\x90\x3C\x64\xA7\x08\x80\x3C\0\0\xFF\x2F\0"s);

    const auto rested = modelOf({on(0), off(5000)});
    // Only the wait before the end of the track grows, from 0 to 20000 - 5000 = 15000 ticks. That
    // is F5 18, or 0x75 * 128 + 0x18, a byte more than before, hence 0x0E.
    rested->extendTo(20000);
    rested->seal({});
    EXPECT_EQ(rested->toBytes(), "MThd\0\0\0\6\0\1\0\1\x13\x88"
                                 "MTrk\0\0\0\x0E\0\x90\x3C\x64\xA7\x08\x80\x3C\0\xF5\x18\xFF\x2F\0"s);
    EXPECT_EQ(rested->byteSize(), rested->toBytes().size());
}

TEST(MidiFile, HoldsEveryKindOfEventInPlayingOrder) {
    // All but the last event share tick 0 and are given out of order. The file puts tempo,
    // signature and texts first, then controllers, program and bend, and note offs before note
    // ons, so that settings hold when a note starts. Values are converted on the way: 120 beats a
    // minute are 500000 microseconds, channel 17 becomes 17 - 16 = 1, volume 200 stops at 127, and
    // 127.6 rounds to tick 128.
    const auto midi = modelOf({on(0), off(0, 59), Event::makePitchBend(0, 0, 0.5), Event::makeProgramChange(17, 5),
                               Event::makeVolume(0, 200), Event::makePan(0, 3), Event::makeTempo(120),
                               Event::makeTimeSignature(6, 8), Event::makeTrackName("oboe"),
                               Event::makeCue(std::string(200, 'x')), Event::makeCustomMeta({1, "A"}), off(127.6)});
    EXPECT_THAT(listing(*midi),
                ElementsAre("0, Tempo, 500000", "0, Time_signature, 6, 3, 24, 8", "0, Title_t, \"oboe\"",
                            "0, Cue_point_t, \"" + std::string(200, 'x') + "\"", "0, Sequencer_specific, 2, 1, 65",
                            "0, Control_c, 0, 11, 127", "0, Control_c, 0, 10, 3", "0, Program_c, 1, 5",
                            "0, Pitch_bend_c, 0, 8191", "0, Note_off_c, 0, 59, 0", "0, Note_on_c, 0, 60, 100",
                            "128, Note_off_c, 0, 60, 0"));
}

TEST(MidiFile, HoldsValuesToWhatItCanSay) {
    // Half a beat a minute would be 120000000 microseconds, more than the three bytes of a tempo
    // event hold, and 1e12 would round to 0, so the nearest value that fits is written. The
    // position -7 comes out as tick 0, and a bend that is not a number as the middle.
    const auto midi = modelOf({Event::makeTempo(0.5), Event::makeTempo(1e12), Event::makePitchBend(0, -7, 2),
                               Event::makePitchBend(0, 0, -1), Event::makePitchBend(0, 0, NAN)});
    EXPECT_THAT(listing(*midi), ElementsAre("0, Tempo, 16777215", "0, Tempo, 1", "0, Pitch_bend_c, 0, 16383",
                                            "0, Pitch_bend_c, 0, 0", "0, Pitch_bend_c, 0, 8191"));
}

TEST(MidiFile, RefusesWhatWouldCorruptIt) {
    // maxDeltaTime is 268435455, the most that a quantity of four bytes holds; one more, divided
    // by 5000, gives the 53687.0912 quarters of the message. Adding and sealing both run inside
    // the lambda below, so a row holds whichever of them refuses.
    const std::pair<Event, std::string> cases[] = {
        {on(NAN), "the position of an event is not a finite number"},
        {on(INFINITY), "the position of an event is not a finite number"},
        {on(maxDeltaTime + 1), "invalid tick length: the time from the event before this one, 53687.0912 quarters, is "
                               "more than the 53687 that a file can hold between two events"},
        {on(1e200), "invalid tick length: the time from the event before this one, 2e+196 quarters, is more than the "
                    "53687 that a file can hold between two events"},
        {on(0, 128), "a midi data byte is above 127"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(errorOf([&] { modelOf({row.first})->seal({}); }), row.second);
    }
    const auto moved = modelOf({on(0)}); // As the conductor moves notes, after they were added.
    // Assigning the field runs none of the checks made on adding, so seal has to look again.
    moved->getTracks()[0]->events[0].absPosition = maxDeltaTime + 1;
    EXPECT_EQ(errorOf([&] { moved->seal({}); }),
              "invalid tick length: the time to the event at 53687.0912 quarters from the one before it, 53687.0912 "
              "quarters, is more than the 53687 that a file can hold between two events");
    // The limit holds for the gap between neighbours and not for the position: two gaps of exactly
    // maxDeltaTime pass.
    EXPECT_EQ(errorOf([] { modelOf({on(maxDeltaTime), on(2 * maxDeltaTime)})->seal({}); }), "(no error)");

    Midi crowded(ticksPerQuarter);
    // The file header counts tracks in 16 bits, so the 65536th is refused as soon as it is added.
    for (int track = 0; track < 65535; ++track) {
        crowded.addTrack(Midi::createTrack());
    }
    EXPECT_EQ(errorOf([&] { crowded.addTrack(Midi::createTrack()); }), "a midi file holds at most 65535 tracks");
}

TEST(MidiFile, WritesQuantitiesOfOneToFourBytes) {
    const std::pair<std::uint32_t, std::vector<Byte>> cases[] = {
        {0x7F, {0x7F}}, {0x80, {0x81, 0}}, {0x4000, {0x81, 0x80, 0}}, {0xFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}};
    for (const auto& [value, expected] : cases) {
        // writeVlq gets a buffer of exactly the size that vlqByteSize computes. Each byte carries
        // seven bits, and all but the last have the top bit set, so 0x80 becomes 81 00.
        std::vector<Byte> bytes(vlqByteSize(value));
        writeVlq(value, bytes);
        EXPECT_EQ(bytes, expected);
    }
}

TEST(MidiModel, EndsEveryTrackAtTheEndOfThePiece) {
    const struct {
        std::string what;
        Ticks voicesEnd;
        std::optional<std::pair<Ticks, Ticks>> range;
        Ticks duration;
        std::string ends;
    } cases[] = {
        {"at the last event", 0, {}, 250, "1, 250 2, 250"},
        {"or where the voices end", 1000.4, {}, 1000.4, "1, 1000 2, 1000"},
        {"a range cuts it", 1000, {{100, 500}}, 400, "1, 400 2, 400"},
        {"but a setting that it keeps after its end is later", 1000, {{0, 150}}, 250, "1, 250 2, 250"},
        {"a range past the end leaves nothing", 1000, {{2000, 3000}}, 0, "1, 0 2, 0"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const auto midi = modelOf({on(0), off(200)});
        midi->addTrack(Midi::createTrack());
        midi->getTracks()[1]->events.add(at(250, Event::makePan(0, 1)));
        // Must precede the crop, which cuts the length that the voices gave: of 1000 ticks the
        // range 100 to 500 leaves 400. In the row with 0 to 150 the setting at 250 survives the
        // cut and moves the end out to 250.
        midi->extendTo(row.voicesEnd);
        if (row.range) {
            midi->crop(row.range->first, row.range->second);
        }
        EXPECT_EQ(endsOfTracks(*midi), row.ends);
        EXPECT_EQ(midi->duration(), row.duration);
    }

    // A track that a file cannot hold so far ends as late as it can.
    const auto midi = modelOf({on(0), off(200)});
    midi->addTrack(Midi::createTrack());
    for (const Event& event :
         {at(250, Event::makePan(0, 1)), on(maxDeltaTime + 100, 62), off(maxDeltaTime + 300, 62)}) {
        midi->getTracks()[1]->events.add(event);
    }
    // The first track's last event is at 200, so its end can come no later than 200 + 268435455 =
    // 268435655, which is 100 ticks before that of the second.
    EXPECT_EQ(endsOfTracks(*midi), "1, 268435655 2, 268435755");

    EXPECT_EQ(errorOf([] { modelOf({})->extendTo(NAN); }), "the end of a voice is not a finite number");
    EXPECT_EQ(modelOf({})->duration(), 0);
}

TEST(MidiModel, IsWrittenOnlyWhenSealedAndChangedOnlyBefore) {
    const auto midi = modelOf({on(0), off(10)});
    EXPECT_EQ(errorOf([&] { midi->byteSize(); }), "seal midi file before obtaining byte size");
    // An empty buffer still gets the message about sealing, so that check comes before the one of
    // the size.
    EXPECT_EQ(errorOf([&] { midi->write(std::span<Byte>()); }), "seal midi file before writing");
    midi->seal({});
    EXPECT_EQ(midi->duration(), 10);
    EXPECT_EQ(errorOf([&] { midi->seal({}); }), "midi file is sealed");
    EXPECT_EQ(errorOf([&] { midi->extendTo(20); }), "midi file is sealed");
    std::vector<Byte> tooShort(midi->byteSize() - 1);
    EXPECT_EQ(errorOf([&] { midi->write(tooShort); }), "buffer to small");
}

TEST(MidiModel, KeepsSettingsOfOneTickInTheOrderGiven) {
    std::vector<Event> events;
    std::vector<std::string> expected;
    // Settings at tick 0 alternate with cues at tick 1, so they have to be sorted, and a hundred
    // pairs are enough to expose a sort that does not keep equals in order.
    for (Byte value = 0; value < 100; ++value) {
        events.insert(events.end(), {at(1, Event::makeCue("")), Event::makeVolume(0, value)});
        expected.push_back("0, Control_c, 0, 11, " + std::to_string(value));
    }
    expected.insert(expected.end(), 100, "1, Cue_point_t, \"\"");
    EXPECT_EQ(listing(*modelOf(events)), expected);
}

TEST(MidiModel, IgnoresRoundingErrorButNotTheShortestNote) {
    // The first note ends a hair after the second begins, yet both fall on tick 312 and the off is
    // written first. endOfNote(312.5, 0) lands on 313, so the second note still lasts a tick.
    const auto midi = modelOf({on(0), off(312.5 + 1e-9), on(312.5 - 1e-9), off(endOfNote(312.5, 0))});
    EXPECT_THAT(listing(*midi), ElementsAre("0, Note_on_c, 0, 60, 100", "312, Note_off_c, 0, 60, 0",
                                            "312, Note_on_c, 0, 60, 100", "313, Note_off_c, 0, 60, 0"));
}

TEST(MidiModel, LetsNotesOfOneKeyTakeTurnsAtTheTicksOfTheFile) {
    // On key 60, 500.2 and 499.6 meet at tick 500 and give one strike with velocity 120. The
    // silent note at 800 disappears, and the ends at 600 and 700 are passed over because the first
    // note holds the key until 1000. On key 62, the strike at 200 cuts the first note there and
    // sounds until 400, the later of the two ends.
    const auto midi = modelOf({on(0), off(1000), Event::makeNoteOn(0, 500.2, 60, 120), off(700),
                               Event::makeNoteOn(0, 499.6, 60, 50), off(600), Event::makeNoteOn(0, 800, 60, 0),
                               off(900), on(100, 62), off(400, 62), on(200, 62), off(300, 62)});
    EXPECT_THAT(listing(*midi),
                ElementsAre("0, Note_on_c, 0, 60, 100", "100, Note_on_c, 0, 62, 100", "200, Note_off_c, 0, 62, 0",
                            "200, Note_on_c, 0, 62, 100", "400, Note_off_c, 0, 62, 0", "500, Note_off_c, 0, 60, 0",
                            "500, Note_on_c, 0, 60, 120", "1000, Note_off_c, 0, 60, 0"));
}

TEST(MidiModel, EndsEachStrikeInItsOwnTrackWhereTracksShareAKey) {
    const Event toA = Event::makeCustomMeta({CustomMetaData::SetDevice, "a"});
    const Event toB = Event::makeCustomMeta({CustomMetaData::SetDevice, "b"});
    const DeviceConfigs onePort = {{"a", makeMidiDeviceConfig("a", "0", 0)}, {"b", makeMidiDeviceConfig("b", "0", 0)}};
    const DeviceConfigs twoPorts = {{"a", makeMidiDeviceConfig("a", "0", 0)}, {"b", makeMidiDeviceConfig("b", "1", 0)}};
    // The notes read "track, tick, on or off", with tracks counted from 1. Nothing in a file
    // orders events of one tick across tracks, so a strike ends one tick before another track
    // takes the key. In the first row track 1 strikes at 0 and track 2 at 5000: the first strike
    // ends at 4999, and the second sounds until 20000, as long as either track holds the key.
    const struct {
        const char* what;
        std::vector<std::vector<Event>> tracks;
        DeviceConfigs devices;
        std::vector<std::string> notes;
    } cases[] = {
        {"a strike gives way a tick before one of another track, which lasts as long as the key is held",
         {{on(0), off(20000)}, {on(5000), off(10000)}},
         {},
         {"1, 0, on", "1, 4999, off", "2, 5000, on", "2, 20000, off"}},
        {"also where the key has just ended",
         {{on(0), off(100)}, {on(100), off(200)}},
         {},
         {"1, 0, on", "1, 99, off", "2, 100, on", "2, 200, off"}},
        {"a strike that would last no time is left out",
         {{on(0), off(10)}, {on(1), off(5)}},
         {},
         {"2, 1, on", "2, 10, off"}},
        {"the first track to strike at a tick strikes",
         {{on(10), off(20)}, {on(0), off(10), on(10), off(30)}},
         {},
         {"1, 10, on", "1, 30, off", "2, 0, on", "2, 9, off"}},
        {"a silent note is left out whole where the key sounds",
         {{on(0), off(100)}, {Event::makeNoteOn(0, 50, 60, 0), off(80)}},
         {},
         {"1, 0, on", "1, 100, off"}},
        {"and comes a tick early where another track strikes at its end",
         {{Event::makeNoteOn(0, 0, 60, 0), off(100)}, {on(100), off(200)}},
         {},
         {"1, 0, on", "1, 99, off", "2, 100, on", "2, 200, off"}},
        {"devices on one port share the key",
         {{toA, on(0), off(100)}, {toB, on(50), off(150)}},
         onePort,
         {"1, 0, on", "1, 49, off", "2, 50, on", "2, 150, off"}},
        {"those on two ports do not",
         {{toA, on(0), off(100)}, {toB, on(50), off(150)}},
         twoPorts,
         {"1, 0, on", "1, 100, off", "2, 50, on", "2, 150, off"}},
    };
    for (const auto& row : cases) {
        Midi midi(ticksPerQuarter);
        for (const auto& events : row.tracks) {
            midi.addTrack(Midi::createTrack());
            for (const Event& event : events) {
                midi.getTracks().back()->events.add(event);
            }
        }
        midi.seal(row.devices);
        std::vector<std::string> notes;
        for (std::size_t track = 0; track < midi.trackList().size(); ++track) {
            for (const Event& event : midi.trackList()[track]->events) {
                if (event.isNote()) {
                    notes.push_back(std::to_string(track + 1) + ", " + std::to_string(std::lround(tickOf(event))) +
                                    (event.eventType == EventType::NoteOn ? ", on" : ", off"));
                }
            }
        }
        EXPECT_EQ(notes, row.notes) << row.what;
    }
}

TEST(MidiModel, CropsNotesKeepsSettingsAndLeavesNothingStuck) {
    // Key 1 ends within rounding of 100 and is dropped, while key 2 begins within rounding of it
    // and is kept. Key 3 is cut at 200, where key 4 in effect begins and so is dropped. Key 5
    // began before the range and goes together with its off.
    const auto midi = modelOf({at(50, Event::makePan(0, 1)), on(99, 1), off(100 - 1e-3, 1), on(100 - 1e-9, 2),
                               off(150, 2), on(190, 3), off(300, 3), on(200 - 1e-9, 4), off(210, 4),
                               at(250, Event::makePan(0, 2)), on(80, 5), off(120, 5)});
    // Positions then count from the start of the range: the pan at 50 moves up to tick 0 so that
    // it still applies, and the one at 250 becomes 150, although the range ends at 100.
    midi->crop(100, 200);
    EXPECT_THAT(listing(*midi),
                ElementsAre("0, Control_c, 0, 10, 1", "0, Note_on_c, 0, 2, 100", "50, Note_off_c, 0, 2, 0",
                            "90, Note_on_c, 0, 3, 100", "100, Note_off_c, 0, 3, 0", "150, Control_c, 0, 10, 2"));
}

} // namespace
} // namespace com::midi
