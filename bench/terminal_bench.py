#!/usr/bin/env python3
"""Measures the built game in a real terminal: the time from start to the title screen, the
memory it holds, the processor time it uses while it waits for a key, and the bytes it sends
to the terminal for a purchase, for a full menu screen and for a whole seeded game.

Usage: terminal_bench.py GAME [--idle SECONDS] [--starts N] [--bare PROGRAM]

Prints one line per figure: name, value, unit, target (tab-separated).

The start-up time is taken on a pseudo-terminal of 80 x 25 that this script reads directly.
Everything else runs in a tmux pane of 80 x 25 whose output stream is copied to a file
(`tmux pipe-pane`), so that the bytes the game writes can be counted between two keys. The
game is known to be waiting for a key when it sleeps in poll() without a time limit
(/proc/PID/syscall), which is when a measured stretch ends."""

import argparse
import fcntl
import os
import re
import shlex
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_support import classify, cpu_seconds, waiting_for_key  # noqa: E402

ROWS, COLUMNS = 25, 80
# Terminal types: tmux's own, which has no background-colour erase, so a coloured screen is
# cleared by writing blanks; and xterm's, which has it. The first is what the end-to-end tests
# use, the second what most terminal windows announce.
TERMS = ("tmux-256color", "xterm-256color")
SEED = 9  # its year-1 menu opens with an offer the cash covers
TIMEOUT = 30.0


# The games measured keep their unfinished games here, never in the real home.
STATE_HOME = tempfile.mkdtemp(prefix="capitalium-bench-state-")


def game_environment(term=TERMS[0]):
    env = dict(os.environ)
    env["XDG_STATE_HOME"] = STATE_HOME
    env.pop("LC_ALL", None)
    env.pop("TMUX", None)
    env["LANG"] = "C.UTF-8"
    env["TERM"] = term
    return env


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} in /proc/{pid}/status")


# --- start-up time on a bare pseudo-terminal --------------------------------------------------

