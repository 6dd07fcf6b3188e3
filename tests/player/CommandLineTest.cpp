/*
 * Runs the player's executables as processes and checks their status, output and errors. The table
 * covers command lines that end by themselves on a machine without MIDI: status 1 goes with
 * refused arguments, 255 with a sheet that cannot be compiled or played. The other two tests start
 * a player that would not end soon and stop it, one with playerstop and one with a signal.
 */
#include "support/Process.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>
#include <thread>

#include <sys/stat.h>

namespace test {
namespace {

using testing::MatchesRegex;

TEST(PlayerCommandLine, WorksOnAMachineWithoutMidi) {
    const Folder folder({{"silent.sheet", "[{c4 r2.}]"}, {"port.sheet", "device: out midi 0;"}, {"bad.sheet", "?"}});
    // An empty configuration leaves ALSA without devices, and the JACK name is that of a server
    // that does not run. `env` hands both on to whatever the row starts, also through bash and
    // timeout.
    const Command withoutMidi = {"env", "ALSA_CONFIG_PATH=/dev/null", "JACK_DEFAULT_SERVER=none"};
    const std::string notAPosition = ": a position is a finite number of quarters, 0 or more\n";
    // Opening the pipe for reading and writing does not block and keeps a reader, so later writes
    // meet a full pipe and not a broken one. dd fills it until a write would block, with its
    // complaint shut off. In `bash -c` the next argument is `$0`, here the player; if it hung,
    // timeout would kill it and the status would not be 0.
    const std::string intoAFullPipe = "mkfifo pipe; exec 3<>pipe; dd if=/dev/zero of=pipe oflag=nonblock 2>&-; timeout "
                                      "-s KILL 60 $0 silent.sheet >&3";
    const struct {
        Command command;
        int status;
        std::string out, err; // Regular expressions.
    } cases[] = {
        {{SCOREPLAYER, "--help"}, 0, "Allowed options:\n.*--list .*--win32-sigint-workaround .*", ""},
        {{SCOREPLAYER, "--version"}, 0, "[0-9.]+@[0-9a-z]+\n", ""},
        {{SCOREPLAYER, "--list", "--help"}, 0, "", ""},
        {{SCOREPLAYER, "silent.sheet", "--notime"}, 0, "", ""},
        {{SCOREPLAYER, "port.sheet", "--info"}, 0, "\\{\"sources\":.*\"duration\":0.0,\"warnings\":\\[]}\n", ""},
        {{SCOREPLAYER, "bad.sheet", "--info"}, 255, "\\{.*\"errorMessage\":\"syntax error\"}\n", ""},
        {{SCOREPLAYER, "port.sheet"},
         255,
         "",
         "\\[error] the device 'out' wants the MIDI port 0, which is not there; scoreplayer --list shows the ports\n"},
        {{SCOREPLAYER, "--mode", "json"}, 1, "", "unrecognised option '--mode'\n"},
        {{SCOREPLAYER, "silent.sheet", "--begin", "-1"},
         1,
         "",
         "the argument \\('-1'\\) for option '--begin' is invalid" + notAPosition},
        {{SCOREPLAYER, "silent.sheet", "--end", "nan"},
         1,
         "",
         "the argument \\('nan'\\) for option '--end' is invalid" + notAPosition},
        {{SCOREPLAYER, "silent.sheet", "--begin", "3", "--end", "1"},
         1,
         "",
         "the argument \\('1'\\) for option '--end' is invalid: the end must lie after the begin, which is 3\n"},
        {{SCOREPLAYER, "silent.sheet", "--begin", "2", "--end", "2", "--info"},
         1,
         "",
         "the argument \\('2'\\) for option '--end' is invalid: the end must lie after the begin, which is 2\n"},
        {{"timeout", "60", SCOREPLAYER, "silent.sheet", "--begin", "4", "--end", "8", "--loop"},
         0,
         "",
         "\\[warning] nothing to play: no note begins between 4 and 8\n"},
        {{SCOREPLAYER, "--funkfeuer", "localhost:noSuchService"},
         1,
         "",
         "cannot find the address 'localhost:noSuchService': [^:]+\n"},
        {{SCOREPLAYER, "--funkfeuer", "[::1]"}, 1, "", "the address '\\[::1]' needs a port from 1 to 65535\n"},
        {{SCOREPLAYER, "silent.sheet", "--notime", "--funkfeuer", "[::1]:9"}, 0, "", ""},
        {{SCOREPLAYER, "silent.sheet", "--funkfeuer", "[fe80::1]:9"},
         1,
         "",
         "cannot send to the address '\\[fe80::1]:9': [^:]+\n"},
        {{SCOREPLAYER, "--funkfeuer", "127.0.0.1"}, 1, "", "the address '127.0.0.1' needs a port from 1 to 65535\n"},
        {{SCOREPLAYER, "--funkfeuer", "127.0.0.1:65537"}, 1, "", ".* needs a port from 1 to 65535\n"},
        {{SCOREPLAYER, "silent.sheet", "--funkfeuer", "255.255.255.255:9"},
         1,
         "",
         "cannot send to the address '255\\.255\\.255\\.255:9': Permission denied\n"},
        {{"bash", "-c", intoAFullPipe, SCOREPLAYER}, 0, "", ""},
        {{PLAYERSTOP}, 1, "missing PID\n", ""},
        {{PLAYERSTOP, "nobody"}, 0, "could not access ipc queue on PID 0\n", ""},
        {{PLAYERSTOP, " 99999999999999999999 and more"},
         0,
         "could not access ipc queue on PID 99999999999999999999\n",
         ""},
    };
    for (const auto& row : cases) {
        Command command = withoutMidi;
        command.insert(command.end(), row.command.begin(), row.command.end());
        const Outcome outcome = run(command, folder.path());
        SCOPED_TRACE(testing::PrintToString(row.command));
        EXPECT_EQ(outcome.status, row.status);
        // MatchesRegex wants the whole output to match, so an empty pattern demands that nothing
        // is printed.
        EXPECT_THAT(outcome.out, MatchesRegex(row.out));
        EXPECT_THAT(outcome.err, MatchesRegex(row.err));
    }
}

TEST(PlayerCommandLine, PlayerstopStopsOnlyTheProcessNamed) {
    // A whole note at tempo 1 lasts four minutes, so the player does not end by itself before it
    // is stopped.
    const Folder folder(Files{{"long.sheet", "tempo: 1; [{c1}]"}});
    Process player({"env", "ALSA_CONFIG_PATH=/dev/null", "JACK_DEFAULT_SERVER=none", SCOREPLAYER, folder / "long.sheet",
                    "--notime", "--win32-sigint-workaround"});
    // `env` replaces itself with the player, so the id is the player's own.
    const std::string queue = "/dev/shm/sheet_ipc_" + std::to_string(player.id());
    // The wait also ends if the player has died without making a queue.
    while (!std::filesystem::exists(queue) && player.isRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The low 32 bits of this number are the player's id, since 2^45 adds nothing to them: a PID
    // cut to 32 bits would reach the player.
    const std::string beyond = std::to_string((std::int64_t{1} << 45) + player.id());
    EXPECT_EQ(run({PLAYERSTOP, beyond}).out, "could not access ipc queue on PID " + beyond + "\n");
    EXPECT_TRUE(std::filesystem::exists(queue));
    EXPECT_EQ(run({PLAYERSTOP, std::to_string(player.id())}).out, "");
    EXPECT_EQ(player.wait().status, 0);
}

TEST(PlayerCommandLine, ASignalEndsTheProcessWhileNothingPlays) {
    const Folder folder;
    ASSERT_EQ(::mkfifo((folder / "slow.sheet").c_str(), S_IRWXU), 0);
    Process player({SCOREPLAYER, folder / "slow.sheet"});
    // Opening a pipe for writing waits for a reader. It stays open and empty to the end of the
    // test, so the player's read neither gets text nor meets the end of the file.
    const std::ofstream neverWritten(folder / "slow.sheet"); // Opens once the player has begun to read.
    player.signal(SIGINT);
    EXPECT_EQ(player.wait().status, 128 + SIGINT);
}

} // namespace
} // namespace test
