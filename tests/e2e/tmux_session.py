"""Drives the game in a detached tmux session: start it at a given size, type keys, read the
screen (text and colours) and wait, with a time limit, until the screen shows what is expected.

Every session runs on its own tmux server (its own socket), so tests can run side by side and
a failed test never leaves a game behind."""

import itertools
import os
import re
import shlex
import subprocess
import tempfile
import time

SCREEN_ROWS = 25
SCREEN_COLUMNS = 80

# Sanitised builds start and run slower; E2E_TIME_SCALE stretches every time limit.
TIME_SCALE = float(os.environ.get("E2E_TIME_SCALE", "1"))
DEFAULT_TIMEOUT = 20.0 * TIME_SCALE
POLL_INTERVAL = 0.05

# Curses colour numbers (red before blue) back to PC colour numbers.
CURSES_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


class E2EFailure(AssertionError):
    pass


class Cell:
    __slots__ = ("ch", "fg", "bg", "bold", "dim", "blink", "reverse")

    def __init__(self, ch, fg, bg, bold, dim, blink, reverse):
        self.ch, self.fg, self.bg = ch, fg, bg
        self.bold, self.dim, self.blink, self.reverse = bold, dim, blink, reverse

    def pc_foreground(self):
        """The PC colour of the foreground; an eight-colour terminal shows bright ones bold."""
        if self.fg is None:
            return None
        return self.fg + 8 if self.bold and self.fg < 8 else self.fg

    def __repr__(self):
        flags = "".join(f for f, on in (("b", self.bold), ("d", self.dim), ("B", self.blink),
                                        ("r", self.reverse)) if on)
        return f"Cell({self.ch!r} fg={self.fg} bg={self.bg} {flags})"


def _curses_colour(index):
    """PC number of a terminal colour index 0-15 (8-15 the bright ones)."""
    if index < 8:
        return CURSES_TO_PC[index]
    if index < 16:
        return CURSES_TO_PC[index - 8] + 8
    return index  # a 256-colour index the game never asks for: keep it visible in failures


def parse_capture(text):
    """Cells of a `capture-pane -e -N` dump: one list of Cell per pane row. Attributes carry
    over from line to line, as in the stream tmux writes."""
    state = {"fg": None, "bg": None, "bold": False, "dim": False, "blink": False,
             "reverse": False}
    rows = []
    sgr = re.compile(r"\x1b\[([0-9;:]*)m")
    for line in text.split("\n"):
        cells = []
        pos = 0
        while pos < len(line):
            m = sgr.match(line, pos)
            if m:
                _apply_sgr(state, m.group(1))
                pos = m.end()
                continue
            if line[pos] == "\x1b":  # another escape (charset, ...): skip its introducer
                pos += 1
                continue
            cells.append(Cell(line[pos], state["fg"], state["bg"], state["bold"], state["dim"],
                              state["blink"], state["reverse"]))
            pos += 1
        rows.append(cells)
    return rows


def _apply_sgr(state, params):
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state.update(fg=None, bg=None, bold=False, dim=False, blink=False, reverse=False)
        elif c == 1:
            state["bold"] = True
        elif c == 2:
            state["dim"] = True
        elif c == 5:
            state["blink"] = True
        elif c == 7:
            state["reverse"] = True
        elif c == 22:
            state["bold"] = state["dim"] = False
        elif c == 25:
            state["blink"] = False
        elif c == 27:
            state["reverse"] = False
        elif 30 <= c <= 37:
            state["fg"] = _curses_colour(c - 30)
        elif 90 <= c <= 97:
            state["fg"] = _curses_colour(c - 90 + 8)
        elif 40 <= c <= 47:
            state["bg"] = _curses_colour(c - 40)
        elif 100 <= c <= 107:
            state["bg"] = _curses_colour(c - 100 + 8)
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            state["fg" if c == 38 else "bg"] = _curses_colour(codes[i + 2])
            i += 2
        elif c == 39:
            state["fg"] = None
        elif c == 49:
            state["bg"] = None
        i += 1