def time_to_title(game, folder, sound, scores=None):
    """Seconds from starting the game in `folder` to the last byte of its title screen, and its
    peak memory there in kB. Without `scores` the game keeps its table in that folder, as a
    player starts it. With sound the audio library is loaded first and looks for a device.
    Any program that ends its first screen as the title does can stand in for the game."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    started = time.monotonic()
    argv = ([game, "--seed", str(SEED)] + (["--scores", scores] if scores else []) +
            ([] if sound else ["--no-sound"]))
    process = subprocess.Popen(argv, cwd=folder,
                               stdin=slave, stdout=slave, stderr=slave, env=game_environment(),
                               start_new_session=True)
    os.close(slave)
    received = b""
    try:
        while b"continue)" not in received:
            if time.monotonic() - started > TIMEOUT:
                raise RuntimeError("the title screen never came")
            received += os.read(master, 65536)
        return time.monotonic() - started, status_kb(process.pid, "VmHWM")
    finally:
        process.terminate()
        process.wait()
        os.close(master)


# --- the game in tmux ---------------------------------------------------------------------------

class Pane:
    def __init__(self, folder, term):
        self.socket = f"capitalium-bench-{os.getpid()}-{term}"
        self.conf = os.path.join(folder, f"tmux-{term}.conf")
        with open(self.conf, "w") as f:
            f.write(f'set -g default-terminal "{term}"\nset -g status off\nset -g escape-time 0\n')
        self.stream = os.path.join(folder, f"stream-{term}")
        self.go = os.path.join(folder, f"go-{term}")
        self.pid = None

    def tmux(self, *args):
        return subprocess.run(["tmux", "-u", "-L", self.socket, "-f", self.conf, *args],
                              env=game_environment(), capture_output=True, text=True,
                              timeout=30, check=True).stdout

    def start(self, argv):
        # The game waits for the go file, so that the copy of the stream is in place before its
        # first byte.
        command = (f"while [ ! -e {shlex.quote(self.go)} ]; do sleep 0.01; done; exec "
                   + " ".join(shlex.quote(a) for a in argv))
        self.tmux("new-session", "-d", "-s", "bench", "-x", str(COLUMNS), "-y", str(ROWS),
                  "sh -c " + shlex.quote(command))
        self.tmux("pipe-pane", "-o", "-t", "bench", "cat >> " + shlex.quote(self.stream))
        open(self.stream, "ab").close()
        self.pid = int(self.tmux("display-message", "-p", "-t", "bench", "#{pane_pid}"))
        open(self.go, "w").close()

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)

    def keys(self, *names):
        self.tmux("send-keys", "-t", "bench", *names)

    def type(self, text):
        self.tmux("send-keys", "-t", "bench", "-l", text)

    def lines(self):
        rows = self.tmux("capture-pane", "-p", "-N", "-t", "bench").split("\n")[:ROWS]
        return [r.ljust(COLUMNS) for r in rows] + [" " * COLUMNS] * (ROWS - len(rows))

    def capture(self):
        return self.tmux("capture-pane", "-p", "-e", "-N", "-t", "bench")

    def bytes_sent(self):
        return os.path.getsize(self.stream)

    def settle(self):
        """Waits until the game waits for a key and its output has all reached the file;
        returns the byte count then."""
        deadline = time.monotonic() + TIMEOUT
        while not waiting_for_key(self.pid):
            if time.monotonic() > deadline:
                raise RuntimeError("the game never came back to the keyboard")
            time.sleep(0.005)
        size = self.bytes_sent()
        while True:
            time.sleep(0.03)
            now = self.bytes_sent()
            if now == size and waiting_for_key(self.pid):
                return now
            size = now


def naive_repaint_bytes(capture):
    """The bytes of repainting every cell of the screen as the capture shows it: per row a
    cursor move, per cell a colour escape (foreground and background) and the character."""
    colours = {"fg": "37", "bg": "40"}  # the SGR numbers in force
    total = 0
    sgr = re.compile(r"\x1b\[([0-9;]*)m")
    for row, line in enumerate(capture.split("\n")[:ROWS], start=1):
        total += len(f"\x1b[{row};1H")
        position = cells = 0
        while position < len(line):
            m = sgr.match(line, position)
            if m:
                codes = [int(c) for c in m.group(1).split(";") if c] or [0]
                i = 0
                while i < len(codes):
                    code = codes[i]
                    if code == 0:
                        colours.update(fg="37", bg="40")
                    elif 30 <= code <= 37 or 90 <= code <= 97:
                        colours["fg"] = str(code)
                    elif 40 <= code <= 47 or 100 <= code <= 107:
                        colours["bg"] = str(code)
                    elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                        colours["fg" if code == 38 else "bg"] = f"{code};5;{codes[i + 2]}"
                        i += 2
                    i += 1
                position = m.end()
                continue
            escape = f"\x1b[{colours['fg']};{colours['bg']}m"
            total += len(escape) + len(line[position].encode())
            position += 1
            cells += 1
        # Blanks that the capture leaves off the end of a row still have to be painted.
        total += (COLUMNS - cells) * (len("\x1b[37;40m") + 1)
    return total


class Player:
    """Plays on from wherever the game stands: buys what it can in the year menu (it tries
    each offer once a year; one the cash does not cover sounds the alarm and is skipped),
    sells the first holding when the game insists, declines wagers."""

    def __init__(self, pane):
        self.pane = pane
        self.tried = set()
        self.year_marker = None
        self.keys = 0
        self.ending = "unfinished"

    def step(self):
        lines = self.pane.lines()
        screen = classify(lines) or "pause"
        if any("FINAL SUMMARY OF NET WORTH" in line for line in lines):
            self.ending = "twenty years"
        elif any("BANKRUPTCY" in line for line in lines):
            self.ending = "bankruptcy"
        if screen == "menu":
            item = lines[16][9:49].strip()
            if item != self.year_marker:
                self.year_marker, self.tried = item, set()
            choice = next((k for k in "123" if k not in self.tried), "4")
            self.tried.add(choice)
            self.answer(choice)
        elif screen == "sell":
            cash = lines[3][1:14].strip()  # the review's balance row
            self.answer("y" if cash.startswith("-") else "n")
        elif screen == "item":
            self.answer("1")
        elif screen in ("wager", "page"):
            self.answer("n")
        elif screen == "initials":
            self.pane.type("BEN")
            self.keys += 3
        elif screen == "monitor":
            self.pane.type("2")
            self.keys += 1
        else:
            self.pane.keys("Space")
            self.keys += 1
        return screen

    def answer(self, text):
        self.pane.type(text)
        self.pane.keys("Enter")
        self.keys += len(text) + 1


def measure_in_tmux(game, scores, folder, idle_seconds, term):
    """The figures of one game in a tmux pane announcing `term`; the processor time at the
    title only when idle_seconds is above 0."""
    results = []
    pane = Pane(folder, term)
    scores = f"{scores}-{term}"  # every game starts from an empty table
    try:
        pane.start([game, "--seed", str(SEED), "--no-sound", "--scores", scores])
        title_bytes = pane.settle()
        pid = pane.pid
        if idle_seconds > 0:
            before = cpu_seconds(pid)
            time.sleep(idle_seconds)
            results.append((f"processor time waiting {idle_seconds:g} s at the title",
                            cpu_seconds(pid) - before, "s", "0.00"))
        results.append((f"bytes [{term}]: start-up and title screen", title_bytes, "B", ""))

        pane.keys("Space")
        pane.settle()
        pane.keys("Enter")
        start = pane.settle()
        pane.type("2")
        end = pane.settle()
        menu_capture = pane.capture()
        results.append((f"bytes [{term}]: monitor question to a full year menu", end - start,
                        "B", "< 4096"))
        results.append((f"bytes [{term}]: naive repaint of that menu, every cell with colours",
                        naive_repaint_bytes(menu_capture), "B", ""))

        # A purchase: the digit is echoed first; the Enter books it and redraws the balances.
        balances = pane.lines()[1]
        pane.type("1")
        start = pane.settle()
        pane.keys("Enter")
        end = pane.settle()
        if pane.lines()[1] == balances:
            raise RuntimeError("offer 1 was not bought: the seed no longer gives that menu")
        results.append((f"bytes [{term}]: a purchase, Enter to the redrawn balance block",
                        end - start, "B", "< 300"))

        # On to the end of the game: the high-score table.
        player = Player(pane)
        player.tried = {"1"}
        player.year_marker = pane.lines()[16][9:49].strip()
        steps = 0
        while classify(pane.lines()) != "table":
            player.step()
            pane.settle()
            steps += 1
            if steps > 2000:
                raise RuntimeError("the game did not end within 2000 answers")
        total = pane.settle()
        results.append((f"bytes [{term}]: the whole seeded game to the high-score table "
                        f"({player.ending}, {player.keys + 4} keys)", total, "B", ""))
        if idle_seconds > 0:
            results.append(("processor time of that whole game", cpu_seconds(pid), "s", ""))
            results.append(("memory after the whole game (--no-sound, VmHWM)",
                            status_kb(pid, "VmHWM") / 1024, "MB", "< 8"))
    finally:
        pane.close()
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game")
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--starts", type=int, default=20)
    parser.add_argument("--bare", help="a bare ncursesw program, whose memory is shown for scale")
    options = parser.parse_args()
    game = os.path.abspath(options.game)

    with tempfile.TemporaryDirectory(prefix="capitalium-bench-") as folder:
        scores = os.path.join(folder, "scores")
        rows = []
        for sound, how in ((False, "--no-sound"), (True, "sound on")):
            starts = [time_to_title(game, folder, sound) for _ in range(options.starts)]
            times = [seconds for seconds, _ in starts]
            rows += [(f"start to title screen ({how}), median of {options.starts}",
                      statistics.median(times) * 1000, "ms", ""),
                     (f"start to title screen ({how}), slowest of {options.starts}",
                      max(times) * 1000, "ms", ""),
                     (f"memory at the title ({how}, VmHWM)", starts[-1][1] / 1024, "MB",
                      "<= 4.2" if not sound else "< 8")]
        # A score file named on the command line is checked before the title.
        rows.append(("memory at the title (--no-sound --scores FILE, VmHWM)",
                     time_to_title(game, folder, False, scores)[1] / 1024, "MB", "< 8"))
        if options.bare:
            rows.append(("memory of a bare ncursesw C++ program waiting for a key (VmHWM)",
                         time_to_title(os.path.abspath(options.bare), folder, False)[1] / 1024,
                         "MB", "for scale"))
        rows += measure_in_tmux(game, scores, folder, options.idle, TERMS[0])
        rows += measure_in_tmux(game, scores, folder, 0, TERMS[1])
    for name, value, unit, target in rows:
        shown = f"{value:.2f}" if isinstance(value, float) else str(value)
        print(f"{name}\t{shown}\t{unit}\t{target}")


if __name__ == "__main__":
    sys.exit(main())
