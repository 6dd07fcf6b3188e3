/*
 * Drives the player's client with a clock moved by hand and compares what it sends, and when, with
 * a list. `load` turns lists of events into tracks, seals them and gives the client a Recorder and
 * a ManualTimer; after `play`, each step of `pass` runs the callback that the timer was given. The
 * Recorder stamps events by the same clock, so a log line such as "500 A off 2" is exact. Where no
 * tempo is set, a quarter lasts 500 ms.
 */
#include "app/player/MidiplayerClient.h"

#include <gmock/gmock.h>

namespace app {
namespace {

using namespace com::midi;
using testing::ElementsAre;

/// Time passes only when the test says so.
class ManualTimer : public ITimer {
public:
    Milliseconds now() const override { return now_; }
    void start(std::chrono::milliseconds, std::function<void()> callback) override { callback_ = std::move(callback); }
    void stop() override { callback_ = {}; }

    // Runs the callback before it moves the clock, so the last call comes one step before the end:
    // `pass(30'001, 300)` calls at 0, 300 and so on up to 30000. The extra millisecond is what
    // brings in that last call.
    void pass(int milliseconds, int step = 1) {
        for (int passed = 0; passed < milliseconds; passed += step) {
            if (callback_) {
                callback_();
            }
            now_ += Milliseconds(step);
        }
    }

private:
    Milliseconds now_{};
    std::function<void()> callback_;
};

/// Notes down "when output what" for every event. Key 13 makes it fail.
struct Recorder : AMidiBackend {
    explicit Recorder(const ITimer& clock) : timer(clock) {}

    std::vector<Output> getOutputs() const override { return {{.id = "A"}, {.id = "B"}}; }
    void send(const Event& event, const Output& output, Milliseconds) override {
        if (event.parameter1 == 13) {
            throw std::runtime_error("unlucky");
        }
        const std::string key = std::to_string(event.parameter1);
        // Whatever is neither a note-off nor a note reads "volume", whichever setting it is.
        const std::string what = event.eventType == EventType::NoteOff ? "off " + key
                                 : event.isNote()                      ? "note " + key
                                                                       : "volume";
        log.push_back(std::to_string(std::lround(timer.now().count())) + " " + output.id + " " + what);
    }
    void panic() override { log.emplace_back("panic"); }
    void tearDown() override {}

    const ITimer& timer;
    std::vector<std::string> log;
};

Event at(double quarter, Event event) {
    event.absPosition = com::toTicks(quarter);
    return event;
}

Event note(double quarter, Byte key) {
    return at(quarter, Event::makeNoteOn(0, 0, key, 100));
}

Event off(double quarter, Byte key) {
    return at(quarter, Event::makeNoteOff(0, 0, key));
}

Event volume(double quarter) {
    return at(quarter, Event::makeVolume(0, 1));
}

Event device(const std::string& name) {
    return Event::makeCustomMeta({CustomMetaData::SetDevice, name});
}

class Client : public testing::Test {
protected:
    MidiplayerClient& load(const std::vector<std::vector<Event>>& tracks, double endQuarter = 100) {
        for (const auto& events : tracks) {
            midi.addTrack(Midi::createTrack());
            for (const Event& event : events) {
                midi.getTracks().back()->events.add(event);
            }
        }
        midi.seal(devices);
        loaded.emplace(midi, com::toTicks(endQuarter), backend, timer);
        loaded->setupDeviceOutputs(devices);
        return *loaded;
    }

    // The last argument is the offset in milliseconds. Three of the devices share output A, two of
    // them without an offset.
    const com::DeviceConfigs devices = {{"prompt", com::makeMidiDeviceConfig("prompt", "A", 0)},
                                        {"also", com::makeMidiDeviceConfig("also", "A", 0)},
                                        {"late", com::makeMidiDeviceConfig("late", "B", 200)},
                                        {"early", com::makeMidiDeviceConfig("early", "A", -300)}};

