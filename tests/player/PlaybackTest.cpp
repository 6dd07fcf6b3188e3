// The real programs, seen from outside. These tests check order and content; timing belongs to scripts/bench-playback.

#include "Studio.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

// Controller 123 (7b), all notes off, on each of the 16 channels. Its last message, bf7b, tells
// `received` that the sequence is complete.
const std::string allNotesOff = "b07b00 b17b00 b27b00 b37b00 b47b00 b57b00 b67b00 b77b00 "
                                "b87b00 b97b00 ba7b00 bb7b00 bc7b00 bd7b00 be7b00 bf7b00";

// At 480 a quarter lasts 125 ms; a low tempo such as 4 makes c1 last a minute, long enough to act
// while it sounds. The events stand inside one voice, but may close it and open others, as in "c1}
// {r4 c4 r2". The line break keeps the settings out of the line that an error message quotes.
std::string onPort(const std::string& events, int bpm = 480) {
    return "tempo: " + std::to_string(bpm) + "; device: out midi 0; instrumentDef: i out 0 _pc=5;\n[instrument: i; {" +
           events + "}]";
}

/// On the drum channel, where d is a short, loud stroke, unless the events change to the ocarina's plain tone.
std::string onSynth(const std::string& events, const std::string& soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2") {
    // At 120 a quarter lasts 500 ms, from which the recorded times below follow.
    return "tempo: 120; device: out fluidSynth _useFont=\"" + soundFont + R"(";
              instrumentDef: i out 9 _pc=0; instrumentDef: ocarina out 0 _pc=79; [instrument: i; {\fffff )" +
           events + "}]";
}

/// All that has come once the player has closed the port.
std::string received(const Port& port, long panics = 1) {
    // Each closing sequence counts as one panic. A test with a save or a requested stop in it may
    // have to wait for the second one, or it would read the messages too early.
    port.waitFor("bf7b", panics);
    return boost::join(port.messages(), " ");
}

bool hasStopQueue(const Process& player) {
    return std::filesystem::exists("/dev/shm/sheet_ipc_" + std::to_string(player.id()));
}

/// By the signal, or for 0 by playerstop.
Outcome stop(Process& player, int signal) {
    if (signal != 0) {
        player.signal(signal);
    } else {
        EXPECT_EQ(run({PLAYERSTOP, std::to_string(player.id())}).out, "");
    }
    const Outcome outcome = player.wait();
    // The player must have left no queue behind, whichever way it was stopped.
    EXPECT_FALSE(hasStopQueue(player));
    return outcome;
}

// The message is a regular expression, so callers escape the brackets in it.
void expectFailure(const Outcome& outcome, const std::string& message) {
    EXPECT_EQ(outcome.status, 255);
    EXPECT_THAT(outcome.err, ContainsRegex("\\[error] " + message + "\n"));
}

TEST_F(Studio, PlaysEachTrackOnItsPortInOrder) {
    // The ports get the numbers 0, 1 and 2 in the order in which they are made.
    const Port first("first");
    const Port unused("unused");
    const Port third("third");
    EXPECT_EQ(run({SCOREPLAYER, "--list", "--info"}).out, "0: first:in\n1: unused:in\n2: third:in\n");

    // Of two devices with one name the first counts: "late" plays on port 2, and port 1 stays
    // silent. The track with a1 has no instrument and reaches no port. The g, at 375 ms, is sent
    // 400 ms later, when the other tracks have already ended at 500.
    const Outcome outcome = play("device: late midi 2 offset 400; device: late midi 1; instrumentDef: j late 1 _pc=6;" +
                                 onPort("c4 <d f>2 /volume: 50/ e4") + "[instrument: j; {r2. g4}] [{a1}]")
                                .wait();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // Here \b is the backspace character and not a word boundary: the display goes back over each
    // position before it writes the next.
    EXPECT_THAT(outcome.out, MatchesRegex("\b\\[0\\.[0-9]{3}](\b{8,9}\\[[0-9]+\\.[0-9]{3}])+\b{8,9}"));
    // Volume 50 becomes b00b3f, as half of 127 is 63 (3f), rounded down.
    EXPECT_EQ(received(first),
              "b00b7f b00a3f c005 903c59 803c00 903e59 904159 b00b3f 803e00 804100 904059 804000 " + allNotesOff);
    EXPECT_EQ(received(third), "b10b7f b10a3f c106 914359 814300 " + allNotesOff) << "the delayed tail is played";
    EXPECT_THAT(unused.messages(), ElementsAre());
}

TEST_F(Studio, StrikesAKeyThatSoundsAgainAfterItsNoteOff) {
    struct Case {
        std::string what;
        std::string sheet;
        std::string notes; ///< Once the settings have been sent.
    };
    // The default stroke has velocity 59 in hex, and !fff gives 66. In the first case only 66 is
    // heard at 0, and the second voice strikes again a quarter later. In the last case the two
    // tracks strike at 0, 1 and 2 quarters, and a note-off comes before each new strike.
    const Case cases[] = {
        {"voices in unison strike it once, at the louder velocity", onPort("c1} {r4 c4 r2} {!fff c1"),
         "903c66 803c00 903c59 803c00 "},
        {"a track ends the key where another strikes it", onPort("r2 c2") + "[instrument: i; {c2 r2}]",
         "903c59 803c00 903c59 803c00 "},
        {"devices that name one port are one stream",
         "device: also midi 0; instrumentDef: k also 0 _pc=5;" + onPort("c2 c2") + "[instrument: k; {r4 c2 r4}]",
         "903c59 803c00 903c59 803c00 903c59 803c00 "},
    };
    for (const Case& row : cases) {
        const Port port("port");
        play(row.sheet).wait();
        EXPECT_THAT(received(port), EndsWith(" c005 " + row.notes + allNotesOff)) << row.what;
    }
}

TEST_F(Studio, DelaysADeviceByItsOffset) {
    for (const std::string offset : {"offset 1500", "_withOffset=1500"}) {
        const Port port("port");
        // Both ways to write the offset mean the same. Without it g would sound at once; with it g
        // comes at 1500 ms, after c has ended at 500.
        play("device: late midi 0 " + offset + "; instrumentDef: j late 1 _pc=6;" + onPort("r4 c2.") +
             "[instrument: j; {g1}]")
            .wait();
        EXPECT_THAT(received(port), HasSubstr("803c00 914359")) << offset;
    }
}

TEST_F(Studio, BeginsWithTheSettingsInForceAndNoOthers) {
    const Port port("port");
    // Neither the order of the voices nor that of the tracks is the order in time.
    play(onPort("/soundSelect: 1 2/ /fade: 4 0 100/ r1 | /soundSelect: 3 4/ /pan: 100/ r | c} {r2 /pan: 0/ r") +
             "[instrument: i; {/doOnce: bend _to=0/ d1}]",
         {"--begin", "8"})
        .wait();
    // The third bar begins at 8. Sound 3 4 has replaced 1 2, the fade has arrived at 7f, and pan
    // 100 at quarter 4 beats pan 0 at quarter 2, though that one stands in a later voice. The last
    // setting, e07f3f, puts the other track's ended bend back to the centre.
    EXPECT_EQ(received(port), "b00b7f b00003 b00a7f c004 e07f3f 903c59 803c00 " + allNotesOff);
}

TEST_F(Studio, TakesBackABendThatIsCutOff) {
    const std::string centre = "e07f3f ";
    const std::string bent = onPort("/doOnce: bend _from=100/ c1", 4);
    {
        const Port port("port");
        // The end at 3.5 falls into e, which lasts from 2 to 4 while its bend goes on. Before the
        // second pass sends its first setting, the key is released and the bend centred.
        const Process player = play(onPort("c4 d /doOnce: bend _to=100/ e2 | f1"), {"--loop", "--end", "3.5"});
        port.waitFor("903c", 2);
        EXPECT_THAT(boost::join(port.messages(), " "), HasSubstr("804000 " + centre + "b00b7f"));
    }
    for (const bool isSaved : {false, true}) {
        const Port port("port");
        const Process player = play(bent, {"--watch"});
        port.waitFor("903c");
        // At tempo 4 the bend takes a minute, so both the save and the signal cut it off.
        isSaved ? save("a.sheet", onPort("c1", 4)) : player.signal(SIGINT);
        EXPECT_THAT(received(port), HasSubstr(centre + allNotesOff));
    }
}

TEST_F(Studio, ALoopComesRoundAtTheEndAlsoInARest) {
    // The display shows no position beyond the end, but the last quarter before it.
    const std::regex restBeforeTheEnd(R"(\[3\.[5-9])");
    for (const Command& options : {Command{"--loop", "--end", "4"}, Command{"--loop"}, Command{}}) {
        SCOPED_TRACE(boost::join(options, " "));
        Process player = play("[{c4 r d r}]", options);
        if (options.empty()) {
            const Outcome played = player.wait();
            EXPECT_EQ(played.status, 0);
            // No bracket may follow the match, so a position of 3.5 or more is the last one shown.
            EXPECT_THAT(played.out, ContainsRegex(R"(\[3\.[5-9][^[]*$)"))
                << "a piece without a loop plays its rest too";
            continue;
        }
        std::size_t rest = 0;
        waitUntil("the end of the rest", [&] {
            const std::string shown = player.out();
            std::smatch found;
            rest = std::regex_search(shown, found, restBeforeTheEnd) ? found.position() : 0;
            return rest > 0;
        });
        // Only a position that begins with 0 and is printed after that rest proves a second pass.
        waitUntil("the second pass", [&] { return player.out().rfind("[0.") > rest; });
        EXPECT_THAT(player.out(), Not(HasSubstr("[4.")));
    }
}

TEST_F(Studio, LoopsARangeAndLeavesNoNoteSounding) {
    const Port port("port");
    // The end at 3 cuts e2 in the middle, so its note-off shows that nothing is left sounding. The
    // volume and the fade stand at 4, beyond the end, and their messages would break the expected
    // passes.
    Process player =
        play(onPort("c4 d e2 | /volume: 0/ /fade: 4000/ f1"), {"--loop", "--begin", "1", "--end", "3", "--notime"});
    port.waitFor("8040", 3);
    player.signal(SIGINT);
    EXPECT_EQ(player.wait().out, "");
    const std::string pass = "b00b7f b00a3f c005 903e59 803e00 904059 804000 ";
    EXPECT_THAT(received(port), StartsWith(pass + pass + pass)) << "and the end of c, which begins before, is left out";
}

TEST_F(Studio, EndsAtOnceWhereNoNoteBegins) {
    // In the third case the range holds a setting but no note. In the last one the mapping turns
    // ppppp into velocity 0, and a note that cannot be heard does not count as one.
    const struct {
        std::string sheet;
        Command options;
        std::string warning;
    } cases[] = {
        {onPort("c1"), {"--begin", "100", "--loop"}, "no note begins at or after 100"},
        {onPort("c1"), {"--begin", "100"}, "no note begins at or after 100"},
        {onPort("c1 | /volume: 50/ r1 | d1"),
         {"--begin", "4", "--end", "8", "--loop"},
         "no note begins between 4 and 8"},
        {onPort("/pan: 20/ r1"), {"--loop"}, "the piece has no notes"},
        {"device: out midi 0; instrumentDef: i out 0 _pc=5; instrumentConf: i remapVelocity _ppppp=0; [instrument: i; "
         "{\\ppppp c1}]",
         {"--loop"},
         "the piece has no notes"},
    };
    for (const auto& [sheet, options, warning] : cases) {
        SCOPED_TRACE(sheet);
        const Port port("port");
        Process player = play(sheet, options);
        waitUntil("the player to end", [&] { return !player.isRunning(); });
        const Outcome outcome = player.wait();
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "[warning] nothing to play: " + warning + "\n");
        EXPECT_THAT(port.messages(), SizeIs(0));
    }
    // The settings that an editor writes before the tracks wait for the rest, as a save that fails does; but a version
    // that stays so for a second ends the player.
    const Port port("port");
    // From quarter 4 on the first version has d (3e), the one after the settings has e (40) and
    // the last one has nothing.
    Process player = play(onPort("c1 | d1"), {"--begin", "4", "--watch", "--loop", "--notime"});
    port.waitFor("903e");
    save("a.sheet", "tempo: 480; device: out midi 0; instrumentDef: i out 0 _pc=5;");
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // For the player to look at it.
    save("a.sheet", onPort("c1 | e1"));
    port.waitFor("9040");
    save("a.sheet", onPort("c1"));
    waitUntil("the player to end", [&] { return !player.isRunning(); });
    const Outcome outcome = player.wait();
    EXPECT_EQ(outcome.status, 0);
    // One warning only: the version without tracks has come and gone without a word.
    EXPECT_EQ(outcome.err, "[warning] nothing to play: no note begins at or after 4\n");
    EXPECT_THAT(received(port), EndsWith("904059 " + allNotesOff));
}

