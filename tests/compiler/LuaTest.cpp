/*
 * Runs Lua scripts as modifications of notes and as voicings of chords, and checks what they are
 * given, what becomes of their results and how their failures are reported. Builders wrap a
 * fragment of Lua into the function that the compiler calls, perform for notes or solve for
 * voicings, and add a sheet that uses it as s.lua. The same kind of case then serves for printed
 * output, for notes and for errors, depending on the check it is handed to.
 */
#include "Compilation.h"

namespace test {
namespace {

const std::string usesScript = R"(using "s.lua"; )";

/// The script's function is the modification of every note.
Case mod(const std::string& what, const std::string& body, const std::string& expected,
         const std::string& events = "c1") {
    // The body has to end with its return or be without one, as "end" follows directly. The
    // fragment can use e for the first event as well as the function's parameters.
    return {what,
            usesScript + voice("/mod: s/ " + events),
            expected,
            {{"s.lua", "function perform(events, parameters, time) local e = events[1] " + body + " end"}}};
}

/// The script's function voices the degrees over the chords.
Case voicing(const std::string& what, const std::string& body, const std::string& expected,
             const std::string& chords = "C", const std::string& degrees = "I1") {
    // The template's degrees and the chord track meet in solve, which gets the chord and the
    // pitches asked for. The expected text stands before the chords and degrees so that these can
    // have defaults.
    return {what,
            usesScript + R"(using "std.chords"; [type: template; name: t; {/voicingStrategy: s/ )" + degrees +
                "}] [type: accomp; {" + chords + "}]",
            expected,
            {{"s.lua", "function solve(chord, pitches, parameters, time) " + body + " end"}}};
}

Case script(const std::string& what, const std::string& text, const std::string& events, const std::string& expected) {
    // Here the text is the whole script, and the events must name it themselves.
    return {what, usesScript + voice(events), expected, {{"s.lua", text}}};
}

std::string printed(const Compilation& compilation) {
    // What a script prints in a normal run ends up in the program's output, which lets the tests
    // look at values from inside Lua.
    return compilation.outcome.out;
}

TEST(Lua, ScriptsSeeTheMusic) {
    // The entry 5 is no parameter and is passed over, so a is the first positional argument and b
    // the second.
    const std::string printsParameters = "parameters = {{name = 'a', default = 3}, 5, {name = 'b', default = 'x'}} "
                                         "function perform(e, p) io.write(p.a, p.b, ' ') return e end";
    expectAll(
        printed,
        {
            mod("an event",
                "print(e.type, e.pitches[2].pitch, e.pitches[2].octave, e.tags[1], e.tags[2], e.duration, e.offset,"
                "e.velocity, e.isTied, e.trackId) return {}",
                "note\t4.0\t1.0\ta\tb\t4.0\t0.0\t0.7\tfalse\t0.0\n", R"("b a"@<c e'>1)"),
            mod("a tie chain", "print(e.isTied, e.tiedDuration, e.totalTiedDuration) return {}",
                "true\t6.0\t6.0\ntrue\t4.0\t6.0\nfalse\t2.0\t6.0\n", "c2~ c~ | c r"),
            mod("the time", "print(time.quarterPosition, time.signatureNumerator, time.sinatureDenominator) return {}",
                "1.0\t3.0\t8.0\n", "/signature: 3 8/ r4 c8"),
            script("arguments last until the next command, which starts from the defaults", printsParameters,
                   "/do: s 1 y/ c c /do: s _b=z/ c /do: s/ c", "1y 1y 3z 3x "),
            {"each voice has a state of its own",
             usesScript + "[{/mod: s/ c2 /do: s/ c} {/mod: s/ c1}]",
             "1231",
             {{"s.lua", "n = 0 function perform(e) n = n + 1 io.write(n) return e end"}}},
            script("shell commands answer as Lua's do, and a pipe that closes ends them quietly",
                   "print(os.execute('exit 3')) print(os.execute('kill -9 $$')) print(os.execute()) "
                   "print(os.execute('yes | head -c 1 >/dev/null')) function perform(e) return e end",
                   "/mod: s/ c1", "nil\texit\t3\nnil\tsignal\t9\ntrue\ntrue\texit\t0\n"),
            script("only strings become tags",
                   "function perform(e) print(table.unpack(e[1].tags)) e[1].tags = {'a', 5, true, '6'} return e end",
                   "/mod: s/ /mod: s/ c1", "\n6\ta\n"),
            {"a voicing's arguments and time",
             usesScript + R"(using "std.chords"; [type: template; name: t; {/voicingStrategy: s 1 _b=z/ r4 I2.}]
                             [type: accomp; {C}])",
             "1\tz\t1.0\n",
             {{"s.lua", "parameters = {{name = 'a'}, {name = 'b'}} "
                        "function solve(_, _, p, time) print(p.a, p.b, time.quarterPosition) return {} end"}}},
            voicing("a chord",
                    "print(chord.strBase, chord.strOptions, chord.rootPitch, chord.degrees[7], chord:has7(),"
                    "chord:has9(), chord:isDegreeAdjunct(7), chord:isDegreeAdjunct(2)) return {}",
                    "F#\t7\t6\t10\ttrue\tfalse\tfalse\tnil\n?\t\t-1\t11\tfalse\tfalse\ttrue\tnil\n", "F#7 | Cb"),
            voicing("the degrees",
                    "print(#pitches[1], pitches[1][2].octave, pitches[3][1].degreeValue,"
                    "pitches[2][1].degreeValue, pitches[7][1].isForced) return {}",
                    "2\t1\t3\tnil\ttrue\n", "C", "<I IIIb I' II !VII>1"),
        });
}

TEST(Lua, WhatScriptsReturnSounds) {
    // A repeat must not run on the result of the first pass, or the octave would be inserted
    // twice. Entries that are no event are dropped. Fields are read through metatables, so an
    // event can inherit the rest from another. In the voicing, G has root 7, and an octave lower
    // gives 60 + 7 - 12 = 55; 0.5 is cut to 0 and a missing octave counts as 0. In the last case
    // the names m1 with voice 1 and m with voice 11 would join to the same text, m11, and must
    // still lead to two scripts.
    expectAll(
        &Compilation::notes,
        {
            mod("the same events", "return events", "60@0-3 62@3-4", "c2~ c4 d"),
            mod("a repeat plays the music again, and does not stack the modification",
                "table.insert(e.pitches, {pitch = 0, octave = 1}) return events", "60@0-4 72@0-4 60@4-8 72@4-8",
                "c1 :|"),
            {"a note of a pitch map",
             usesScript + R"(using "d.pitchmap"; [{/mod: s/ x1}])",
             "42@0-4",
             {{"s.lua", "function perform(e) return e end"}, {"d.pitchmap", "\"x\": f#,,"}}},
            {"modules are found where documents are",
             R"(using "lib/b.config"; using "scripts/s.lua"; [{/mod: s/ c1}])",
             "60@0-4",
             {{"lib/b.config", R"(using "../std.chords";)"},
              {"lib/same.lua", "return function(e) return e end"},
              {"scripts/s.lua", "perform = require 'same'"}}},
            mod("none, junk and unknown types", "return {1, {type = 'unknown'}, {}}", ""),
            mod("a new one that inherits",
                "return {e, setmetatable({offset = 1, pitches = {{pitch = 7}}}, {__index = e})}", "60@0-4 67@1-5"),
            voicing("a voicing", "return {{pitch = chord.rootPitch, octave = -1}, 5, {pitch = 0.5}}", "55@0-4 60@0-4",
                    "G"),
            {"a script comes before a built-in",
             R"(using "arpeggio.lua"; [{/mod: arpeggio/ c1}])",
             "",
             {{"arpeggio.lua", "function perform() return {} end"}}},
            {"modules are found beside it, whatever the folder's name",
             R"(using "it's/s.lua"; [{/mod: s/ c1}])",
             "60@0-4",
             {{"it's/s.lua", "perform = require 'same'"}, {"it's/same.lua", "return function(e) return e end"}}},
            script("a module written in C finds Lua in the program",
                   "package.cpath = '" LUA_MODULE "' perform = require 'identity'", "/mod: s/ c1", "60@0-4"),
            {"the name m1 in voice 1 is not m in voice 11",
             R"(using "m.lua"; using "m1.lua"; [{} {/mod: m1/ c1} {}{}{}{}{}{}{}{}{} {/mod: m/ d1}])",
             "62@0-4",
             {{"m1.lua", "function perform() return {} end"}, {"m.lua", "function perform(e) return e end"}}},
        });
    // A bend needs neither pitches nor a duration. The value 1 becomes 16383, the top of MIDI's
    // 14-bit range, at quarter 2, where the offset puts it.
    expectAll(events("Pitch_bend_c"),
              {mod("a bend", "return {{type = 'pitchBend', pitchBendValue = 1, offset = 2}}", "1@2:0,16383")});
}

TEST(Lua, OddResultsAreHarmless) {
    // Times before the start become 0 and a negative length becomes none. An offset moves its own
    // event and not the place of the voice, so the d still begins at 2 after a c that was sent far
    // back.
    expectAll(
        &Compilation::notes,
        {
            mod("no length, before the start", "e.offset = -9 e.duration = -1e300 return events", "60@0-0"),
            mod("a tie that begins after its voice has ended", "e.offset = 9 e.isTied = true return events", "60@9-9"),
            mod("a huge offset leaves the voice where it was",
                "if time.quarterPosition < 2 then e.offset = -1e300 end return events", "60@0-0 62@2-4", "c2 d"),
        });
}

TEST(Lua, FailuresAreOrdinaryErrors) {
    // The sheet that mod builds with its default events, followed by the marks under c1. The 47
    // spaces fit this text alone; a case with other events or another beginning of the sheet needs
    // its own line.
    const std::string atTheNote = "\n" + usesScript + voice("/mod: s/ c1") + "\n" + std::string(47, ' ') + "^~~~~\n";
    // The values sit around the edges of the number types. 1 << 32 would become 0 if it were cut
    // to 32 bits, and so pass as an ordinary octave. 2^63 is the first value above a 64-bit
    // integer, while -2^63 is the lowest one inside. The long bend works because the modifications
    // run in the order written: s stretches the note before bend gets it. Objects such as chord
    // are valid during their own call: kept works for C and fails for G. Their methods check what
    // they are called on, so another object or a table made by hand is an error too.
    expectErrors({
        script("a syntax error", "function (", "/mod: s/ c1", "\"mod\", \n./s.lua: ./s.lua:1: "),
        script("no function", "", "/mod: s/ c1", "'./s.lua': failed to execute script:\n  missing 'perform' function"),
        script("a parameter without a name", "parameters = {{}} function perform() end", "/mod: s/ c1",
               "failed to process lua parameters table: \n    missing parameter string value name"),
        script("a parameter without a value", "parameters = {{name = 'b'}} function perform() end", "/mod: s/ c1",
               "failed to push parameter values to lua script:\nmissing value for: b" + atTheNote),
        script("globals that fail", "setmetatable(_G, {__index = function() error('strict', 0) end})", "/mod: s/ c1",
               "./s.lua: strict"),
        mod("an error", "error('boom', 0)", "[error] in file ./a.sheet:1\n./s.lua: boom" + atTheNote),
        mod("a table as error", "error({})", "./s.lua: (error object is a table value)"),
        mod("no result", "", "lua result is not a table"),
        mod("no pitches", "return {{type = 'note'}}", "missing pitches"),
        mod("a metamethod that fails", "return {setmetatable({}, {__index = function() error('meta', 0) end})}",
            "./s.lua: meta"),
        mod("a finaliser that fails", "setmetatable({}, {__gc = function() error('late') end}) collectgarbage()",
            "late"),
        mod("NaN", "e.offset = 0/0 return events", "not a finite number" + atTheNote),
        mod("infinity", "e.duration = 1/0 return events", "not a finite number"),
        mod("less than any number", "e.offset = -1/0 return events", "not a finite number" + atTheNote),
        mod("a velocity that is no number", "e.velocity = 0/0 return events",
            "the velocity that the script returns is not a finite number" + atTheNote),
        mod("a bend that is no number", "return {{type = 'pitchBend', offset = 0, duration = 1, pitchBendValue = 0/0}}",
            "the pitchBendValue that the script returns is not a finite number"),
        mod("a note that no file can hold", "e.offset = 1e12 return events",
            "[error] in file ./a.sheet:1\ninvalid tick length: the time from the event before this one, 1e+12 "
            "quarters, is more than the 53687 that a file can hold between two events" +
                atTheNote),
        mod("a huge octave", "e.pitches[1].octave = math.maxinteger return events", "invalid note value"),
        mod("one that would wrap round", "e.pitches[1].octave = 1 << 32 return events", "invalid note value"),
        mod("a pitch beyond whole numbers", "e.pitches[1].pitch = 1e300 return events",
            "invalid note value, the highest possible note is g'''''" + atTheNote),
        mod("an octave below them", "e.pitches[1].octave = -1e300 return events",
            "invalid note value, the lowest possible note is c,,,,," + atTheNote),
        mod("just beyond them", "e.pitches[1].pitch = 2^63 return events", "the highest possible note is g'''''"),
        mod("the lowest of them", "e.pitches[1].pitch = -2^63 return events", "the lowest possible note is c,,,,,"),
        mod("a degree below them", "return {{type = 'degree', duration = 1, pitches = {{pitch = 0, octave = -1e19}}}}",
            "the lowest possible note is c,,,,,"),
        mod("a pitch that is no number", "e.pitches[1].pitch = 0/0 return events",
            "the pitch that the script returns is not a finite number" + atTheNote),
        mod("an endless octave", "e.pitches[1].octave = -math.huge return events",
            "the octave that the script returns is not a finite number"),
        mod("a bend over ages", "e.duration = 1e12 return events", "the bend is too long", "/mod: bend/ c1"),
        voicing("a voicing's error", "return 1",
                "failed to process lua script: './s.lua'\nfailed to execute voicing function: 'solve'\nlua result is "
                "not a table"),
        voicing("a voicing beyond whole numbers", "return {{pitch = 0, octave = 1e300}}",
                "the highest possible note is g'''''\n...emplate; name: t; {/voicingStrategy: s/ I1}] [type: accomp; "
                "{C}]\n" +
                    std::string(43, ' ') + "^~~~~\n"),
        voicing("a stale chord", "kept = kept or chord kept:has7() return {}", "invalid cast for ALuaObject", "C | G"),
        voicing("the wrong object", "chord.has7(pitches)", "invalid cast for ALuaObject"),
        voicing("no object", "chord.has7()", "invalid cast for ALuaObject"),
        voicing("a made-up one", "chord.has7({__luaobjectref = 'x'})", "invalid stoll argument"),
    });
}

} // namespace
} // namespace test
