"""The music that the benchmarks use. It is random, but the same in every run."""
import random

SIDE_DOCUMENTS = {
    "bench.chords": "X: I=0 III=4 V=7\nXm: I=0 III=3 V=7\n",
    "bench.conductions": "onBeat(2 4) { velocity += 8; }\nfromPitch(g) nthBar(4) { duration = 50%; }\n"
                         "onBeat(1.5 3.5) { timeOffset += 1/6; velocity =&- 5; }\n",
    "accent.lua": "function perform(events) events[1].velocity = 1 return events end\n",
}
ABC_HEAD = "X:1\nT:Benchmark\nM:4/4\nL:1/8\nK:C\n"


def band(size):
    players = (f"instrumentDef: p{n} out _ch={n} _pc={n};\n" for n in range(size))
    return "tempo: 120;\ndevice: out midi 0;\n" + "".join(players)


def melody(tracks, bars, opening=""):
    """Tracks full of eighth notes, as a sheet and in ABC."""
    dice = random.Random(0)
    sheet, abc = [band(tracks)], [ABC_HEAD]
    for track in range(tracks):
        lines = [dice.choices("cdefgab", k=8) for _ in range(bars)]
        sheet += [f"[ instrument: p{track}; {{ {opening}\n", *(f"{n[0]}8 {' '.join(n[1:])} |\n" for n in lines), "} ]\n"]
        abc += [f"V:{track + 1}\n", *("".join(n).upper() + "|\n" for n in lines)]
    return "".join(sheet), "".join(abc)


def chart(bars):
    """A chord to each bar, played as oom-pah in eighths, as a sheet and in ABC."""
    chords = random.Random(0).choices(["C", "Dm", "Em", "F", "G", "Am"], k=bars)
    sheet = ('using "bench.chords";\n' + band(2)
             + "[ type: template; name: t; instrument: p0; { I,,8 r & r & r & r | } ]\n"
             + "[ type: template; name: t; instrument: p1; { r8 <I III V> r & r & r & | } ]\n"
             + "[ type: accomp; {\n" + " |\n".join(chords) + " } ]\n")
    return sheet, ABC_HEAD + "%%MIDI gchord fcfcfcfc\n" + "".join(f'"{chord}"z8|\n' for chord in chords)


def races():
    yield "a song of 1,024 notes", melody(tracks=2, bars=64)
    yield "64,000 notes in eight tracks", melody(tracks=8, bars=1000)
    yield "16,000 notes from chords", chart(bars=1000)


# What grows, the sheet for a number of bars, and the options.
GROWTH = [
    ("melody", lambda bars: melody(1, bars)[0], []),
    ("chords", lambda bars: chart(bars // 2)[0], []),
    ("ties and repeats", lambda bars: "[{" + " e2~ e4 g |: c1~ |^1 c :|^2 c |" * (bars // 2) + "}]", []),
    ("conducting", lambda bars: 'using "bench.conductions";' + melody(1, bars)[0], []),
    ("Lua", lambda bars: 'using "accent.lua";' + melody(1, bars // 2, "/mod: accent/")[0], []),
    ("JSON", lambda bars: melody(4, bars // 4)[0], ["--mode", "json"]),
]