TEST_F(Studio, ResumesInMidNoteWithoutItsEnd) {
    const Port port("port");
    Process player = play(onPort("c1 | d4", 120), {"--watch"});
    port.waitFor("903c");
    save("a.sheet", onPort("c1 | e4", 120)); // Within the two seconds of c.
    port.waitFor("9040");
    player.signal(SIGINT);
    const std::string resumed = "b00b7f b00a3f c005 ";
    // c began before the resume, so it is not struck again, and all notes off has ended it: no
    // 803c00 comes. The panics are two, one for the save and one for the end.
    EXPECT_THAT(received(port, 2), StartsWith(resumed + "903c59 " + allNotesOff + " " + resumed + "904059 "));
}

TEST_F(Studio, StopsOnASignalOrAMessageWithAllNotesOff) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, 0}) {
        const Port port("port");
        Process player = play(onPort("c1", 4), {"--win32-sigint-workaround", "--debug"});
        port.waitFor("903c");
        const Outcome outcome = stop(player, signal);
        EXPECT_EQ(outcome.status, 0);
        // Each signal is reported as SIGTERM, whichever of the three it was.
        EXPECT_THAT(outcome.err,
                    EndsWith(signal ? "stopped via SIGTERM\n" : "stopped via win32 sigterm ipc workaround\n"));
        // A stop on request sends the closing sequence twice, so `received` waits for two.
        EXPECT_THAT(received(port, 2), EndsWith("903c59 " + allNotesOff + " " + allNotesOff));
    }
}

