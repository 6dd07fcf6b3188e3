"""Prints how punctual scoreplayer is at a JACK MIDI port, how soon it follows a save, and what it costs; how long a
save holds up the music on FluidSynth; how far a round of a loop lies from the length of its bars, at the port and on
FluidSynth; and how far from the beat the music lies through saves.

usage: playback.py SCOREPLAYER MIDISINK EAR
"""
import contextlib
import fcntl
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import workloads

EIGHTH_MS = 250
SAVES = 30
SYNTHESISER_SAVES = 20
BEAT_RUNS = 5
# 1.5 ms, to see a few milliseconds. The sink's clock is read in its cycle: the time of a frame, which JACK gives too, is
# finer, but it jumps by milliseconds on a busy machine.
PERIOD_FRAMES = 64
SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
LOOP_ROUNDS = 10
# A name, the tempo, the bars for the port, and wood-block strokes for FluidSynth, far enough apart for the ear to tell.
LOOP_PIECES = [
    ("32nds at 240", 240, " ".join(["c32", *"defgab", "c'"] * 4) + " |", "c'32 r r r r r r r " * 4 + "|"),
    ("two bars at 120", 120, "c4 d e f | g a b r |", "c'8 r d' r e' r f' r | g' r a' r b' r r4 |"),
]


@contextlib.contextmanager
def running(*command, output=subprocess.DEVNULL, env=None):
    with subprocess.Popen(command, stdout=output, stderr=subprocess.DEVNULL, env=env) as process:
        try:
            yield process
        finally:
            process.terminate()


def note_ons(sink):
    """The time in milliseconds and the message, for each note-on from here on."""
    for line in sink.stdout:
        when, message = line.decode().split()
        if message.startswith("9"):
            yield float(when), message


def measure_onsets(player, sink):
    bars = 30  # One minute.
    Path("minute.sheet").write_text(workloads.melody(tracks=1, bars=bars)[0])
    start = time.monotonic()
    with running(player, "minute.sheet") as process:
        lateness = [when - n * EIGHTH_MS for n, (when, _) in zip(range(8 * bars), note_ons(sink))]
        usage = os.wait4(process.pid, 0)[2]
    share = (usage.ru_utime + usage.ru_stime) / (time.monotonic() - start)

    errors = [abs(late - statistics.median(lateness)) for late in lateness]
    sixth = len(lateness) // 6
    drift = statistics.mean(lateness[-sixth:]) - statistics.mean(lateness[:sixth])
    print(f"onset error at the port   median {statistics.median(errors):.2f} ms, worst {max(errors):.2f} ms")
    print(f"drift over a minute       {drift:+.2f} ms")
    print(f"processor while playing   {share:.1%} of a core")