    // The order of the members matters: the client works on the three above it, and so it is
    // destroyed first.
    Midi midi{com::ticksPerQuarter};
    ManualTimer timer;
    Recorder backend{timer};
    std::optional<MidiplayerClient> loaded;
};

// At 60 the first quarter lasts 1000 ms, at 240 the second lasts 250, which puts key 3 at 1250.
// Key 7 comes at 1000 - 300 = 700; key 6 would come at -300 and is sent at 0. An unknown device
// leaves the track on the one before, and key 5, on a track without a device, is not sent.
TEST_F(Client, FollowsTheTempoAndEachDevicesOffset) {
    load({{device("prompt"), note(0, 1), note(1, 2), note(2, 3)},
          {device("late"), device("unknown"), note(0, 4)},
          {note(0, 5)},
          {Event::makeTempo(60), at(1, Event::makeTempo(240))},
          {device("early"), note(0, 6), note(1, 7)}})
        .play(0);
    timer.pass(2000);
    EXPECT_THAT(backend.log, ElementsAre("0 A note 6", "0 A note 1", "200 B note 4", "700 A note 7", "1000 A note 2",
                                         "1250 A note 3"))
        << "an early device cannot begin before the start";
}

TEST_F(Client, ResumesWithTheSettingsButNotTheNotesBefore) {
    load({{Event::makeTempo(60), device("prompt"), note(0, 1), volume(0), volume(1), note(2, 2), off(2.5, 1),
           off(2.5, 2), note(3, 3)}})
        .play(com::toTicks(2));
    // `play` itself sends the setting, before the timer has called once; two settings of the same
    // kind come down to one.
    EXPECT_THAT(backend.log, ElementsAre("0 A volume"));
    timer.pass(2000);
    EXPECT_THAT(backend.log, ElementsAre("0 A volume", "0 A note 2", "500 A off 2", "1000 A note 3"))
        << "nor the end of a note before";
}

TEST_F(Client, ResumesOnAClockThatHasGoneOn) {
    // The pass before has played the notes at 2; the takeover has taken 300 ms, in which the note at 2.25 fell due.
    timer.pass(1000);
    // Position 2 belongs to the time 700, so key 3 is due at 1700. Key 5 was due at 900 and key 2
    // at 950: both go out at once, in that order. Key 1, due at 700, counts as played.
    load({{Event::makeTempo(60), device("prompt"), volume(1), note(2, 1), note(2.25, 2), note(3, 3), note(4, 4)},
          {device("late"), note(2, 5)}})
        .play(com::toTicks(2), Milliseconds(700));
    timer.pass(2000);
    EXPECT_THAT(backend.log,
                ElementsAre("1000 A volume", "1000 B note 5", "1000 A note 2", "1700 A note 3", "2700 A note 4"))
        << "a delayed device's notes at the start have not been played yet";
}

TEST_F(Client, ResumesWithAnEndForEveryNoteThatItStrikes) {
    // The second track strikes the key while the first holds it, and the first track's note-off ends both.
    load({{device("prompt"), note(0, 1), off(4, 1)}, {device("prompt"), note(1, 1), off(2, 1)}})
        .play(com::toTicks(0.5));
    timer.pass(3000);
    // The clock starts at quarter 0.5, so the strike at 1 comes at 250. The note-off at 2 would
    // come at 750 but is left out, and the one at 4 comes at 1750.
    EXPECT_THAT(backend.log, ElementsAre("250 A note 1", "1750 A off 1"));
}

TEST_F(Client, HearsTheDevicesOfOneOutputAsOneStream) {
    // The first track strikes the key again while the second holds it; the first track goes over to another device
    // of the output while its note sounds.
    load({{device("prompt"), note(0, 1), off(2, 1), note(2, 1), at(3, device("also")), off(4, 1)},
          {device("also"), note(1, 1), off(3, 1)}})
        .play(0);
    timer.pass(2500);
    // At 500 and at 1000 a strike meets a key that is held, and a note-off goes out before it. The
    // second track's own note-off at 1500 is dropped, since the first track holds the key until
    // 2000.
    EXPECT_THAT(backend.log, ElementsAre("0 A note 1", "500 A off 1", "500 A note 1", "1000 A off 1", "1000 A note 1",
                                         "2000 A off 1"));
}

TEST_F(Client, LateTicksDelayEventsButNeverTheClock) {
    auto& client = load({{device("prompt"), note(1, 1), note(60, 2)}});
    client.play(0);
    timer.pass(30'001, 300);
    EXPECT_THAT(backend.log, ElementsAre("600 A note 1", "30000 A note 2"));
    EXPECT_DOUBLE_EQ(client.getPosition(), com::toTicks(60));
}

TEST_F(Client, LateTicksSendTheEventsOfAllTracksInTheirOrder) {
    // The second track ends the key just before the first strikes it again.
    load({{device("prompt"), note(1.01, 1), off(2, 1)}, {device("prompt"), note(0, 1), off(1, 1)}}).play(0);
    // Both events fall due between the calls at 300 and 600, the note-off at 500 and the strike at
    // 505. Sending them track by track would end the new note at once.
    timer.pass(1500, 300);
    EXPECT_THAT(backend.log, ElementsAre("0 A note 1", "600 A off 1", "600 A note 1", "1200 A off 1"));
}

TEST_F(Client, EndsWhenTheLatestDeviceHasAndComesRoundOnTheBeat) {
    // A round ends at 700 ms, once the late device has played. The first turn comes 3 ms late; the second comes when
    // three rounds have gone by, and the next round begins on their beat, at 3500.
    auto& client = load({{device("prompt"), volume(0), note(0, 2), off(0.5, 2)}, {device("late"), note(1, 1)}}, 1);
    client.play(0);
    EXPECT_DOUBLE_EQ(client.getRemainingTime().count(), 700);
    for (const int turn : {703, 3600}) {
        // The second turn, at 3600, finds the round that began at 700 over since 1400: 2200 ms, or
        // three rounds of 700 and 100 more. Counting from 3500 puts the note-off at 3750 and the
        // late note at 4200.
        timer.pass(turn - static_cast<int>(timer.now().count()));
        client.stop();
        client.comeRound(client.getRemainingTime());
    }
    timer.pass(1000);
    EXPECT_THAT(backend.log, ElementsAre("0 A volume", "0 A note 2", "250 A off 2", "700 B note 1", "703 A volume",
                                         "703 A note 2", "950 A off 2", "1400 B note 1", "3600 A volume",
                                         "3600 A note 2", "3750 A off 2", "4200 B note 1"));
}

TEST_F(Client, SendsNothingAfterAPanic) {
    auto& client = load({{device("prompt"), note(0, 1), note(1, 2)}});
    client.play(0);
    timer.pass(100);
    client.panic();
    timer.pass(1000);
    EXPECT_THAT(backend.log, ElementsAre("0 A note 1", "panic"));
}

TEST_F(Client, PlaysOnAfterAFailedTick) {
    load({{device("prompt"), note(0, 13), note(1, 2)}}).play(0);
    testing::internal::CaptureStderr();
    timer.pass(1000);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] unexpected error while playing\n");
    EXPECT_THAT(backend.log, ElementsAre("500 A note 2"));
}

} // namespace
} // namespace app
