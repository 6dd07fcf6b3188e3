/*
 * Checks how SequencerSchedule shifts the times of events that share a millisecond or fall around
 * a reset. Events go in through add and come out retimed through take, which also empties the
 * schedule. Times already taken still bind later calls, so the steps of the second test depend on
 * their order.
 */
#include "app/player/SequencerSchedule.h"

#include <gmock/gmock.h>

namespace app {
namespace {

using namespace com::midi;

TEST(SequencerSchedule, LeavesNothingToTheOrderWithinOneMillisecond) {
    SequencerSchedule schedule;
    for (const Event& event : {Event::makeVolume(0, 1), Event::makeVolume(0, 2), Event::makeProgramChange(0, 3),
                               Event::makeNoteOn(0, 0, 60, 4), Event::makeNoteOff(0, 0, 60),
                               Event::makeNoteOn(0, 0, 60, 5), Event::makeNoteOn(0, 0, 61, 6)}) {
        schedule.add(event, 500);
    }
    using Sent = std::tuple<int, int, std::int64_t>;
    std::vector<Sent> sent;
    for (const auto& [event, time] : schedule.take()) {
        sent.emplace_back(event.parameter1, event.parameter2, time);
    }
    // Entries keep the order of adding, not of time: note 61 at 500 follows 60 at 501. Of the two
    // volumes only the later one, 2, remains, a millisecond early.
    EXPECT_THAT(sent, testing::ElementsAre(Sent(11, 2, 499), Sent(3, 0, 500), Sent(60, 4, 500), Sent(60, 0, 501),
                                           Sent(60, 5, 501), Sent(61, 6, 500)));
    EXPECT_TRUE(schedule.take().empty());
}

TEST(SequencerSchedule, PutsAResetAfterAllThatCameBeforeAndBeforeAllThatComesAfter) {
    SequencerSchedule schedule;
    const auto timesTaken = [&](const std::vector<std::pair<Event, std::int64_t>>& added) {
        for (const auto& [event, time] : added) {
            schedule.add(event, time);
        }
        std::vector<std::int64_t> times;
        std::ranges::transform(schedule.take(), std::back_inserter(times), &SequencerSchedule::Entry::time);
        return times;
    };
    EXPECT_THAT(timesTaken({{Event::makeNoteOn(0, 0, 60, 4), 500}, {Event::makeNoteOff(0, 0, 60), 500}}),
                testing::ElementsAre(500, 501));
    // The entries are already taken, yet the note-off at 501 pushes the reset from 400 to 502.
    // That in turn moves the program change from 450 to 503, while 600 is late enough to stay.
    EXPECT_EQ(schedule.makeRoomForReset(400), 502) << "a note that ends at once still ends before it";
    EXPECT_THAT(timesTaken({{Event::makeProgramChange(0, 3), 450}, {Event::makeNoteOn(0, 0, 61, 4), 600}}),
                testing::ElementsAre(503, 600));
    EXPECT_EQ(schedule.makeRoomForReset(700), 700);
}

} // namespace
} // namespace app