TEST_F(Studio, PlaysOnAfterAHangUpUnderNohup) {
    const Port port("port");
    // nohup makes its program ignore SIGHUP and then turns into it, so the signal goes to the
    // player itself. The d begins at 1000 ms, two bars after the c at which the signal is sent.
    Process player({"nohup", SCOREPLAYER, folder.write("a.sheet", onPort("c1 | c | d"))});
    port.waitFor("903c");
    EXPECT_EQ(stop(player, SIGHUP).status, 0);
    EXPECT_THAT(received(port), HasSubstr("903e"));
}

TEST_F(Studio, PlaysOnDuringARecompilationUntilItIsStopped) {
    // The endless script never lets the compilation end; `os.execute` waits in C's `system`, which
    // ignores SIGINT meanwhile, and the last case sends just that signal.
    const std::pair<std::string, int> cases[] = {
        {"while true do end", SIGTERM},
        {"while true do end", SIGHUP},
        {"while true do end", 0},
        {"os.execute('sleep 3') function perform(e) return e end", 0},
        {"os.execute('sleep 3') function perform(e) return e end", SIGINT},
    };
    for (const auto& [script, signal] : cases) {
        SCOPED_TRACE(script + ", signal " + std::to_string(signal));
        folder.write("slow.lua", "io.stderr:write('compiling') " + script);
        const Port port("port");
        // Each turn of the loop strikes the note, and ends it while it is still bent.
        Process player = play(onPort("/doOnce: bend _from=100/ c1"),
                              {"--watch", "--loop", "--end", "1", "--win32-sigint-workaround"});
        port.waitFor("903c");
        save("a.sheet", R"(using "slow.lua";)" + onPort("/mod: slow/ d1"));
        // The script writes this word when it runs, so what follows happens during the
        // compilation.
        waitUntil("the recompilation", [&] { return player.err() == "compiling"; });
        const std::string shown = player.out();
        // Two more strikes prove that the loop goes on turning while the compiler is busy.
        port.waitFor("903c", port.count("903c") + 2);
        EXPECT_NE(player.out(), shown) << "the position shown moves on";

        // Stopped during a compilation, the player gives 128 plus the signal, so 143 for SIGTERM;
        // playerstop still gives 0.
        EXPECT_EQ(stop(player, signal).status, signal ? 128 + signal : 0);
        EXPECT_THAT(received(port), EndsWith(allNotesOff)) << "what was queued has reached the port before the end";
        const auto messages = port.messages();
        // Searches from the end, so it finds the last bend that was sent.
        const auto lastBend = std::ranges::find_if(
            messages.rbegin(), messages.rend(), [](const std::string& message) { return message.starts_with("e0"); });
        ASSERT_NE(lastBend, messages.rend());
        EXPECT_EQ(*lastBend, "e07f3f") << "the bend is taken back";
        EXPECT_EQ(port.count("903e"), 0);
    }
}

TEST_F(Studio, APortThatHasGoneAwayIsAnError) {
    const std::string gone = R"(the midi port 0 \(port:in\) has gone away)";
    // An optional, so that a port can vanish at a chosen moment; `emplace` first drops the one of
    // the turn before.
    std::optional<Port> port;
    // A short piece ends before the ports are looked at again; a loop would go on for ever.
    for (const bool isLoop : {false, true}) {
        port.emplace("port");
        Process player = play(onPort("c1"), isLoop ? Command{"--loop"} : Command{});
        port->waitFor("903c");
        port.reset();
        expectFailure(player.wait(), gone);
    }

    for (const bool isStopped : {false, true}) {
        port.emplace("port");
        Process brief = play(onPort("c1", 60));
        port->waitFor("903c");
        // With the server gone, the port goes too; c lasts four seconds at tempo 60, so it is
        // still sounding then.
        endServer();
        if (isStopped) {
            // The connection takes a second to find that it cannot close, which a busy machine can make too long.
            expectFailure(stop(brief, SIGTERM), "(" + gone + "|stopped by force: an output does not respond)");
        } else {
            expectFailure(brief.wait(), gone);
        }
        startServer();
    }
}

