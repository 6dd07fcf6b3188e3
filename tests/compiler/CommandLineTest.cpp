/*
 * Runs scorecompiler from bash as a user would and checks its exit status, its streams and the
 * files it leaves. The tests work through tables of shell lines in a temporary folder, and where a
 * failure or a signal is expected they compare the files before and after. The rows of one table
 * share that folder and run in order, so files that one row makes are still there for the next.
 */
#include "support/Process.h"

#include <gmock/gmock.h>

#include <csignal>

namespace test {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

// GoogleTest makes a new fixture for each test, so permissions, links and files changed by one
// test do not reach another.
class CommandLine : public testing::Test {
protected:
    /// Runs a line of the shell, in which $0 is scorecompiler.
    Outcome shell(const std::string& line) const { return run({"bash", "-c", line, SCORECOMPILER}, folder.path()); }

    /// Keeps even the superuser from writing where the permissions forbid it.
    const std::string withoutPrivileges = "$(test $EUID = 0 && echo setpriv --bounding-set=-dac_override) ";

    // s.lua prints once when it is loaded and once more when Lua collects kept as its state
    // closes, so a script's text can come before and after the compile's own. Its perform returns
    // the events unchanged, which makes talks.sheet compile to the same file as songs/a.sheet. In
    // fails.sheet the x names nothing, and old.mid stands for an earlier result.
    Folder folder{{{"songs/a.sheet", "[{c1}]"},
                   {"bad.sheet", "?"},
                   {"old.mid", "earlier"},
                   {"talks.sheet", R"(using "s.lua"; [{/mod: s/ c1}])"},
                   {"fails.sheet", R"(using "s.lua"; [{/mod: s/ c1 x}])"},
                   {"s.lua", "print('hello') function perform(e) return e end "
                             "kept = setmetatable({}, {__gc = function() print('late') end})"}}};
};

TEST_F(CommandLine, AnswersWithTheRightStatusOnTheRightStream) {
    const std::string notAPosition = ": a position is a finite number of quarters, 0 or more\n";
    // The status is 255 when the compile or the writing fails and 1 when the command line itself
    // is wrong. With --mode json a failed compile reports on standard output and leaves standard
    // error empty. Both patterns must match the whole stream; a dot also matches a line break, so
    // [^\n] is what holds a path to its line.
    const struct {
        std::string line;
        int status;
        std::string out, err; // Regular expressions.
    } cases[] = {
        {"$0 --help bad.sheet", 0, "Allowed options:\n  --help +produce help message\n  --input arg .*--end arg .*\n\n",
         ""},
        {"$0 --version", 0, "[0-9.]+@[0-9a-z]+\n", ""},
        {"$0", 255, "", "\\[error] missing input file\n"},
        {"$0 --mode json", 255, "\\{\"errorMessage\":\"missing input file\"}\n", ""},
        {"$0 none.sheet", 255, "", "\\[error] no such file: none.sheet\n"},
        {"$0 none.sheet --mode json", 255, "\\{\"errorMessage\":\"no such file: none.sheet\"}\n", ""},
        {"$0 songs", 255, "", "\\[error] a folder, not a file: songs\n"},
        {"ln -s /dev/zero z.sheet; $0 z.sheet", 255, "", "\\[error] larger than 128 MiB: z.sheet\n"},
        {"ln -s l.sheet l.sheet; $0 l.sheet", 255, "",
         "\\[error] could not read l.sheet: Too many levels of symbolic links\n"},
        {"mkdir d.chords; echo 'using \"d.chords\";' >u.sheet; $0 u.sheet", 255, "",
         "\\[error] in file /.*/u.sheet:1\na folder, not a file: d.chords\nusing \"d.chords\";\n      \\^~~~~\n"},
        {"ln -s l.chords l.chords; echo 'using \"l.chords\";' >u.sheet; $0 u.sheet --mode json", 255,
         "\\{\"sourceId\":[0-9]+,\"positionBegin\":6,\"sourceFile\":\"/.*/u.sheet\",\"errorMessage\":\"could not read "
         "l.chords: Too many levels of symbolic links\"}\n",
         ""},
        // Each place once, in the order searched: the program's two, the sheet's folder and the working directory.
        {"echo 'using \"none.chords\";' >songs/u.sheet; mkdir other; cd other; $0 ../songs/u.sheet", 255, "",
         "\\[error\\] in file /.*/songs/u.sheet:1\ncould not find none.chords\nsearched here:\n/[^\n]*/bin\n/[^\n]*\n"
         "/[^\n]*/songs\n/[^\n]*/other\nusing \"none.chords\";\n.*"},
        {"echo 'using \"none.chords\";' >songs/u.sheet; cd songs; $0 u.sheet --mode json", 255,
         "\\{\"sourceId\":[0-9]+,\"positionBegin\":6,\"sourceFile\":\"/.*/songs/u.sheet\",\"errorMessage\":\"could not "
         "find none.chords\\\\nsearched "
         "here:\\\\n/[^\n]*/bin\\\\n/[^\n]*\\\\n/[^\n]*/songs\"}\n",
         ""},
        {"{ printf '[ { '; printf '(%.0s' {1..201}; printf c; printf ')%.0s' {1..201}; printf ' } ]'; } >g.sheet; $0 "
         "g.sheet",
         255, "", "\\[error] in file /.*/g.sheet:1\ngroups nest at most 200 deep\n.*"},
        {"{ printf '[ { '; printf '(%.0s' {1..201}; printf c; printf ')%.0s' {1..201}; printf ' } ]'; } >g.sheet; "
         "$0 g.sheet --mode json",
         255,
         "\\{\"sourceId\":[0-9]+,\"positionBegin\":204,\"sourceFile\":\"/.*/g.sheet\",\"errorMessage\":\"groups nest "
         "at most 200 deep\"}\n",
         ""},
        {"{ printf '[ { '; printf '(%.0s' {1..200}; printf c1; printf ')%.0s' {1..200}; printf ' } ]'; } >g.sheet; $0 "
         "g.sheet",
         0, "", ""},
        {"yes '[{c1}]' | head -n 65536 >t.sheet; $0 t.sheet", 255, "",
         "\\[error] in file /.*/t.sheet:65536\na midi file holds at most 65535 tracks\n.*"},
        {"yes '[{c1}]' | head -n 65536 >t.sheet; $0 t.sheet --mode json", 255,
         "\\{\"sourceId\":[0-9]+,\"positionBegin\":458746,\"sourceFile\":\"/.*/t.sheet\",\"errorMessage\":\"a midi "
         "file holds at most 65535 tracks\"}\n",
         ""},
        // Two hundred times as many notes as are written, and the jump is what makes them too many.
        {"{ printf '[ { /mark: m/ '; yes c64 | head -n 84000 | tr '\\n' ' '; printf '| /jump: m _repeat=199/ } ]'; } "
         ">e.sheet; "
         "$0 e.sheet",
         255, "", "\\[error] in file /.*/e.sheet:1\nthe piece has more than 16777216 events\n.*"},
        {"{ printf '[ { /mark: m/ '; yes c64 | head -n 84000 | tr '\\n' ' '; printf '| /jump: m _repeat=199/ } ]'; } "
         ">e.sheet; "
         "$0 e.sheet --mode json",
         255,
         "\\{\"sourceId\":[0-9]+,\"positionBegin\":336016,\"sourceFile\":\"/.*/e.sheet\",\"errorMessage\":\"the piece "
         "has more than 16777216 events\"}\n",
         ""},
        {"echo 'using \"none.chords\";' >u.sheet; $0 u.sheet", 255, "",
         "\\[error\\] in file /.*/u.sheet:1\ncould not find none.chords\nsearched here:\n.*"},
        {"ln -s /dev/zero z.chords; echo 'using \"z.chords\";' | $0 /dev/stdin", 255, "",
         "\\[error\\] in file /dev/stdin\nnot a regular file: z.chords\n"},
        {"mkfifo f.lua; echo 'using \"f.lua\";' | $0 /dev/stdin", 255, "",
         "\\[error\\] in file /dev/stdin\nnot a regular file: f.lua\n"},
        {"printf 'tempo: 100;\\n[ { c4 d e' | $0 /dev/stdin", 255, "",
         "\\[error\\] in file /dev/stdin\nsyntax error\n"},
        {"echo '[{ c2 | }]' | $0 /dev/stdin --output /dev/null", 0, "",
         "\\[warning\\] in file /dev/stdin\nbar is 2 quarter\\(s\\) too short\n"},
        {"$0 fails.sheet --output /dev/stdout", 255, "", "hello\n.*could not resolve alias: x\n.*late\n"},
        {"$0 fails.sheet --mode json 2>&-", 255, "\\{.*\"errorMessage\":\"could not resolve alias: x\"}\n", ""},
        {"$0 one two", 1, "", "option '--input' cannot be specified more than once\n"},
        {"$0 --begin x", 1, "", "the argument \\('x'\\) for option '--begin' is invalid\n"},
        {"$0 songs/a.sheet --begin=-5", 1, "",
         "the argument \\('-5'\\) for option '--begin' is invalid" + notAPosition},
        {"$0 songs/a.sheet --begin=-inf", 1, "",
         "the argument \\('-inf'\\) for option '--begin' is invalid" + notAPosition},
        {"$0 songs/a.sheet --end nan", 1, "", "the argument \\('nan'\\) for option '--end' is invalid" + notAPosition},
        {"$0 songs/a.sheet --end inf", 1, "", "the argument \\('inf'\\) for option '--end' is invalid" + notAPosition},
        {"$0 songs/a.sheet --begin 3 --end 1", 1, "",
         "the argument \\('1'\\) for option '--end' is invalid: the end must lie after the begin, which is 3\n"},
        {"$0 songs/a.sheet --end=2.0 --begin=2", 1, "",
         "the argument \\('2.0'\\) for option '--end' is invalid: the end must lie after the begin, which is 2\n"},
        {"$0 songs/a.sheet --end 0", 1, "",
         "the argument \\('0'\\) for option '--end' is invalid: the end must lie after the begin, which is 0\n"},
        // A command line that does not parse leaves standard output empty in every mode.
        {"$0 songs/a.sheet --mode json --begin -1", 1, "",
         "the argument \\('-1'\\) for option '--begin' is invalid" + notAPosition},
        {"$0 songs/a.sheet --mode validate --bogus", 1, "", "unrecognised option '--bogus'\n"},
        {"$0 songs/a.sheet --mode json --begin 2 --end 2", 1, "", "the argument \\('2'\\) for option '--end' .*"},
        {"$0 songs/a.sheet --verbose", 0, "",
         "\\[info] \tOSTINOVA \n.*\tMIDI ppq value: 5000\n\n\\[info] parsing 'songs/a.sheet'\n\\[info] search "
         "paths:\n.*"
         "\\[info] compiling 'songs/a.sheet'\n\\[info] preprocess '/.*/a.sheet'\n\\[info] aplying conduction rules\n"
         "\\[info] write document\n\\[info] wrote 36 bytes\n"},
        {"$0 songs/a.sheet --debug", 0, "", ".*parsing 'songs/a.sheet'\n\\[info] compiling .*"},
    };
    // positionBegin counts from 0. In g.sheet four characters precede the groups, so the 201st
    // parenthesis stands at 4 + 200 = 204. In t.sheet a line takes 7 bytes, so the refused track,
    // number 65536, opens at 65535 * 7 + 1 = 458746. In e.sheet 14 + 84000 * 4 + 2 = 336016 is the
    // place of the jump, and 84000 notes played 200 times are 16800000, above the limit of
    // 16777216 events.
    for (const auto& row : cases) {
        const Outcome outcome = shell(row.line);
        EXPECT_EQ(outcome.status, row.status) << row.line;
        EXPECT_THAT(outcome.out, MatchesRegex(row.out)) << row.line;
        EXPECT_THAT(outcome.err, MatchesRegex(row.err)) << row.line;
    }
}

TEST_F(CommandLine, WritesTheSameFileToEveryKindOfDestination) {
    // Without --output the file takes the sheet's name plus .mid in the working folder, not beside
    // the sheet. Its bytes are the measure for the rows below.
    ASSERT_EQ(shell("$0 --input songs/a.sheet --mode JSON").status, 0);
    const std::string expected = folder.read("a.sheet.mid");
    // Each line must bring the file to its own standard output, so a script's print that strayed
    // there would show as a difference. The 288 bytes of seq 99 are longer than the new content,
    // so writing in place without cutting the file would leave a tail. The file gone is unlinked
    // while open, and grep shows any file made under its name. The reader of the pipe starts
    // first, because opening a pipe waits for the other end. The last line checks that a link
    // stays a link and its target keeps mode 640.
    for (const std::string& line : std::vector<std::string>{
             "$0 songs/a.sheet --output /dev/stdout",
             "$0 songs/a.sheet --output /dev/stdout | cat",
             "$0 talks.sheet --output /dev/stdout",
             "$0 talks.sheet --output /dev/stdout 2>&-",
             "seq 99 >open; exec 3<>open; $0 songs/a.sheet --output /dev/fd/3 && cat <&3",
             "exec 3<>gone; rm gone; $0 songs/a.sheet --output /dev/fd/3 && cat <&3; ls | grep gone",
             "seq 99 >songs/b.mid; chmod -w songs; " + withoutPrivileges +
                 "$0 songs/a.sheet --output songs/b.mid; chmod +w songs; cat songs/b.mid",
             "cat songs/a.sheet | $0 /dev/stdin --output new.mid && cat new.mid",
             "mkfifo pipe && { cat pipe & $0 songs/a.sheet --output pipe; wait; }",
             "chmod 640 old.mid && ln -s old.mid link && $0 songs/a.sheet --output link && "
             "test -L link -a $(stat -c %a old.mid) = 640 && cat old.mid",
         }) {
        EXPECT_EQ(shell(line).out, expected) << line;
    }
}

TEST_F(CommandLine, AFailureIsReportedAndLeavesEverythingAsItWas) {
    // Covers the names as well as the content: a draft left behind would change the listing, and a
    // partial write the text of old.mid.
    const std::string before = shell("ls -A; cat old.mid").out;
    // ulimit -f 0 binds the files that the subshell writes, so the message goes through a pipe to
    // a cat outside the limit, and pipefail hands on the compiler's status, which that cat would
    // hide with 0. Passing the limit raises SIGXFSZ, whose default is to end the process; a status
    // of 255 shows that the compiler came through to report the error.
    const std::pair<std::string, std::string> cases[] = {
        {"$0 bad.sheet --output old.mid", "syntax error"},
        {"$0 songs/a.sheet --output none/a.mid", "could not write none/a.mid: No such file or directory"},
        {"$0 songs/a.sheet --output songs", "could not write songs: Is a directory"},
        {"$0 songs/a.sheet --output /dev/full", "could not write /dev/full: No space left on device"},
        {"set -o pipefail; (ulimit -f 0; $0 songs/a.sheet --output old.mid 2>&1) | cat >&2", "old.mid: File too large"},
        {"set -o pipefail; (ulimit -f 0; $0 songs/a.sheet --output /dev/fd/3 2>&1 3<>old.mid) | cat >&2", "too large"},
        {"chmod -w old.mid; " + withoutPrivileges + "$0 songs/a.sheet --output old.mid", "old.mid: Permission denied"},
        {"$0 songs/a.sheet --mode json >/dev/full", "could not write to standard output"},
        {"$0 bad.sheet --mode json >/dev/full", "syntax error"},
        {"$0 --help >&-", "could not write to standard output"},
    };
    for (const auto& [line, message] : cases) {
        const Outcome outcome = shell(line);
        EXPECT_EQ(outcome.status, 255) << line;
        // When the JSON report cannot be written to /dev/full, the compile error is still expected
        // here, on standard error.
        EXPECT_THAT(outcome.err, HasSubstr(message)) << line;
        EXPECT_EQ(shell("ls -A; cat old.mid").out, before) << line;
    }
}

TEST_F(CommandLine, NeverWritesOverADocumentThatItReads) {
    // An unmatched pattern is echoed as it stands, so .ostinova-* prints itself until a draft is
    // left behind. The top folder is not listed, since rows add links to it.
    const std::string documents = "cat songs/a.sheet talks.sheet s.lua; ls -A songs; echo .ostinova-*";
    const std::string before = shell(documents).out;
    const std::string sheet = "\\[error] the output is the sheet itself: ";
    const std::string used = "\\[error] the output is a document that the sheet uses: ";
    // The same file is reached by another spelling, a symbolic link, a hard link and a linked
    // folder, so comparing the texts of paths would not do. The message repeats the path as
    // --output gave it.
    const std::pair<std::string, std::string> cases[] = {
        {"$0 songs/a.sheet --output songs/a.sheet", sheet + "songs/a.sheet\n"},
        {"cd songs; $0 ../songs/a.sheet --output ./a.sheet", sheet + "./a.sheet\n"},
        {"ln -s songs/a.sheet link; $0 songs/a.sheet --output link", sheet + "link\n"},
        {"ln songs/a.sheet hard; $0 hard --output songs/a.sheet", sheet + "songs/a.sheet\n"},
        {"$0 talks.sheet --output talks.sheet", sheet + "talks.sheet\n"},
        {"$0 talks.sheet --output s.lua", used + "s.lua\n"},
        {"ln -s . here; $0 talks.sheet --output here/s.lua", used + "here/s.lua\n"},
    };
    for (const auto& [line, error] : cases) {
        const Outcome outcome = shell(line);
        EXPECT_EQ(outcome.status, 255) << line;
        EXPECT_THAT(outcome.err, MatchesRegex(error)) << line;
        EXPECT_EQ(shell(documents).out, before) << line;
    }
}

TEST_F(CommandLine, ASignalWhileTheFileIsWrittenLeavesTheEarlierOne) {
    // Some megabytes, so that writing them takes long enough to be caught at it.
    std::string notes;
    // 1280 * 8 = 10240 notes, played 200 times through the jump, make 2048000; with an on and an
    // off each that is 4096000 events, below the limit of 16777216.
    for (int note = 0; note < 1280; ++note) {
        notes += "c64 d e f g a b c' ";
    }
    folder.write("long.sheet", "[ { /mark: m/ " + notes + "| /jump: m _repeat=199/ } ]");
    const std::string before = shell("ls -A; cat old.mid").out;
    // Starts it in the background, and signals it once the draft is there.
    const auto signalWhileWriting = [](const std::string& signal) {
        // kill -0 sends nothing and only asks whether the compiler still runs, so that the loop
        // ends even if no draft is ever seen. wait then answers with the compiler's status, or 128
        // plus the signal's number if that ended it: 130 for SIGINT.
        return "$0 long.sheet --output old.mid & until compgen -G '.ostinova-*' >/dev/null || ! kill -0 $!; do :; "
               "done; "
               "kill -" +
               signal + " $!; wait $!";
    };
    const std::pair<std::string, int> cases[] = {
        // Job control, so that the background job does not ignore SIGINT.
        {"set -m; " + signalWhileWriting("INT"), 128 + SIGINT},
        {signalWhileWriting("TERM"), 128 + SIGTERM},
        {signalWhileWriting("HUP"), 128 + SIGHUP},
    };
    // On a busy machine the signal may come only once the new file stands, which is then right to stay: try again.
    constexpr int attempts = 5;
    for (const auto& [line, status] : cases) {
        bool isKept = false;
        int outcome = 0;
        for (int attempt = 0; attempt < attempts && !isKept; ++attempt) {
            // An attempt whose signal came too late has replaced the file, so each one starts from
            // the earlier text again.
            folder.write("old.mid", "earlier");
            outcome = shell(line).status;
            isKept = shell("ls -A; cat old.mid").out == before;
        }
        EXPECT_TRUE(isKept) << line;
        // Belongs to the last attempt, which is the one that kept the file if any did.
        EXPECT_EQ(outcome, status) << line;
    }
    // Without job control the background job ignores SIGINT, and so goes on to the end.
    EXPECT_EQ(shell(signalWhileWriting("INT")).status, 0);
    EXPECT_THAT(shell("ls -A").out, testing::Not(HasSubstr(".ostinova")));
    EXPECT_THAT(folder.read("old.mid"), testing::StartsWith("MThd"));
}

TEST_F(CommandLine, ASignalDuringAScriptsShellCommandStopsTheCompile) {
    folder.write("slow.sheet", R"(using "slow.lua"; [{/mod: slow/ c1}])");
    // The touch tells the waiting shell line that the command has begun, and the sleep keeps it
    // running long enough to be signalled.
    const std::string execute = "os.execute('touch begun; sleep 5')";
    const std::string popen = "io.popen('touch begun; sleep 5'):close()";
    const struct {
        std::string call;
        std::string signal;
        std::string target; // The compiler alone, or its whole process group as a terminal signals it.
    } cases[] = {
        {execute, "INT", "$!"}, {execute, "INT", "-- -$!"}, {execute, "TERM", "$!"}, {execute, "TERM", "-- -$!"},
        {popen, "INT", "$!"},   {popen, "INT", "-- -$!"},   {popen, "TERM", "$!"},
    };
    for (const auto& [call, signal, target] : cases) {
        const std::string row = call + ", SIG" + signal + " to " + target;
        folder.write("slow.lua", "function perform(e) " + call + " return e end");
        // Taken after slow.lua is written. The line below removes begun again: left there, it
        // would change the listing and let the next row signal before its command has started. The
        // minus before $! addresses the process group, and -- keeps kill from reading it as an
        // option. The status is saved at once, because the kill and rm that follow would replace
        // it.
        const std::string before = shell("ls -A; cat old.mid").out;
        // Job control gives the compiler a process group of its own, and keeps it from ignoring SIGINT. What is left
        // of the command goes with that group.
        const Outcome outcome =
            shell("set -m; $0 slow.sheet --output old.mid & until test -e begun || ! kill -0 $!; "
                  "do :; done; kill -" +
                  signal + " " + target + "; wait $!; status=$?; kill -KILL -- -$! 2>&-; rm begun; exit $status");
        // std::system ignores SIGINT while it waits for its command; under that rule the compile
        // in the first rows would outlive the signal and answer 0.
        EXPECT_EQ(outcome.status, 128 + (signal == "INT" ? SIGINT : SIGTERM)) << row;
        EXPECT_EQ(shell("ls -A; cat old.mid").out, before) << row;
    }
}

} // namespace
} // namespace test
