"""Prints how punctual scoreplayer is at a JACK MIDI port, how soon it follows a save, and what it costs; how long a
save holds up the music on FluidSynth; and how far from the beat the music lies through saves.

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

    onsets = []

    def listen():
        for line in ear.stdout:
            onsets.append(float(line.split()[0]))

    threading.Thread(target=listen, daemon=True).start()
    alsa = Path("alsa.conf").absolute()
    alsa.write_text("pcm.!default { type plug; slave.pcm { type jack playback_ports { 0 ear:in 1 ear:in } } }\n")
    saved = [save("c")]
    with running(player, "strokes.sheet", "--watch", env=dict(os.environ, ALSA_CONFIG_PATH=str(alsa))):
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