/// Cuts every connection that reaches the port, as a patchbay may, and says how many there were.
int disconnect(const std::string& port) {
    std::istringstream connections(run({"jack_lsp", "--connections", port}).out);
    std::string connection;
    std::getline(connections, connection); // The port itself; those connected to it follow, indented.
    int count = 0;
    for (; std::getline(connections, connection); ++count) {
        connection.erase(0, connection.find_first_not_of(' '));
        EXPECT_EQ(run({"jack_disconnect", connection, port}).status, 0);
    }
    return count;
}

TEST_F(Studio, ASaveConnectsAgainAPortThatItKeeps) {
    const std::string bar = onPort("c'8 d' e' f' g' a' b' c'' |", 240);
    const Port port("port");
    Process player = play(bar, {"--watch", "--loop"});
    port.waitFor("9048");
    ASSERT_EQ(disconnect("port:in"), 1);
    // Counted after the cut, so more strikes of c' can only come through a new connection.
    const long heard = port.count("9048");
    save("a.sheet", "-- saved\n" + bar);
    port.waitFor("9048", heard + 2);
    EXPECT_EQ(stop(player, SIGTERM).status, 0);
}

TEST_F(Studio, MakesAndRemovesNoPortAtASaveThatKeepsThePorts) {
    // JACK's library can crash where a connection makes or removes a port while it is being told of a change.
    const Port port("port");
    // jack_evmon reports ports as they are made or removed, and stdbuf lets its lines through one
    // by one. It starts after the test's own port was made, so that one is not counted.
    const Process changes({"stdbuf", "--output=L", "jack_evmon"});
    // The jump back to the mark repeats the bar, so the piece does not end between the saves.
    const auto version = [](const std::string& note) {
        return onPort("/mark: m/ " + note + "4 & & & | /jump: m 0 199/");
    };
    Process player = play(version("c"), {"--watch"});
    port.waitFor("903c");
    for (const auto& [note, key] : {std::pair{"d", "3e"}, {"e", "40"}, {"f", "41"}}) {
        save("a.sheet", version(note));
        port.waitFor(std::string("90") + key);
    }
    EXPECT_EQ(stop(player, SIGTERM).status, 0);
    waitUntil("the player's port to go", [&] { return changes.out().find(" unregistered") != std::string::npos; });
    const std::string log = changes.out();
    const std::regex portChange(R"(Port \d+ (un)?registered)");
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), portChange), std::sregex_iterator()), 2)
        << "the player's one port, made once and removed once:\n"
        << log;
}

TEST_F(Studio, EndsWhenAPortBlocks) {
    constexpr int noRequest = -1;
    // The case without a request must stay the last: its `continue` skips `startServer`, and
    // another turn would find no server.
    for (const int signal : {SIGTERM, 0, noRequest}) {
        const Port port("port");
        // The fade fills RtMidi's buffer within a second.
        Process player = play(onPort("/fade: 400/ c1", 4800), {"--loop", "--win32-sigint-workaround"});
        port.waitFor("903c");
        endServer();
        if (signal == noRequest) {
            expectFailure(player.wait(), "an output does not respond");
            continue;
        }
        // Two equal readings half a second apart show that the player is stuck. A request that
        // comes only then must be met by force.
        waitUntil("the display to stand still", [&] {
            const std::string before = player.out();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return player.out() == before;
        });
        expectFailure(stop(player, signal), "stopped by force: an output does not respond");
        startServer();
    }
}

TEST_F(Studio, EndsWhenTheSynthesisersOutputHasGoneAway) {
    Process player = play(onSynth("d,,1"), {"--loop"});
    // The first output is the position display, which shows that the playback has begun.
    waitUntil("the playback", [&] { return !player.out().empty(); });
    endServer();
    // Whether the synthesiser can still be torn down is up to its audio driver.
    expectFailure(player.wait(), "(the audio output of fluidsynth has gone away|an output does not respond)");
}

TEST_F(Studio, FollowsSavesFromWhereItWas) {
    const Port port("port");
    // The first note is heard only from the start; the others say which version is playing.
    const auto version = [](const std::string& note, const std::string& more = "") {
        return "using \"a.pitchmap\";" + onPort("c,1 | /mark: m/ " + note + "4 & & & | /jump: m 0 199/" + more);
    };
    save("a.pitchmap", "\"x\": d");
    Process player = play(version("x"), {"--watch"});
    port.waitFor("903e");
    // Only the pitch map changes here; the player must watch the files that a sheet uses too.
    save("a.pitchmap", "\"x\": e");
    port.waitFor("9040");
    save("a.sheet", version("f"));
    port.waitFor("9041");
    save("a.sheet", version("g"));
    // Comes right after the save before it, so g may or may not be played. Its last bar has two
    // quarters instead of four, which gives a warning and does not stop the playback.
    save("a.sheet", version("a", " b2"));
    port.waitFor("9045");
    EXPECT_THAT(player.err(), HasSubstr("bar is 2 quarter(s) too short\n[instrument: i; {c,1 | /mark: m/ a4"));

    save("a.sheet", "?");
    const Outcome outcome = player.wait();
    EXPECT_EQ(outcome.status, 255);
    EXPECT_THAT(outcome.err, EndsWith("syntax error\n?\n^~~~~\n"));
    EXPECT_EQ(port.count("9030"), 1);
    // The versions with d, e, f and a make four; g may add a fifth.
    EXPECT_GE(port.count("c005"), 4) << "the sound is set up again at every resume";
    // Each setting up is followed by one closing sequence, so their numbers are the same.
    EXPECT_THAT(received(port, port.count("c005")), EndsWith(allNotesOff));
}

