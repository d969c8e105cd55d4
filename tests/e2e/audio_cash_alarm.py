"""The game's sound, end to end: a purchase the cash cannot pay sounds "CASH REQUIRED !!", and
with --audio-file the alarm's two tunes land in the WAV file, with the game's silences between
sounds (each cut to two seconds). sox reads the file back, so the check does not trust the
game's own WAV writer.

Usage: audio_cash_alarm.py GAME_BINARY [SEED]"""

import os
import shutil
import subprocess
import sys
import time
from array import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import ANY_KEY, CASH_ALARM, MENU_PROMPT, TITLE_PROMPT  # noqa: E402
from tmux_session import E2EFailure, Session, TIME_SCALE, wait_for_exit  # noqa: E402

RATE = 48000
TICK = 1 / 18.2
# The wager's fanfare may sound before the alarm (answered "N" here), once per wager.
FANFARE_TICKS = [3, 3, 3, 3, 0.3, 2, 0.3, 2, 0.3, 3, 0.3, 2, 0.3, 2, 3, 3, 3, 5]
FANFARE_SECONDS = sum(FANFARE_TICKS) * TICK
# One alarm: "MF T200 O0 P5 L2 EB" then "MF T200 O0 P5 L2 BE", each a 0.24 s rest and two half
# notes of 0.6 s, of which seven eighths sound.
TUNE_SECONDS = 0.24 + 0.6 + 0.6
# The longest silence the file keeps between two sounds.
LONGEST_GAP = 2.0
E0 = 440 * 2 ** (-41 / 12)  # 41.20 Hz
B0 = 440 * 2 ** (-34 / 12)  # 61.74 Hz


def sox_samples(path):
    """Every sample of the file, as sox decodes it, from -1 to 1."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L",
                          "-"], capture_output=True, check=True).stdout
    return [v / 32768 for v in array("h", raw)]


def stretch(samples, start, length):
    """The samples from `start` for `length` seconds."""
    first = round(start * RATE)
    return samples[first: first + round(length * RATE)]


def zero_crossing_frequency(samples):
    times = []
    for i in range(1, len(samples)):
        a, b = samples[i - 1], samples[i]
        if a < 0 <= b:
            times.append(i - 1 + a / (a - b))
    if len(times) < 2:
        return 0.0
    return (len(times) - 1) / (times[-1] - times[0]) * RATE


def soxi(option, path):
    return subprocess.run(["soxi", option, path], capture_output=True, text=True,
                          check=True).stdout.strip()


def wait_until_still(game, quiet=2.0):
    """Returns once the screen has not changed for `quiet` seconds: longer than an alarm tune,
    in which the screen stands still while the game waits in real time."""
    last, since = game.snapshot(), time.monotonic()
    deadline = since + 30 * TIME_SCALE
    while time.monotonic() - since < quiet * TIME_SCALE:
        if time.monotonic() > deadline:
            raise E2EFailure("the screen never came to rest:\n" + game.dump())
        time.sleep(0.05)
        now = game.snapshot()
        if now != last:
            last, since = now, time.monotonic()


def drive_to_cash_alarm(game):
    """Buys every offer of every year until one cannot be paid; returns when the alarm is over.
    Every other question is answered no, every pause passed. The alarm may be shown for less
    than a second, so an earlier one can pass unseen: the sound file tells how many there were."""
    choices = []  # the menu choices still to make this year
    for _ in range(400):
        before = game.snapshot()
        text = "\n".join(game.lines())
        if "PLACE WAGER (Y/N) ?" in text:
            game.type("N")
            game.keys("Enter")
        elif "SELL AN INVESTMENT (Y/N) ?" in text or "GO TO NEXT PAGE (Y/N)" in text:
            game.type("N")
            game.keys("Enter")
        elif ANY_KEY in text or TITLE_PROMPT in text:
            game.keys("Space")
        elif "ENTER 1 OR 2" in text:
            game.type("2")
            game.keys("Enter")
        elif MENU_PROMPT in text:
            if not choices:
                choices = ["1", "2", "3", "4"]
            game.type(choices.pop(0))
            game.keys("Enter")
        else:
            time.sleep(0.1)
            continue
        # Watch the answer come; some keys change nothing (a choice refused with a beep),
        # hence the time limit.
        deadline = time.monotonic() + 2 * TIME_SCALE
        while time.monotonic() < deadline:
            now = game.snapshot()
            if CASH_ALARM in "\n".join(game.lines()):
                wait_until_still(game)
                return
            if now != before and time.monotonic() > deadline - 1.5 * TIME_SCALE:
                break
            time.sleep(0.03)
    raise E2EFailure("no purchase ran short of cash; the pane shows:\n" + game.dump())


def silent(samples):
    return max((abs(s) for s in samples), default=1) == 0


def next_sound(samples, start):
    """Seconds from the start of the file to the first sample after `start` that is not
    silent, or None."""
    for i in range(round(start * RATE), len(samples)):
        if samples[i] != 0:
            return i / RATE
    return None


def check_tune(samples, start, notes):
    """One alarm tune from `start`: its rest of a fifth note, then its two half notes."""
    if not silent(stretch(samples, start, 0.239)):
        raise E2EFailure(f"alarm tune at {start:.3f} s: the rest of a fifth note is not silent")
    for note, frequency in enumerate(notes):
        note_start = start + 0.24 + 0.6 * note
        # The note sounds for 0.525 s; leave its fades out of the measure.
        sound = stretch(samples, note_start + 0.005, 0.515)
        measured = zero_crossing_frequency(sound)
        if abs(measured - frequency) > 0.01 * frequency:
            raise E2EFailure(f"alarm tune at {start:.3f} s, note {note + 1}: {measured:.2f} Hz, "
                             f"expected {frequency:.2f} Hz")
        level = max(abs(s) for s in sound)
        if not 0.1 < level < 0.6:
            raise E2EFailure(f"alarm tune at {start:.3f} s: level {level:.3f}")
        if not silent(stretch(samples, note_start + 0.526, 0.073)):
            raise E2EFailure(f"alarm tune at {start:.3f} s, note {note + 1}: not silent after "
                             "the note")


def check_fanfare(samples, start):
    """The wager's fanfare from `start`: its first tone and its high 12767 Hz tone."""
    checks = [(163, 0, 3), (12767, 12, 0.3)]
    for frequency, at_ticks, ticks in checks:
        sound = stretch(samples, start + at_ticks * TICK + 0.002, ticks * TICK - 0.004)
        measured = zero_crossing_frequency(sound)
        if abs(measured - frequency) > 0.01 * frequency:
            raise E2EFailure(f"fanfare at {start:.3f} s: {measured:.1f} Hz where {frequency} Hz "
                             "should sound")