def measure_saves(player, sink):
    """The song's last track repeats one short note, so that each version is recognised as soon as it plays."""
    song = workloads.band(3) + workloads.melody(tracks=2, bars=64)[0].removeprefix(workloads.band(2))

    def save(note):
        Path("draft").write_text(song + "[ instrument: p2; {" + (f" {note}64" * 64 + " |") * 20 + "} ]")
        os.rename("draft", "song.sheet")
        return time.monotonic() * 1000

    def first_heard(key):
        return next(when for when, message in note_ons(sink) if message.startswith(f"92{key:02x}"))

    delays = []
    save("c")
    with running(player, "song.sheet", "--watch", "--loop"):
        first_heard(60)
        for note, key in [("d", 62), ("c", 60)] * (SAVES // 2):
            time.sleep(random.uniform(0.2, 0.4))
            saved = save(note)
            delays.append(first_heard(key) - saved)
    print(f"from a save to its note   median {statistics.median(delays):.0f} ms, worst {max(delays):.0f} ms")


def measure_beat_through_saves(player, sink):
    """Thirty-seconds at tempo 240 for eight seconds, with a save a second, of a comment and then of notes: how far an
    onset lies from the beat that the first sets, and whether one is lost or doubled."""
    thirty_second_ms = 31.25
    bars = 8

    def save(number, octave=""):
        first, *rest = [pitch + octave for pitch in ["c", "d", "e", "f", "g", "a", "b", "c'"]]
        bar = " ".join([first + "32", *rest] * 4) + " |\n"
        Path("draft").write_text(f"-- version {number}\ntempo: 240; device: out midi 0; instrumentDef: i out 0 _pc=5;\n"
                                 f"[instrument: i; {{{bar * bars}}} ]\n")
        os.rename("draft", "beat.sheet")

    heard = []
    threading.Thread(target=lambda: heard.extend(line.split() for line in sink.stdout), daemon=True).start()
    for what, octaves in [("a comment", ["", ""]), ("notes", ["", "'"])]:
        worst, counts = 0.0, set()
        for _ in range(BEAT_RUNS):
            save(0)
            begin = len(heard)
            with running(player, "beat.sheet", "--watch", "--notime") as process:
                for number in range(1, bars):
                    time.sleep(1)
                    save(number, octaves[number % 2])
                process.wait()
            time.sleep(0.2)
            onsets = [float(when) for when, message in heard[begin:] if message.startswith(b"9")]
            counts.add(len(onsets))
            worst = max(worst, *(abs(when - onsets[0] - n * thirty_second_ms) for n, when in enumerate(onsets)))
        print(f"saves of {what:10}      worst onset {worst:.2f} ms off the beat, {'/'.join(map(str, counts))} of "
              f"{bars * 32} notes, in {BEAT_RUNS} runs of {bars - 1} saves at a {PERIOD_FRAMES}-frame period")


def measure_synthesiser_saves(player, ear):
    """Wood blocks 500 ms apart, so that a pause at a save shows as a longer gap between two of them."""
    def save(note):
        strokes = f" {note}'8 r8" * 4 + " |"
        Path("draft").write_text(f'tempo: 120; device: out fluidSynth _useFont="{SOUNDFONT}";\n'
                                 f"instrumentDef: block out 0 _pc=115;\n[ instrument: block; {{{strokes * 240}}} ]")
        os.rename("draft", "strokes.sheet")
        return time.monotonic() * 1000

    onsets = heard(ear, lambda _: True)
    saved = [save("c")]
    with running(player, "strokes.sheet", "--watch", env=sound_to_ear()):
        while not onsets:
            time.sleep(0.1)
        for note in ["d", "c"] * (SYNTHESISER_SAVES // 2):
            time.sleep(random.uniform(2, 3))
            saved.append(save(note))
        time.sleep(3)
    gaps = []
    for moment in saved[1:]:
        around = [onset for onset in onsets if moment - 600 < onset < moment + 2500]
        gaps.append(max(later - earlier for earlier, later in zip(around, around[1:])))
    print(f"gap at a save, FluidSynth median {statistics.median(gaps):.0f} ms, worst {max(gaps):.0f} ms, "
          f"where strokes are 500 ms apart")


def heard(client, wanted):
    """A list that fills, from here on, with the monotonic times that the client prints on its wanted lines."""
    times = []

    def listen():
        for line in client.stdout:
            when, what = line.decode().split()
            if wanted(what):
                times.append(float(when))

    threading.Thread(target=listen, daemon=True).start()
    return times


def sound_to_ear():
    """The environment in which FluidSynth's sound goes to the ear."""
    alsa = Path("alsa.conf").absolute()
    alsa.write_text("pcm.!default { type plug; slave.pcm { type jack playback_ports { 0 ear:in 1 ear:in } } }\n")
    return dict(os.environ, ALSA_CONFIG_PATH=str(alsa))


def beats_of_onsets(bars):
    """Where each note of the bars begins, in beats from their start; a note's length holds until another is written."""
    position, length, onsets = 0.0, 1.0, []
    for token in bars.replace("|", " ").split():
        pitch = token.rstrip("0123456789")
        if pitch != token:
            length = 4 / int(token[len(pitch):])
        if pitch != "r":
            onsets.append(position)
        position += length
    return onsets, position


def round_excess(times, bars, beat_ms):
    """The slope of the onsets' times against their places in beats, over all rounds: how much longer a round is than
    its bars, in milliseconds, and the furthest that an onset lies from that line."""
    onsets, beats = beats_of_onsets(bars)
    places = [turn * beats + beat for turn in range(LOOP_ROUNDS) for beat in onsets]
    if len(times) < len(places):
        sys.exit(f"a loop sounded {len(times)} of {len(places)} onsets")
    slope, intercept = statistics.linear_regression(places, times[:len(places)])
    worst = max(abs(when - intercept - slope * place) for place, when in zip(places, times))
    return (slope - beat_ms) * beats, worst


def measure_loops(player, sink, ear):
    """Each piece played with --loop for ten rounds and a little, on the port and on FluidSynth at once."""
    at_port, on_synthesiser = heard(sink, lambda message: message.startswith("9")), heard(ear, lambda _: True)
    env = sound_to_ear()
    for name, tempo, bars, strokes in LOOP_PIECES:
        Path("loop.sheet").write_text(
            f'tempo: {tempo}; device: port midi 0; device: synth fluidSynth _useFont="{SOUNDFONT}";\n'
            f"instrumentDef: keys port 0 _pc=5; instrumentDef: block synth 1 _pc=115;\n"
            f"[ instrument: keys; {{ {bars} }} ]\n[ instrument: block; {{ {strokes} }} ]\n")
        beat_ms = 60000 / tempo
        round_ms = beats_of_onsets(bars)[1] * beat_ms
        heard_here = [(times, len(times), len(times) + LOOP_ROUNDS * len(beats_of_onsets(music)[0]))
                      for times, music in [(at_port, bars), (on_synthesiser, strokes)]]
        with running(player, "loop.sheet", "--loop", "--notime", env=env):
            deadline = time.monotonic() + LOOP_ROUNDS * round_ms / 1000 + 10
            while time.monotonic() < deadline and any(len(times) < end for times, _, end in heard_here):
                time.sleep(0.1)
        for where, (times, begin, _), music in zip(["port", "FluidSynth"], heard_here, [bars, strokes]):
            excess, worst = round_excess(times[begin:], music, beat_ms)
            print(f"{f'loop round, {where}, {name}':40}{excess:+.2f} ms a round ({round_ms:.0f} ms bars), "
                  f"onsets within {worst:.1f} ms of the line")


def main(player, midisink, ear):
    os.environ.update(JACK_DEFAULT_SERVER="ostinova-bench", JACK_NO_AUDIO_RESERVATION="1", JACK_NO_START_SERVER="1",
                      ALSA_CONFIG_PATH=os.devnull)
    fcntl.flock(os.open("/dev/shm", os.O_RDONLY), fcntl.LOCK_EX)  # Takes turns with the tests, as Studio.h explains.
    with running("jackd", "--no-realtime", "--sync", "-d", "dummy", "-r", "44100", "-p", "256"):
        with running(midisink, "sink", output=subprocess.PIPE) as sink:
            if sink.stdout.readline() != b"ready\n":
                sys.exit("the JACK server did not start")
            measure_onsets(player, sink)
            measure_saves(player, sink)
        with running(ear, "ear", output=subprocess.PIPE) as listener:
            if listener.stdout.readline() != b"ready\n":
                sys.exit("the JACK server did not start")
            measure_synthesiser_saves(player, listener)
        with (running(midisink, "sink", output=subprocess.PIPE) as sink,
              running(ear, "ear", output=subprocess.PIPE) as listener):
            if sink.stdout.readline() != b"ready\n" or listener.stdout.readline() != b"ready\n":
                sys.exit("the JACK server did not start")
            measure_loops(player, sink, listener)
    with running("jackd", "--no-realtime", "--sync", "-d", "dummy", "-r", "44100", "-p", str(PERIOD_FRAMES)):
        with running(midisink, "sink", output=subprocess.PIPE) as sink:
            if sink.stdout.readline() != b"ready\n":
                sys.exit("the JACK server did not start")
            measure_beat_through_saves(player, sink)


if __name__ == "__main__":
    programs = [os.path.abspath(path) for path in sys.argv[1:4]]
    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)
        main(*programs)