/// The keys of the note-ons, in hex: "3c".
std::vector<std::string> struckKeys(const Port& port) {
    std::vector<std::string> keys;
    for (const std::string& message : port.messages()) {
        // A note-on with velocity 0 is a note-off in MIDI and does not count.
        if (message.starts_with("90") && !message.ends_with("00")) {
            keys.push_back(message.substr(2, 2));
        }
    }
    return keys;
}

TEST_F(Studio, StrikesEveryNoteOnceThroughSaves) {
    // Thirty-seconds, c d e f g a b c' over and over, in versions that differ in a comment or in their octave.
    const auto version = [](int number, const std::string& octave) {
        std::string bar;
        for (const std::string pitch : {"c", "d", "e", "f", "g", "a", "b", "c'"}) {
            // Only the first pitch carries the length, which the others take over. Four runs of
            // eight fill a bar, so two bars have 64 notes of about 31 ms each.
            bar += " " + pitch + octave + (bar.empty() ? "32" : "");
        }
        const std::string whole = bar + bar + bar + bar + " |";
        return "-- version " + std::to_string(number) + "\n" + onPort(whole + whole, 240);
    };
    for (const bool isOctaveChanged : {false, true}) {
        SCOPED_TRACE(isOctaveChanged ? "saves of notes" : "saves of a comment");
        const Port port("port");
        Process player = play(version(0, ""), {"--watch"});
        for (int saved = 1; saved <= 3; ++saved) {
            // Saves after 8, 24 and 40 of the 64 notes, while the player goes on striking.
            port.waitFor("90", 16 * saved - 8);
            // With a change of octave the odd versions play an octave higher.
            save("a.sheet", version(saved, isOctaveChanged && saved % 2 == 1 ? "'" : ""));
        }
        EXPECT_EQ(player.wait().status, 0);
        const std::vector<std::string> keys = struckKeys(port);
        ASSERT_THAT(keys, SizeIs(64));
        const std::string low[] = {"3c", "3e", "40", "41", "43", "45", "47", "48"};
        const std::string high[] = {"48", "4a", "4c", "4d", "4f", "51", "53", "54"};
        for (std::size_t index = 0; index < keys.size(); ++index) {
            // Which version strikes a note depends on the time that a save takes, but its place in
            // the scale does not: a lost or repeated note would shift the later ones.
            EXPECT_THAT(keys[index], testing::AnyOf(low[index % 8], high[index % 8])) << "note " << index;
        }
    }
}

TEST_F(Studio, GoesOnFromTheEndOfAPieceThatHasEndedWhileASaveCompiled) {
    const std::string bar = "c8 d e f g a b c' |";
    // At 240 the first version lasts one second. Without the wait the new version can be ready
    // before that; with 1.5 seconds it comes when the old piece has ended, and still its two added
    // bars, 30 and 32, must follow.
    for (const std::string wait : {"", "os.execute('sleep 1.5')"}) {
        SCOPED_TRACE(wait.empty() ? "the compilation ends before the end" : "it ends after the end");
        folder.write("slow.lua", wait + " function perform(e) return e end");
        const Port port("port");
        Process player = play(onPort(bar, 240), {"--watch"});
        port.waitFor("903c");
        save("a.sheet", R"(using "slow.lua";)" + onPort("/mod: slow/ " + bar + " c,1 | d,1", 240));
        EXPECT_EQ(player.wait().status, 0);
        EXPECT_THAT(struckKeys(port), ElementsAre("3c", "3e", "40", "41", "43", "45", "47", "48", "30", "32"));
    }
}

TEST_F(Studio, ASaveNeverSendsAPositionBack) {
    namespace ip = boost::asio::ip;
    boost::asio::io_context eventLoop;
    ip::udp::socket editor(eventLoop, {ip::address_v4::loopback(), 0});
    const std::string address = "localhost:" + std::to_string(editor.local_endpoint().port());
    folder.write("slow.lua", "os.execute('sleep 0.5') function perform(e) return e end");
    const std::string notes = "c4 d e f | g a b c' | c1";
    const Port port("port");
    Process player = play(onPort(notes, 240), {"--watch", "--funkfeuer", address, "--notime"});
    std::vector<double> sheetTimes;
    const auto receive = [&] {
        // For a UDP socket on Linux `available` gives the size of the next datagram, so each
        // string holds exactly one.
        while (editor.available() > 0) {
            std::string datagram(editor.available(), '\0');
            editor.receive(boost::asio::buffer(datagram));
            std::smatch match;
            ASSERT_TRUE(std::regex_search(datagram, match, std::regex(R"("sheetTime":([0-9.e-]+))"))) << datagram;
            sheetTimes.push_back(std::stod(match[1]));
        }
    };
    waitUntil("the second quarter", [&] {
        receive();
        return !sheetTimes.empty() && sheetTimes.back() > 1;
    });
    save("a.sheet", R"(using "slow.lua";)" + onPort("/mod: slow/ " + notes, 240));
    EXPECT_EQ(player.wait().status, 0);
    receive();
    // The last bar goes from 8 to 12: positions were still sent there, after the save.
    EXPECT_GT(sheetTimes.back(), 9);
    EXPECT_TRUE(std::ranges::is_sorted(sheetTimes)) << testing::PrintToString(sheetTimes);
}

