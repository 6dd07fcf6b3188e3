"""Prints how punctual scoreplayer is at a JACK MIDI port, how soon it follows a save, and what it costs.

usage: playback.py SCOREPLAYER MIDISINK
"""
import contextlib
import fcntl
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import workloads

EIGHTH_MS = 250
SAVES = 30


@contextlib.contextmanager
def running(*command, output=subprocess.DEVNULL):
    with subprocess.Popen(command, stdout=output, stderr=subprocess.DEVNULL) as process:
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


def main(player, midisink):
    os.environ.update(JACK_DEFAULT_SERVER="ostinova-bench", JACK_NO_AUDIO_RESERVATION="1", JACK_NO_START_SERVER="1",
                      ALSA_CONFIG_PATH=os.devnull)
    fcntl.flock(os.open("/dev/shm", os.O_RDONLY), fcntl.LOCK_EX)  # Takes turns with the tests, as Studio.h explains.
    with running("jackd", "--no-realtime", "--sync", "-d", "dummy", "-r", "44100", "-p", "256"):
        with running(midisink, "sink", output=subprocess.PIPE) as sink:
            if sink.stdout.readline() != b"ready\n":
                sys.exit("the JACK server did not start")
            measure_onsets(player, sink)
            measure_saves(player, sink)


if __name__ == "__main__":
    programs = [os.path.abspath(path) for path in sys.argv[1:3]]
    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)
        main(*programs)