def check_wav(path):
    """Reads the file as a row of fanfares and alarm tunes with silences between them, each
    checked; returns how many fanfares and alarms there were and the file's length."""
    if soxi("-r", path) != str(RATE) or soxi("-c", path) != "1" or soxi("-b", path) != "16":
        raise E2EFailure(f"{path}: not 48 kHz mono 16-bit:\n" +
                         subprocess.run(["soxi", path], capture_output=True, text=True).stdout)
    duration = int(soxi("-s", path)) / RATE
    stat = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    length = float(next(line for line in stat.splitlines()
                        if line.startswith("Length (seconds)")).split(":")[1])
    if abs(length - duration) > 0.001:
        raise E2EFailure(f"sox stat says {length} s, soxi {duration} s")
    samples = sox_samples(path)

    position, fanfares, alarms, pending = 0.0, 0, 0, None
    while duration - position > 0.002:
        onset = next_sound(samples, position)
        if onset is None:
            raise E2EFailure(f"the file ends with {duration - position:.3f} s of silence")
        heard = zero_crossing_frequency(stretch(samples, onset + 0.005, 0.1))
        if abs(heard - 163) < 2:
            start, kind = onset, "fanfare"
        elif abs(heard - E0) < 1:
            start, kind = onset - 0.24, "first alarm tune"
        elif abs(heard - B0) < 1:
            start, kind = onset - 0.24, "second alarm tune"
        else:
            raise E2EFailure(f"at {onset:.3f} s a sound of {heard:.1f} Hz begins neither a "
                             "fanfare nor an alarm tune")
        gap = start - position
        # The game's silences are kept, each cut to two seconds.
        if not -0.002 < gap <= LONGEST_GAP + 0.002:
            raise E2EFailure(f"{gap:.3f} s of silence before the {kind} at {start:.3f} s")
        if pending is not None and kind != "second alarm tune":
            raise E2EFailure(f"the alarm that began at {pending:.3f} s has no second tune")
        if kind == "fanfare":
            check_fanfare(samples, start)
            position = start + FANFARE_SECONDS
            fanfares += 1
        else:
            first = kind == "first alarm tune"
            check_tune(samples, start, (E0, B0) if first else (B0, E0))
            if first:
                pending = start
            else:
                # Between its tunes the alarm blinks: two short pauses, which the file keeps.
                if pending is None or not 0.2 < gap < 1.0:
                    raise E2EFailure(f"the second alarm tune at {start:.3f} s follows its first "
                                     f"after {gap:.3f} s of silence")
                pending = None
                alarms += 1
            position = start + TUNE_SECONDS
    if pending is not None:
        raise E2EFailure(f"the alarm that began at {pending:.3f} s has no second tune")
    if abs(position - duration) > 0.002:
        raise E2EFailure(f"{duration:.4f} s of sound do not end with a whole fanfare or alarm")
    if alarms == 0:
        raise E2EFailure("no alarm in the sound file")
    return fanfares, alarms, duration


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    binary = os.path.abspath(sys.argv[1])
    seed = sys.argv[2] if len(sys.argv) > 2 else "3"
    if not shutil.which("sox") or not shutil.which("soxi"):
        print("sox is not installed")
        return 1
    with Session("audio") as game:
        wav = os.path.join(game.tmpdir, "sound.wav")
        scores = os.path.join(game.tmpdir, "scores")
        game.start([binary, "--audio-file", wav, "--seed", seed, "--scores", scores])
        drive_to_cash_alarm(game)
        # Stopped as a player would stop it, by closing its terminal.
        pid = game.pane_pid()
        game.kill_server()
        wait_for_exit(pid, "the game after its terminal closed")
        fanfares, alarms, duration = check_wav(wav)
        print(f"{duration:.3f} s of sound: {fanfares} fanfare(s), {alarms} alarm(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