TEST_F(Studio, APortThatGoesAwayDuringACompilationEndsThePlaybackAtOnce) {
    folder.write("endless.lua", "io.stderr:write('compiling') while true do end");
    for (const bool isSignalled : {false, true}) {
        SCOPED_TRACE(isSignalled ? "a signal comes as the outputs are switched off" : "nothing else comes");
        const Port kept("kept");
        std::optional<Port> gone("gone");
        Process player =
            play("device: other midi 1; instrumentDef: j other 1 _pc=6;" + onPort("c1", 4) + "[instrument: j; {d1}]",
                 {"--watch"});
        gone->waitFor("913e");
        save("a.sheet", R"(using "endless.lua";)" + onPort("/mod: endless/ c1", 4));
        waitUntil("the compilation", [&] { return player.err() == "compiling"; });
        gone.reset();
        if (isSignalled) {
            // The first controller 123 on the other port shows that the player has begun to switch
            // off because of the failure; the signal that follows must neither change the status
            // nor send the sequence again.
            kept.waitFor("b07b");
            player.signal(SIGTERM);
        }
        // The compilation never ends, so only the failure can end the player, and the signal waits for it.
        const Outcome outcome = player.wait();
        EXPECT_EQ(outcome.status, 255);
        EXPECT_EQ(outcome.err, "compiling[error] the midi port 1 (gone:in) has gone away\n");
        EXPECT_THAT(received(kept), EndsWith("903c59 " + allNotesOff)) << "and once";
    }
}

TEST_F(Studio, PlaysOnWhileASaveIsStillBeingWritten) {
    const auto version = [](const std::string& note) {
        return onPort("/mark: m/ " + note + "4 & & & | /jump: m 0 199/");
    };
    const std::string saved = version("e");
    // Cuts the sheet inside a command, with its brackets still open.
    const std::string half = saved.substr(0, saved.find("/mark:") + 3);
    // In the scripts `$0` is the finished sheet and `$1` the length of its half. The first two
    // write to the file that is being watched; the last one moves complete drafts into place, of
    // which the first names a port that is not there.
    const struct {
        std::string what, script;
    } cases[] = {
        {"a shell empties the file first", "exec > a.sheet; sleep 0.2; printf %s \"$0\""},
        {"a program writes two halves",
         "printf %s \"${0:0:$1}\" > a.sheet; sleep 0.3; printf %s \"${0:$1}\" >> a.sheet"},
        {"the port that it names is not there yet",
         "printf %s \"${0/midi 0/midi 5}\" > draft; mv draft a.sheet; sleep 0.4; "
         "printf %s \"$0\" > draft; mv draft a.sheet"},
    };
    for (const auto& [what, script] : cases) {
        SCOPED_TRACE(what);
        const Port port("port");
        Process player = play(version("d"), {"--watch"});
        port.waitFor("903e");
        EXPECT_EQ(run({"bash", "-c", script, saved, std::to_string(half.size())}, folder.path()).status, 0);
        port.waitFor("9040");
        EXPECT_TRUE(player.isRunning());
        EXPECT_EQ(port.count("c005"), 2) << "the unfinished versions never played";
        stop(player, SIGTERM);
    }
}

TEST_F(Studio, ASaveCompilesAsAFreshCompilerWould) {
    folder.write("twice.lua", "function perform(events) local note = events[1] "
                              "table.insert(note.pitches, { pitch = 0, octave = 1 }) return events end");
    // Both saved sheets rely on something that only the first version declares: the device "out",
    // and the script "twice". The compiler run on its own shows the expected error, and the player
    // must end with the same one.
    const struct {
        std::string what, first, saved;
    } cases[] = {
        {"the device is renamed", onPort("c1", 4),
         "tempo: 4; device: renamed midi 0; instrumentDef: i out 0 _pc=5; [instrument: i; {d1}]"},
        {"the script is no longer used", R"(using "twice.lua";)" + onPort("/mod: twice/ c1", 4),
         onPort("/mod: twice/ d1", 4)},
    };
    for (const auto& [what, first, saved] : cases) {
        const Port port("port");
        Process player = play(first, {"--watch"});
        port.waitFor("903c");
        save("a.sheet", saved);
        const Outcome compiled = run({SCORECOMPILER, "a.sheet", "--output", "/dev/null"}, folder.path());
        const Outcome outcome = player.wait();
        EXPECT_EQ(outcome.status, 255) << what;
        EXPECT_THAT(compiled.err, StartsWith("[error] "));
        EXPECT_THAT(outcome.err, EndsWith(compiled.err)) << what;
        EXPECT_EQ(port.count("903e"), 0) << what;
    }
}

TEST_F(Studio, ASaveMovesToTheOutputsOfTheNewDevices) {
    const Port first("first");
    std::optional<Port> second("second");
    const auto onDevice = [](const std::string& device, int port, const std::string& events) {
        return "tempo: 480; device: " + device + " midi " + std::to_string(port) + "; instrumentDef: i " + device +
               " 0 _pc=5; [instrument: i; {/mark: m/ " + events + " | /jump: m 0 199/}]";
    };
    Process player = play(onDevice("old", 1, "c4 & & &"), {"--watch", "--verbose"});
    second->waitFor("903c");
    second.reset();
    // The new version names another device and port 0, the only one left; once it plays, the loss
    // of the old port must not matter.
    save("a.sheet", onDevice("new", 0, "d4 & & &"));
    first.waitFor("903e");
    player.signal(SIGTERM);
    const Outcome outcome = player.wait();
    EXPECT_EQ(outcome.status, 0);

    // With --verbose a compilation lists its search paths, so the two versions give two lists.
    const std::regex listing("search paths:\n(?:/.*\n)+");
    std::vector<std::string> listings;
    for (auto found = std::sregex_iterator(outcome.err.begin(), outcome.err.end(), listing);
         found != std::sregex_iterator(); ++found) {
        listings.push_back(found->str());
    }
    ASSERT_THAT(listings, SizeIs(2));
    EXPECT_EQ(listings[0], listings[1]) << "the search paths do not grow";
}

TEST_F(Studio, AFailureInMidPlaybackSwitchesAllNotesOff) {
    const Port port("port");
    Process player = play(onPort("c1", 4), {"--watch"});
    port.waitFor("903c");
    // Removing the sheet makes the player fail; c, a minute long at tempo 4, is still sounding
    // then.
    std::filesystem::remove(folder / "a.sheet");
    EXPECT_EQ(player.wait().status, 255);
    EXPECT_THAT(received(port), EndsWith("903c59 " + allNotesOff));
}

