#!/usr/bin/env python3
"""Which audio libraries the game maps, seen from outside in /proc/PID/maps: none without sound,
none (and still a game) where the audio library cannot be loaded, and the audio library with
sound on, whose output then plays the cash alarm.

Usage: audio_loading_test.py BINARY CASE      (CASE "list" prints the cases)

Each game plays up to the cash alarm of seed 9 in tmux, with ALSA's file output standing in for
a sound card, so that what reaches the audio output can be told from silence."""

import os
import sys

from e2e_support import Player, cases_of, check, game_command, game_pid, run_driver, waiting_for_key
from faults_test import (ALARM_SEED, FaultSession, recorded_bytes, to_cash_alarm,
                         use_recording_output)

# The audio library and the sound systems below it: none of them belongs to a silent game.
AUDIO_LIBRARIES = ("libportaudio.", "libasound.", "libjack.", "libpulse.")


def mapped_audio_libraries(pid):
    with open(f"/proc/{pid}/maps") as f:
        names = {os.path.basename(line.split()[-1]) for line in f if "/" in line}
    return sorted(name for name in names if name.startswith(AUDIO_LIBRARIES))


def play_cash_alarm(name, sound, environment=()):
    """Plays a game up to its cash alarm and on to the menu after it. Returns the audio
    libraries the game maps there and the bytes its audio output received."""
    with FaultSession(name) as s:
        recording = use_recording_output(s.tmpdir)
        command = ["env", f"HOME={s.tmpdir}", *environment] + game_command(s, ALARM_SEED, sound)
        s.start(command)
        game = game_pid(s, False)
        player = Player(s)
        to_cash_alarm(s, player, game)
        s.wait_until(lambda: waiting_for_key(game), "the game waiting for a key after the alarm")
        return mapped_audio_libraries(game), recorded_bytes(recording)


def case_no_sound_maps_no_audio_library():
    libraries, played = play_cash_alarm("nosound", sound=False)
    check(libraries == [], f"--no-sound maps {libraries}")
    check(played == 0, f"--no-sound sent {played} bytes to the audio output")


def case_without_the_library_plays_silently():
    """The audio library cannot be loaded: in its place the dynamic loader finds first an empty
    file. The game starts all the same and plays on without a sound."""
    with FaultSession("nolib") as folder:  # only for its temporary folder
        with open(os.path.join(folder.tmpdir, "libportaudio.so.2"), "wb"):
            pass
        libraries, played = play_cash_alarm(
            "nolib-game", sound=True, environment=[f"LD_LIBRARY_PATH={folder.tmpdir}"])
    check(libraries == [], f"without a usable audio library the game maps {libraries}")
    check(played == 0, f"without an audio library {played} bytes reached the audio output")


def case_sound_on_plays_through_the_audio_library():
    libraries, played = play_cash_alarm("sound", sound=True)
    check(any(name.startswith("libportaudio.") for name in libraries),
          f"with sound on the game maps {libraries}, not the audio library")
    check(played > 0, "with sound on the cash alarm never reached the audio output")


CASES = cases_of(globals())


if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, CASES))