class Session:
    """One game in one tmux pane."""

    # Sessions one after another in one test each get a socket of their own: a new server on
    # the socket of one just killed can meet the old one still going away.
    _made = itertools.count()

    def __init__(self, name, width=80, height=25, term="tmux-256color"):
        self.width, self.height = width, height
        self.socket = f"capitalium-e2e-{name}-{os.getpid()}-{next(Session._made)}"
        self._dir = tempfile.TemporaryDirectory(prefix="capitalium-e2e-")
        self.conf = os.path.join(self._dir.name, "tmux.conf")
        with open(self.conf, "w") as f:
            f.write(f'set -g default-terminal "{term}"\n')
            f.write("set -g status off\n")  # the pane gets every row
            f.write("set -g escape-time 0\n")
        self.env = dict(os.environ)
        self.env.pop("LC_ALL", None)
        self.env["LANG"] = "C.UTF-8"
        self.env.pop("TMUX", None)
        # Each game keeps its unfinished game in its own session's folder, never in a home.
        self.state_home = os.path.join(self._dir.name, "state")
        self.env["XDG_STATE_HOME"] = self.state_home
        self.started = False

    @property
    def tmpdir(self):
        return self._dir.name

    def tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", self.conf, *args],
                                env=self.env, capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise E2EFailure(f"tmux {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def start(self, argv, shell_after=None):
        """Runs argv in the pane. With shell_after, a shell runs argv and then that shell code
        (to report how the game ended); the pane stays open afterwards. That shell survives the
        interrupt and quit keys, which the game gets with their default meaning."""
        command = "exec " + " ".join(shlex.quote(a) for a in argv)
        if shell_after is not None:
            inner = "trap : INT QUIT; " + " ".join(shlex.quote(a) for a in argv) + "; " + shell_after
            command = "exec sh -c " + shlex.quote(inner)
        self.tmux("new-session", "-d", "-s", "game", "-x", str(self.width), "-y",
                  str(self.height), "-e", "LANG=C.UTF-8", "-e",
                  f"XDG_STATE_HOME={self.state_home}", command)
        self.started = True

    def kill_server(self):
        """Ends the tmux server, and with it the pane and the game's terminal."""
        if self.started:
            self.tmux("kill-server", check=False)
            self.started = False

    def close(self):
        self.kill_server()
        self._dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- input ---------------------------------------------------------------------------

    def keys(self, *names):
        """tmux key names: "Up", "F5", "Enter", "Escape", "BSpace", "C-c", "y" ..."""
        self.tmux("send-keys", "-t", "game", *names)

    def type(self, text):
        self.tmux("send-keys", "-t", "game", "-l", text)

    def resize(self, width, height):
        self.width, self.height = width, height
        self.tmux("resize-window", "-t", "game", "-x", str(width), "-y", str(height))

    def pane_pid(self):
        return int(self.tmux("display-message", "-p", "-t", "game", "#{pane_pid}").strip())

    # --- output --------------------------------------------------------------------------

    def lines(self):
        out = self.tmux("capture-pane", "-p", "-N", "-t", "game")
        rows = out.split("\n")[: self.height]
        return [r.ljust(self.width) for r in rows] + [" " * self.width] * (self.height - len(rows))

    def cells(self):
        return parse_capture(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "game"))

    def origin(self):
        """Pane row and column (from 0) of the game screen's row 1, column 1."""
        return (self.height - SCREEN_ROWS) // 2, (self.width - SCREEN_COLUMNS) // 2

    def screen_text(self, row, column, length, lines=None):
        """Text on the game's 80 x 25 screen, row and column from 1."""
        lines = lines if lines is not None else self.lines()
        top, left = self.origin()
        line = lines[top + row - 1]
        return line[left + column - 1: left + column - 1 + length]

    def screen_cell(self, row, column, cells=None):
        cells = cells if cells is not None else self.cells()
        top, left = self.origin()
        return cells[top + row - 1][left + column - 1]

    def dump(self):
        return "\n".join(f"{i + 1:2}|{line}|" for i, line in enumerate(self.lines()))

    # --- waiting -------------------------------------------------------------------------

    def wait_until(self, predicate, what, timeout=None):
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        while True:
            try:
                if predicate():
                    return
            except (IndexError, E2EFailure):
                pass
            if time.monotonic() > deadline:
                raise E2EFailure(f"timed out waiting for {what}; the pane shows:\n{self.dump()}")
            time.sleep(POLL_INTERVAL)

    def wait_for_text(self, text, row=None, column=None, timeout=None):
        """Waits until text appears anywhere, or at row and column of the game screen."""
        if row is None:
            self.wait_until(lambda: any(text in line for line in self.lines()),
                            f"{text!r}", timeout)
        else:
            self.wait_until(lambda: self.screen_text(row, column, len(text)) == text,
                            f"{text!r} at row {row}, column {column}", timeout)

    def wait_for_gone(self, text, timeout=None):
        self.wait_until(lambda: not any(text in line for line in self.lines()),
                        f"{text!r} to disappear", timeout)

    def assert_unchanged(self, before, settle=0.6):
        """The pane keeps showing `before` (text and colours) for a short settling time: for
        keys that must change nothing. Fails as soon as anything differs."""
        deadline = time.monotonic() + settle * TIME_SCALE
        while time.monotonic() < deadline:
            now = self.tmux("capture-pane", "-p", "-e", "-N", "-t", "game")
            if now != before:
                raise E2EFailure(f"the screen changed; it now shows:\n{self.dump()}")
            time.sleep(POLL_INTERVAL)

    def snapshot(self):
        return self.tmux("capture-pane", "-p", "-e", "-N", "-t", "game")


def process_ended(pid):
    """True once pid is gone or a zombie."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        return state in ("Z", "X")
    except (FileNotFoundError, ProcessLookupError):  # gone, even between open and read
        return True


def wait_for_exit(pid, what, timeout=None):
    deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
    while not process_ended(pid):
        if time.monotonic() > deadline:
            raise E2EFailure(f"{what}: process {pid} is still running")
        time.sleep(POLL_INTERVAL)