TEST_F(Studio, SendsItsPositionAsDatagrams) {
    namespace ip = boost::asio::ip;
    // Of c d e f only d and e begin between 1 and 3. In the sheet text below, d is character 16,
    // counted from 0, and its entry ends at 18, where e begins.
    const std::string thisRange = R"("beginTime":1.0,"endTime":2.0,"beginPosition":16,"endPosition":18)"
                                  "|"
                                  R"("beginTime":2.0,"endTime":3.0,"beginPosition":18,"endPosition":20)";
    const struct {
        ip::address editorAddress;
        std::string host;
        bool isLoop;
    } cases[] = {
        {ip::address_v4::loopback(), "localhost", false},
        {ip::address_v4::loopback(), "localhost", true},
        {ip::address_v6::loopback(), "[::1]", false},
    };
    for (const auto& [editorAddress, host, isLoop] : cases) {
        SCOPED_TRACE(host + (isLoop ? " in a loop" : ""));
        boost::asio::io_context eventLoop;
        ip::udp::socket editor(eventLoop, {editorAddress, 0});
        const std::string address = host + ":" + std::to_string(editor.local_endpoint().port());
        Command options = {"--begin", "1", "--end", "3", "--funkfeuer", address};
        if (isLoop) {
            options.emplace_back("--loop");
        }
        Process player = play("tempo: 60; [{c4 d e f}]", options);

        // Within the range, and only what begins there, also when a loop turns.
        const std::regex form(
            R"(\{"sheetTime":[12]\.[0-9e-]+,"pid":)" + std::to_string(player.id()) +
            R"(,"lastUpdateTimestamp":\d{10},"sheetEventInfos":\[(?:\{(.*),"sourceId":\d+\})?\]\}\n)");
        // Filled from the datagrams that tell of a note; in the form above the list of notes may
        // also be empty, so there are more datagrams than news.
        std::vector<std::string> news;
        std::size_t datagrams = 0;
        const auto receive = [&] {
            for (; editor.available() > 0; ++datagrams) {
                std::string datagram(editor.available(), '\0');
                editor.receive(boost::asio::buffer(datagram));
                std::smatch match;
                EXPECT_TRUE(std::regex_match(datagram, match, form)) << datagram;
                if (match[1].matched) {
                    news.push_back(match[1]);
                }
            }
        };
        if (isLoop) {
            waitUntil("three turns", [&] {
                receive();
                // Each turn brings two notes.
                return news.size() >= 6;
            });
            stop(player, SIGTERM);
        } else {
            EXPECT_EQ(player.wait().status, 0);
        }
        receive();
        EXPECT_GT(datagrams, news.size());
        EXPECT_THAT(news, testing::Each(MatchesRegex(thisRange)));
        if (!isLoop) {
            EXPECT_THAT(news, ElementsAre(MatchesRegex("\"beginTime\":1.*"), MatchesRegex("\"beginTime\":2.*")));
        }
    }
}

TEST_F(Studio, SpreadsWhatSoundsOverDatagramsThatUdpCanCarry) {
    namespace ip = boost::asio::ip;
    boost::asio::io_context eventLoop;
    ip::udp::socket editor(eventLoop, {ip::address_v4::loopback(), 0});
    // Nothing is read until the player has ended, so the datagrams have to fit into the socket's
    // buffer.
    editor.set_option(ip::udp::socket::receive_buffer_size(1 << 20));
    const std::string address = "localhost:" + std::to_string(editor.local_endpoint().port());
    constexpr int voices = 1000;
    std::string sheet = "tempo: 120; [";
    for (int voice = 0; voice < voices; ++voice) {
        sheet += "{c1}";
    }
    EXPECT_EQ(play(sheet + "]", {"--funkfeuer", address, "--notime"}).wait().status, 0);

    // 65535 bytes less 20 for the IPv4 header and 8 for the UDP header.
    constexpr std::size_t mostThatUdpCarries = 65507;
    // A set, since a note may be told more than once while it sounds; the entries of different
    // voices differ in their place in the sheet.
    std::set<std::string> sounding;
    std::size_t longest = 0;
    while (editor.available() > 0) {
        std::string datagram(editor.available(), '\0');
        editor.receive(boost::asio::buffer(datagram));
        longest = std::max(longest, datagram.size());
        const std::regex entry(R"(\{"beginTime":0\.0,[^}]*\})");
        for (auto found = std::sregex_iterator(datagram.begin(), datagram.end(), entry);
             found != std::sregex_iterator(); ++found) {
            sounding.insert(found->str());
        }
    }
    EXPECT_LE(longest, mostThatUdpCarries);
    EXPECT_GT(longest, mostThatUdpCarries / 4) << "the entries are sent in few datagrams";
    EXPECT_EQ(sounding.size(), voices);
}

TEST_F(Studio, TheSynthesiserSoundsTheFirstAndTheLastNote) {
    folder.write("libfluidsynth.so.3", "a library beside the sheet is never loaded");
    // The strokes come at 0, 1 and 1.75 seconds of the piece, and the last one lasts only a 64th,
    // so a synthesiser closed too early would lose it.
    const Outcome outcome = play(onSynth("d,,2 d,,4. d,,64 r64 r16.")).wait();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const auto heard = recording().onsets();
    ASSERT_THAT(heard, SizeIs(3));
    EXPECT_GE(heard.front(), 0.5) << "the lead";
}

TEST_F(Studio, TheSynthesiserTakesControllersAndBends) {
    // The volume of 0 silences the stroke on the drum channel, but not the ocarina, which has a
    // channel of its own.
    play(onSynth("/volume: 0/ d,,2 /instrument: ocarina/ r | /doOnce: bend _to=100/ a'1")).wait();
    const Recording heard = recording();
    ASSERT_THAT(heard.onsets(), SizeIs(1));
    const double start = heard.onsets().front();
    // a' is 880 Hz. The bend rises over the two seconds of the note and has passed 930, about a
    // semitone more, at 1.25.
    EXPECT_NEAR(heard.frequencyAt(start + 0.1), 890, 25);
    EXPECT_GT(heard.frequencyAt(start + 1.25), 930);
}

