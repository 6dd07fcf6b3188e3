// The real programs, seen from outside. These tests check order and content; timing belongs to scripts/bench-playback.

#include "Studio.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <regex>

namespace test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

const std::string allNotesOff = "b07b00 b17b00 b27b00 b37b00 b47b00 b57b00 b67b00 b77b00 "
                                "b87b00 b97b00 ba7b00 bb7b00 bc7b00 bd7b00 be7b00 bf7b00";

std::string onPort(const std::string& events, int bpm = 480) {
    return "tempo: " + std::to_string(bpm) + "; device: out midi 0; instrumentDef: i out 0 _pc=5;\n[instrument: i; {" +
           events + "}]";
}

/// On the drum channel, where d is a short, loud stroke.
std::string onSynth(const std::string& events) {
    return R"(tempo: 120; device: out fluidSynth _useFont="/usr/share/sounds/sf2/TimGM6mb.sf2";
              instrumentDef: i out 9 _pc=0; [instrument: i; {\fffff )" +
           events + "}]";
}

/// All that has come once the player has closed the port.
std::string received(const Port& port, long panics = 1) {
    port.waitFor("bf7b", panics);
    return boost::join(port.messages(), " ");
}

TEST_F(Studio, PlaysEachTrackOnItsPortInOrder) {
    const Port first("first");
    const Port unused("unused");
    const Port third("third");
    EXPECT_EQ(run({SCOREPLAYER, "--list", "--info"}).out, "0: first:in\n1: unused:in\n2: third:in\n");

    const Outcome outcome = play("device: late midi 2 offset 400; device: late midi 1; instrumentDef: j late 1 _pc=6;" +
                                 onPort("c4 <d f>2 /volume: 50/ e4") + "[instrument: j; {r2. g4}] [{a1}]")
                                .wait();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_THAT(outcome.out, MatchesRegex("\b\\[0\\.[0-9]{3}](\b{8,9}\\[[0-9]+\\.[0-9]{3}])+\b{8,9}"));
    EXPECT_EQ(received(first),
              "b00b7f b00a3f c005 903c59 803c00 903e59 904159 b00b3f 803e00 804100 904059 804000 " + allNotesOff);
    EXPECT_EQ(received(third), "b10b7f b10a3f c106 914359 814300 " + allNotesOff) << "the delayed tail is played";
    EXPECT_THAT(unused.messages(), ElementsAre());
}

TEST_F(Studio, LoopsARangeAndLeavesNoNoteSounding) {
    const Port port("port");
    Process player =
        play(onPort("c4 d e2 | /volume: 0/ /fade: 4000/ f1"), {"--loop", "--begin", "1", "--end", "3", "--notime"});
    port.waitFor("8040", 3);
    player.signal(SIGINT);
    EXPECT_EQ(player.wait().out, "");
    const std::string pass = "b00b7f b00a3f c005 803c00 903e59 803e00 904059 804000 ";
    EXPECT_THAT(received(port), StartsWith(pass + pass + pass));
}

TEST_F(Studio, StopsOnASignalOrAMessageWithAllNotesOff) {
    for (const int signal : {SIGINT, SIGTERM, 0}) {
        const Port port("port");
        Process player = play(onPort("c1", 4), {"--win32-sigint-workaround", "--debug"});
        port.waitFor("903c");
        if (signal != 0) {
            player.signal(signal);
        } else {
            EXPECT_EQ(run({PLAYERSTOP, std::to_string(player.id())}).out, "");
        }
        const Outcome outcome = player.wait();
        EXPECT_EQ(outcome.status, 0);
        EXPECT_THAT(outcome.err,
                    EndsWith(signal ? "stopped via SIGTERM\n" : "stopped via win32 sigterm ipc workaround\n"));
        EXPECT_THAT(received(port, 2), EndsWith("903c59 " + allNotesOff + " " + allNotesOff));
        EXPECT_FALSE(std::filesystem::exists("/dev/shm/sheet_ipc_" + std::to_string(player.id())));
    }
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
    save("a.pitchmap", "\"x\": e");
    port.waitFor("9040");
    save("a.sheet", version("f"));
    port.waitFor("9041");
    save("a.sheet", version("g"));
    save("a.sheet", version("a", " b2"));
    port.waitFor("9045");
    EXPECT_THAT(player.err(), HasSubstr("bar is 2 quarter(s) too short\n[instrument: i; {c,1 | /mark: m/ a4"));

    save("a.sheet", "?");
    const Outcome outcome = player.wait();
    EXPECT_EQ(outcome.status, 255);
    EXPECT_THAT(outcome.err, EndsWith("syntax error\n?\n^~~~~\n"));
    EXPECT_EQ(port.count("9030"), 1);
    EXPECT_GE(port.count("c005"), 4) << "the sound is set up again at every resume";
    EXPECT_THAT(received(port, port.count("c005")), EndsWith(allNotesOff));
}

TEST_F(Studio, AFailureInMidPlaybackSwitchesAllNotesOff) {
    const Port port("port");
    Process player = play(onPort("c1", 4), {"--watch"});
    port.waitFor("903c");
    std::filesystem::remove(folder / "a.sheet");
    EXPECT_EQ(player.wait().status, 255);
    EXPECT_THAT(received(port), EndsWith("903c59 " + allNotesOff));
}

TEST_F(Studio, SendsItsPositionAsDatagrams) {
    namespace ip = boost::asio::ip;
    boost::asio::io_context eventLoop;
    ip::udp::socket editor(eventLoop, {ip::address_v4::loopback(), 0});
    const std::string address = "localhost:" + std::to_string(editor.local_endpoint().port());
    Process player = play("tempo: 60; [{c4 d e f}]", {"--begin", "1", "--end", "3", "--funkfeuer", address});
    EXPECT_EQ(player.wait().status, 0);

    const std::regex form(R"(\{"sheetTime":[123]\.[0-9e-]+,"pid":)" + std::to_string(player.id()) +
                          R"(,"lastUpdateTimestamp":\d{10},"sheetEventInfos":\[(?:\{(.*),"sourceId":\d+\})?\]\}\n)");
    std::vector<std::string> news;
    int datagrams = 0;
    for (; editor.available() > 0; ++datagrams) {
        std::string datagram(editor.available(), '\0');
        editor.receive(boost::asio::buffer(datagram));
        std::smatch match;
        ASSERT_TRUE(std::regex_match(datagram, match, form)) << datagram;
        if (match[1].matched) {
            news.push_back(match[1]);
        }
    }
    EXPECT_GT(datagrams, news.size());
    EXPECT_THAT(news, ElementsAre(R"("beginTime":1.0,"endTime":2.0,"beginPosition":16,"endPosition":18)",
                                  R"("beginTime":2.0,"endTime":3.0,"beginPosition":18,"endPosition":20)"));
}

TEST_F(Studio, TheSynthesiserSoundsTheFirstAndTheLastNote) {
    folder.write("libfluidsynth.so.3", "a library beside the sheet is never loaded");
    const Outcome outcome = play(onSynth("d,,2 d,,4. d,,64 r64 r16.")).wait();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const auto heard = onsets();
    ASSERT_THAT(heard, SizeIs(3));
    EXPECT_GE(heard.front(), 0.5) << "the lead";
}

TEST_F(Studio, TheSynthesiserLoopsAndFollowsSaves) {
    Process player = play(onSynth("d,,1"), {"--loop", "--watch", "--verbose"});
    waitUntil("the second pass", [&] { return onsets().size() >= 2; });
    for (const char* events : {"r1", "r2 d,,2", "r1", "d,,2 d,,"}) {
        // Every playback has a synthesiser of its own, whose recording replaces the one before.
        const auto playbacks = [&] {
            const std::string log = player.err();
            const std::regex line("start playback");
            return std::distance(std::sregex_iterator(log.begin(), log.end(), line), {});
        };
        const auto before = playbacks();
        save("a.sheet", onSynth(std::string(events) + R"( | /volume: 100/)" + " r1"));
        waitUntil("the next playback", [&] { return playbacks() > before; });
        if (events != std::string("r1")) {
            waitUntil("the new version to sound", [&] { return !onsets().empty(); });
            EXPECT_GE(onsets().front(), 0.5) << "the lead";
        }
    }
    player.signal(SIGTERM);
    EXPECT_EQ(player.wait().status, 0);
    EXPECT_THAT(player.err(), Not(HasSubstr("[error]")));
}

TEST_F(Studio, SaysWhyTheSynthesiserCannotPlay) {
    const auto errorOf = [](Process player) {
        const Outcome outcome = player.wait();
        EXPECT_EQ(outcome.status, 255);
        return outcome.err;
    };
    EXPECT_EQ(errorOf(play(R"(device: out fluidSynth _useFont="a.sheet";)")),
              "[error] Loading the SoundFont " + folder / "a.sheet" + "  failed!\n");

    folder.write("alsa.conf", "");
    EXPECT_EQ(errorOf(play(onSynth("c1"))), "[error] fluidsynth could not open an audio driver\n");

    const std::string broken = folder.write("bin/libfluidsynth.so.3", "no library");
    std::filesystem::copy_file(SCOREPLAYER, folder / "bin/scoreplayer");
    EXPECT_THAT(errorOf(Process({folder / "bin/scoreplayer", folder / "a.sheet"})),
                StartsWith("[error] loading library \"" + broken + "\" failed: \n"));
}

} // namespace
} // namespace test