TEST_F(Studio, TheSynthesiserPlaysOnThroughASaveWithoutLosingOrRepeatingANote) {
    // Sixteen notes, high in the first version and low in the second.
    const auto version = [](const std::string& note) {
        std::string events = "/instrument: ocarina/";
        // An eighth and its rest make a quarter, so a note comes every half second.
        for (int quarter = 0; quarter < 16; ++quarter) {
            events += " " + note + "8 r8";
        }
        return onSynth(events);
    };
    Process player = play(version("a'"), {"--watch"});
    waitUntil("the third note", [&] { return recording().onsets().size() >= 3; });
    save("a.sheet", version("a"));
    EXPECT_EQ(player.wait().status, 0);

    // One recording, since the audio output stays open.
    const Recording heard = recording();
    std::string registers;
    for (const double onset : heard.onsets()) {
        // a' has 880 Hz and a has 440, so 660 tells them apart.
        registers += heard.frequencyAt(onset) > 660 ? 'h' : 'l';
    }
    // At least three high notes and one low one, in that order; the sum of 16 shows that the
    // change has neither lost nor doubled one.
    EXPECT_THAT(registers, MatchesRegex("hhhh*ll*"));
    EXPECT_THAT(registers, SizeIs(16));
}

TEST_F(Studio, TheSynthesiserStartsAfreshAfterASave) {
    Process player = play(onSynth("/volume: 0/ d,,4 /instrument: ocarina/ a'2.~ | a'1~ | a'1~ | a'1"), {"--watch"});
    waitUntil("the held note", [&] { return !recording().onsets().empty(); });
    // The stroke in the third bar is heard only if nothing of the first version lasts: a note
    // still held would cover its beginning, and the drum volume of 0 would silence it.
    save("a.sheet", onSynth("r1 | r1 | d,,2 r2 | r1"));
    EXPECT_EQ(player.wait().status, 0);
    EXPECT_THAT(recording().onsets(), SizeIs(2)) << "the held note has ended, and the stroke is loud again";
}

TEST_F(Studio, TheSynthesiserLoopsAndFollowsSaves) {
    // A key without a drum fills the bar: the stroke's own note-off would keep the next one in its place.
    Process player = play(onSynth("/signature: 2 4/ d,,8 c,,,,4."), {"--loop", "--watch", "--verbose"});
    waitUntil("the second pass", [&] { return recording().onsets().size() >= 2; });
    EXPECT_GT(recording().onsets()[1] - recording().onsets()[0], 0.75) << "a second, or half of it without the lead";
    std::size_t strokes = 0;
    // A version of silence still needs a note, or else it would end the player.
    for (const char* events : {"c,,,,1", "r2 d,,2", "c,,,,1", "d,,2 d,,"}) {
        // Counts the playbacks begun so far from the log that --verbose gives.
        const auto playbacks = [&] {
            const std::string log = player.err();
            const std::regex line("start playback");
            return std::distance(std::sregex_iterator(log.begin(), log.end(), line), {});
        };
        // Read before the save, since the new playback may begin before the next line runs.
        const auto before = playbacks();
        const double saved = recording().length();
        save("a.sheet", onSynth(std::string(events) + R"( | /volume: 100/)" + " r1"));
        waitUntil("the next playback", [&] { return playbacks() > before; });
        if (events == std::string("c,,,,1")) {
            // The synthesiser first sounds what it has been given.
            waitUntil("the version before to end", [&] { return recording().length() > saved + 2; });
            // Counted in silence, so the next version has sounded once there are more strokes than
            // this.
            strokes = recording().onsets().size();
        } else {
            waitUntil("the new version to sound", [&] { return recording().onsets().size() > strokes; });
        }
    }
    player.signal(SIGTERM);
    EXPECT_EQ(player.wait().status, 0) << player.err();
    EXPECT_THAT(player.err(), Not(HasSubstr("[error]")));
}

TEST_F(Studio, TheSynthesiserLoadsItsSoundFontAgainWhenTheFileHasChanged) {
    const std::string soundFont = folder / "font.sf2";
    std::filesystem::copy_file("/usr/share/sounds/sf2/TimGM6mb.sf2", soundFont);
    Process player = play(onSynth("d,,1 | d,,1 | d,,1 | d,,1", soundFont), {"--watch"});
    waitUntil("the stroke", [&] { return !recording().onsets().empty(); });
    save("font.sf2", "no longer a SoundFont");
    // The sheet names the same path as before; only the contents of the file have changed, so a
    // font kept from the first version would hide the failure.
    save("a.sheet", onSynth("r1 | d,,1 | d,,1 | d,,1", soundFont));
    expectFailure(player.wait(), "Loading the SoundFont " + soundFont + "  failed!");
}

TEST_F(Studio, SaysWhyTheSynthesiserCannotPlay) {
    const auto errorOf = [](Process player) {
        const Outcome outcome = player.wait();
        EXPECT_EQ(outcome.status, 255);
        return outcome.err;
    };
    // The sheet itself serves as a file that exists but is no SoundFont.
    EXPECT_EQ(errorOf(play(R"(device: out fluidSynth _useFont="a.sheet";)")),
              "[error] Loading the SoundFont " + folder / "a.sheet" + "  failed!\n");

    // With an empty ALSA configuration there is no audio device to open.
    folder.write("alsa.conf", "");
    EXPECT_EQ(errorOf(play(onSynth("c1"))), "[error] fluidsynth could not open an audio driver\n");

    const std::string broken = folder.write("bin/libfluidsynth.so.3", "no library");
    // The player looks for the library beside its own executable, hence the copy in the folder
    // with the broken one.
    std::filesystem::copy_file(SCOREPLAYER, folder / "bin/scoreplayer");
    EXPECT_THAT(errorOf(Process({folder / "bin/scoreplayer", folder / "a.sheet"})),
                StartsWith("[error] loading library \"" + broken + "\" failed: \n"));
}

} // namespace
} // namespace test
