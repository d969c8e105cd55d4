"""What the end-to-end drivers share: the game's fixed texts and colours, the command that
starts it, a player that reads the screen and answers as a strategy tells it, the score file's
records, the checks on the terminal a game gives back, and the drivers' command line.

Every game runs with a fixed seed, without sound (unless asked) and with its own high-score
file in its session's temporary folder, so a case replays the same game every time."""

import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

from tmux_session import (DEFAULT_TIMEOUT, POLL_INTERVAL, TIME_SCALE, E2EFailure, parse_capture,
                          wait_for_exit)

TITLE_PROMPT = "(press any key to continue)"
WELCOME_LINE = "$$$$$       WELCOME TO CAPITALIUM       $$$$$"
MONITOR_QUESTION = "  PLEASE INDICATE MONITOR TYPE:  "
ANY_KEY = "PRESS ANY KEY TO CONTINUE"
MENU_PROMPT = "ENTER SELECTION ?"
MENU_FIELD = (22, 48)
CASH_ALARM = "CASH REQUIRED !!"
TOO_SMALL = "Please make this window at least 80 x 25 characters."
RECORD_SIZE = 128
TABLE_RECORDS = 10

# PC colours
BLACK, BLUE, GREEN, CYAN, RED, GREY = 0, 1, 2, 3, 4, 7
LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, YELLOW, WHITE = 9, 10, 11, 14, 15

# A whole game of twenty years may take this long, counted from the first key.
GAME_TIMEOUT = 120.0 * TIME_SCALE

# Seed 5 offers a building of 840,000 for a down payment of 42,000. Bought in year 1 and sold
# at the start of year 2 at its liquidity of 85 %, it brings in less than its loan: the cash,
# and with it the net worth, fall below zero.
BANKRUPT_SEED = 5

# Reports how the game ended and the terminal's modes, then keeps the pane open for the checks.
REPORT_DONE = "end of the report"
REPORT_EXIT = f'echo "exit status $?"; stty -a; echo "{REPORT_DONE}"; exec sleep 600'

_binary = None


def game_binary():
    """The game under test, as the driver's command line names it."""
    return _binary


def check(condition, message, session=None):
    if not condition:
        if session is not None:
            message += "\nthe pane shows:\n" + session.dump()
        raise E2EFailure(message)


def scores_path(session):
    return os.path.join(session.tmpdir, "scores")


def game_command(session, seed=1, sound=False, term=None):
    command = [game_binary(), "--seed", str(seed), "--scores", scores_path(session)]
    if not sound:
        command.append("--no-sound")
    return (["env", f"TERM={term}"] if term else []) + command


def type_into_field(session, key, row, column):
    """Types a key and waits for its echo at row and column."""
    session.type(key)
    session.wait_for_text(key, row, column)


# --- the screen as text ------------------------------------------------------------------------

def text_at(lines, row, column, length):
    """Text on the 80 x 25 screen (sessions the player reads are exactly that size), from 1."""
    return lines[row - 1][column - 1: column - 1 + length]


def has(lines, row, column, text):
    return text_at(lines, row, column, len(text)) == text


def anywhere(lines, text):
    return any(text in line for line in lines)


BALANCE_FIELDS = ("cash", "realEstate", "stocks", "oilGas", "debt", "netWorth")
# Columns of the six values: each begins with its sign column and runs up to the next one.
BALANCE_SLICES = ((2, 15), (15, 30), (30, 44), (44, 55), (55, 67), (67, 81))


def read_balances(lines, value_row):
    values = {}
    for field, (first, end) in zip(BALANCE_FIELDS, BALANCE_SLICES):
        text = text_at(lines, value_row, first, end - first).strip()
        if not re.fullmatch(r"-?\d+", text):
            raise E2EFailure(f"row {value_row}: {field} is not a whole number: {text!r}")
        values[field] = int(text)
    return values


class Offer:
    """One of the year menu's three offers, as its sentence and risk line show it."""

    def __init__(self, position, sentence, risk):
        self.position, self.sentence, self.risk = position, sentence, risk
        if sentence.startswith("INVEST $"):
            self.category = 3
        elif "SHARES OF" in sentence or "BONDS" in sentence:
            self.category = 2
        else:
            self.category = 1
        figures = re.fullmatch(r"RISK: (\d+) UP (\d+) AP (\d+) DWN (\d+) DEP", risk)
        if figures is None:
            raise E2EFailure(f"offer {position}: risk line {risk!r}")
        self.up_chance, self.up_rate, self.down_chance, self.down_rate = (
            int(figure) for figure in figures.groups())
        if self.category == 1:
            name = re.match(r"(?:BUY AN? |PURCHASE (?:A )?)(.+?) FOR \$", sentence)
            if name is None:
                raise E2EFailure(f"offer {position}: no name in {sentence!r}")
            self.name = name.group(1)
            loan_terms = re.search(r"INTEREST\s+AT\s*([\d.]+)\s*%\s*FOR\s+(\d+)\s+YEARS",
                                   sentence)
            if loan_terms is None:
                raise E2EFailure(f"offer {position}: no loan terms in {sentence!r}")
            self.interest_rate, self.term = float(loan_terms.group(1)), int(loan_terms.group(2))
            self.price = self._amount(r"FOR\s+\$")
            self.market_value = self._amount(r"MARKET\s+VALUE\s+OF\s+\$")
            self.cash_required = self._amount(r"DOWN\s+PAYMENT\s+OF\s+\$")
            self.ncf = self._amount(r"NCF\s+IS\s+\$")
            self.loan = self.price - self.cash_required
        else:
            self.price = self._amount(r"INVEST\s+\$" if self.category == 3 else r"FOR\s+\$")
            self.market_value = self.cash_required = self.price
            # The income is the last amount; its label may be cut in two at a line end.
            self.ncf = int(re.findall(r"\$\s*(-?\d+)", sentence)[-1])
            self.loan = 0

    def _amount(self, before):
        m = re.search(before + r"\s*(-?\d+)", self.sentence)
        if m is None:
            raise E2EFailure(f"offer {self.position}: no amount after {before!r} in "
                             f"{self.sentence!r}")
        return int(m.group(1))

    def __repr__(self):
        return f"Offer {self.position}: {self.sentence} {self.risk}"


def read_offers(lines):
    offers = []
    for position in (1, 2, 3):
        row = 4 * position + 1
        check(has(lines, row, 9, f" {position}."), f"no number of offer {position} at row {row}")
        # The sentence fills two full lines and at most 25 columns of the third.
        parts = [text_at(lines, row, 13, 68), text_at(lines, row + 1, 13, 68),
                 text_at(lines, row + 2, 13, 25)]
        sentence = re.sub(r"\s+", " ", " ".join(p.strip() for p in parts)).strip()
        risk = text_at(lines, row + 2, 43, 38).strip()
        offers.append(Offer(position, sentence, risk))
    return offers


# The screens the player tells apart, from the list the in-process players build in: for each
# screen's name, its markers (row, column or None for anywhere on the row, text).
SCREENS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                            "screens.txt")
_MARKER = re.compile(r'(\d+) (\d+|\*) "(.*)"')


def read_screens(path=SCREENS_FILE):
    screens = []
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            if not line.strip() or line.startswith("#"):
                continue
            if not line[0].isspace():
                screens.append((line.strip(), []))
                continue
            marker = _MARKER.fullmatch(line.strip())
            if marker is None or not screens:
                raise E2EFailure(f"{path}:{number}: not a marker: {line.strip()!r}")
            row, column, text = marker.groups()
            screens[-1][1].append((int(row), None if column == "*" else int(column), text))
    for name, markers in screens:
        if not markers:
            raise E2EFailure(f"{path}: no markers for {name}")  # it would show always
    return screens


SCREENS = read_screens()


def shows(lines, markers):
    return all(text in lines[row - 1] if column is None else has(lines, row, column, text)
               for row, column, text in markers)


# Which screen is showing: the first of the list whose markers all hold, None for none. Each
# looks at fixed places, so a half-drawn screen matches nothing.
def classify(lines):
    return next((name for name, markers in SCREENS if shows(lines, markers)), None)


# Where each typed answer is echoed: (row, column).
ENTRY_FIELDS = {"menu": MENU_FIELD, "wager": (18, 50), "sell": (22, 55), "page": (22, 50),
                "item": (22, 47)}


# --- the player --------------------------------------------------------------------------------

class Player:
    """Plays one game session: reads the screen, answers, and waits until the answer has been
    taken before it looks again. `log` collects what happened, for the checks and for failure
    messages."""

    def __init__(self, session):
        self.s = session
        self.log = []
        self.alarm_seen = False
        self.alarm_colours = None

    def lines(self):
        return self.s.lines()

    def wait_state(self, states, timeout=None):
        """Waits until the screen is one of `states` and has been drawn in full (two captures
        in a row agree: the terminal may show a screen's prompt before the rows below it);
        returns (state, lines)."""
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        previous = None
        while True:
            snapshot = self.s.snapshot()
            lines = self.lines()
            state = classify(lines)
            if state in states and snapshot == previous:
                return state, lines
            previous = snapshot
            if time.monotonic() > deadline:
                raise E2EFailure(f"timed out waiting for {sorted(states)} (now {state}); "
                                 f"recent steps: {self.log[-8:]}\nthe pane shows:\n"
                                 f"{self.s.dump()}")
            time.sleep(0.03)

    def press(self, key="Space"):
        """Answers a key pause and waits until the screen has moved on."""
        before = self.s.snapshot()
        self.s.keys(key)
        self.s.wait_until(lambda: self.s.snapshot() != before, "the screen after a key pause")

    def answer(self, state, text):
        """Types an answer into the entry field of `state` and presses Enter; returns the
        screen once the game has taken it (the echo has gone from the field). Meanwhile it
        watches row 22 for the cash alarm, which shows only for a moment."""
        row, column = ENTRY_FIELDS[state]
        echo = text[:1]
        # The echo stays until Enter: seeing it means the game reads this very field, so the
        # Enter cannot reach an earlier or a later question.
        self.s.type(text)
        self.s.wait_until(lambda: has(self.lines(), row, column, echo),
                          f"the echo of {text!r} at row {row}, column {column}")
        self.s.keys("Enter")
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        previous = None
        while True:
            snapshot = self.s.snapshot()
            cells = parse_capture(snapshot)[:self.s.height]
            lines = ["".join(cell.ch for cell in cells_row).ljust(self.s.width)
                     for cells_row in cells]
            if has(lines, 22, 10, CASH_ALARM) and has(lines, 22, 55, CASH_ALARM):
                self.alarm_seen = True
                self.alarm_colours = {(cell.pc_foreground(), cell.bg)
                                      for cell in cells[21][9:25] + cells[21][54:70]}
            taken = not has(lines, row, column, echo) or classify(lines) != state
            # Two captures alike: the terminal has shown the whole of the game's answer, not
            # the first part of a row.
            if taken and snapshot == previous:
                return lines
            previous = snapshot
            if time.monotonic() > deadline:
                raise E2EFailure(f"the answer {text!r} was not taken; the pane shows:\n"
                                 f"{self.s.dump()}")
            time.sleep(0.01)

    def to_monitor(self):
        """From the title screen through the welcome to the monitor question."""
        self.wait_state({"title"})
        self.press("Space")
        self.wait_state({"welcome"})
        self.press("Enter")
        self.wait_state({"monitor"})

    def start(self, colour=True):
        self.to_monitor()
        self.s.keys("2" if colour else "1")
        return self.wait_state({"menu"})[1]

    def resume_at_last_pause(self):
        """A game started on the journal of journal_at_last_pause: from the title screen to the
        WIRENOTE's pause of year 20, as the player left it; returns its lines."""
        self.wait_state({"title"})
        self.press("Space")
        return self.wait_state({"economy_pause"})[1]

    def menu_year(self, lines):
        """The year whose menu is shown: item 4 names the next one."""
        item = text_at(lines, 17, 10, 40).strip()
        if item == "4. ADVANCE TO FINAL SUMMARY":
            return 20
        m = re.fullmatch(r"4\. ADVANCE TO YEAR\s+(\d+)", item)
        check(m is not None, f"item 4 reads {item!r}", self.s)
        return int(m.group(1)) - 1

    def play(self, buy=None, sell=None, observe=None, initials="ABC", until=("title_again",),
             timeout=GAME_TIMEOUT):
        """Plays on until one of `until` is reached; returns (state, lines) there.

        buy(player, year, lines) -> menu key to buy, or None to advance; it is asked again after
        every purchase or refusal. sell(player, lines) -> item number to sell, or None to answer
        no. observe(state, lines) sees every screen before it is answered. "title_again" is
        the title screen of the next game."""
        deadline = time.monotonic() + timeout
        finished = False
        while True:
            remaining = deadline - time.monotonic()
            check(remaining > 0, f"the game did not reach {until} in time; steps: "
                  f"{self.log[-12:]}", self.s)
            state, lines = self.wait_state(
                {"title", "menu", "wager", "initials", "summary", "bankruptcy", "milestone",
                 "table", "five_year", "economy_pause", "sale_summary", "review_pause", "sell",
                 "page", "item"}, timeout=remaining)
            if state == "title" and finished:
                state = "title_again"
            if state in until:
                return state, lines
            if state == "title":
                raise E2EFailure("the title screen came back before the game had ended")
            self.log.append(state)
            if observe:
                observe(state, lines)
            if state == "menu":
                year = self.menu_year(lines)
                key = buy(self, year, lines) if buy else None
                self.log.append(f"year {year}: {key or '4'}")
                self.answer("menu", key or "4")
            elif state == "wager":
                self.answer("wager", "n")
            elif state == "sell":
                item = sell(self, lines) if sell else None
                self.answer("sell", "y" if item else "n")
                if item:
                    self.wait_state({"item"})
                    self.answer("item", str(item))
            elif state == "page":
                self.answer("page", "n")
            elif state == "item":
                self.answer("item", "99")
            elif state == "initials":
                for key in initials:
                    self.s.type(key)
                self.s.wait_until(lambda: classify(self.lines()) == "summary",
                                  "the key prompt after the initials")
            elif state == "table":
                finished = True
                self.press("Space")
            else:
                self.press("Space")

    def play_to_bankruptcy(self):
        """With BANKRUPT_SEED: buys the building (offer 3) once a year and sells real estate
        whenever the review offers a sale, until the bankruptcy screen; returns its lines."""
        bought = set()

        def buy(_, year, __):
            if year in bought:
                return None
            bought.add(year)
            return "3"

        def sell(_, lines):
            return 1 if read_balances(lines, 4)["realEstate"] > 0 else None

        return self.play(buy=buy, sell=sell, until=("bankruptcy",))[1]


def journal_at_last_pause(state_home, scores, seed=1, cwd=None):
    """Keeps in the state folder `state_home` the journal of a game on the table `scores` (named
    as the game is given it, from the working folder `cwd`) played to its last key pause, the
    WIRENOTE's of year 20, whose key brings the final summary. The game started there resumes at
    that pause, so a case about the end of a game does not sit through twenty years of pauses.
    The game is played in-process (tests/e2e/last_pause_journal.cpp): with `seed`, it never
    buys and never wagers."""
    tool = os.environ.get("E2E_LAST_PAUSE_JOURNAL")
    check(bool(tool), "E2E_LAST_PAUSE_JOURNAL names no journal writer: run the case with ctest")
    result = subprocess.run([tool, str(seed), scores], cwd=cwd, capture_output=True, text=True,
                            env=dict(os.environ, XDG_STATE_HOME=state_home),
                            timeout=DEFAULT_TIMEOUT)
    check(result.returncode == 0, f"the journal was not written: {result.stderr.strip()}")


# --- the score file ----------------------------------------------------------------------------

def encode_score(value):
    """The table's 4-byte number: byte 3 the exponent with bias 128 (0 = the number zero), bytes
    0 to 2 a little-endian mantissa 0.1mmm... whose top bit, where the implied 1 stands, holds
    the sign."""
    if value == 0:
        return bytes(4)
    negative = value < 0
    magnitude = abs(int(value))
    exponent = magnitude.bit_length()  # value = 0.1mmm (binary) x 2^exponent
    check(exponent <= 24, f"{value} does not fit a 24-bit mantissa")
    mantissa = magnitude << (24 - exponent)  # top bit is the implied 1
    mantissa &= 0x7FFFFF
    if negative:
        mantissa |= 0x800000
    return struct.pack("<I", mantissa)[:3] + bytes([exponent + 128])


def score_record(score, initials):
    """One record of the score file: the score, 26 blanks, the initials (bytes) in five
    columns, zero bytes to the end."""
    return encode_score(score) + b" " * 26 + initials.ljust(5) + bytes(RECORD_SIZE - 35)


# --- the terminal the game gives back ----------------------------------------------------------

def game_pid(session, shell_in_front):
    """The game's process: the pane's own, or the child of the shell that runs it."""
    pane = session.pane_pid()
    if not shell_in_front:
        return pane
    found = []

    def child():
        with open(f"/proc/{pane}/task/{pane}/children") as f:
            found[:] = f.read().split()
        return bool(found)

    session.wait_until(child, "the game under the shell")
    return int(found[0])


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


POLL_SYSCALL = 7  # x86-64


def waiting_for_key(pid):
    """True when the game sleeps in poll() with no time limit: it has drawn everything and
    waits for the keyboard. False while it works, plays a tune or sleeps in a timed pause."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    if len(fields) < 4 or fields[0] != str(POLL_SYSCALL):
        return False
    return int(fields[3], 16) & 0xFFFFFFFF == 0xFFFFFFFF


def tmux_format(session, name):
    return session.tmux("display-message", "-p", "-t", "game", "#{" + name + "}").strip()


def in_normal_mode(stty_output):
    """Line editing, echo and the stop character on, as `stty -a` shows them."""
    return all(re.search(rf"(?<![-\w]){flag}\b", stty_output)
               for flag in ("icanon", "echo", "ixon"))


def expect_restored(session, game, status, alternate_screen=True, timeout=None):
    """After the game has ended with `status` (within `timeout`), the shell in the pane finds the
    terminal as it was before: line editing and echo on, the cursor shown, the ordinary screen
    back. A terminal without an alternate screen keeps what the game drew, under the shell's
    lines. `game` is None for a game that ended before its process could be found."""
    session.wait_for_text(f"exit status {status}", timeout=timeout)
    if game is not None:
        wait_for_exit(game, "after it reported its exit status")
    # The modes are read once the shell has written them all.
    session.wait_for_text(REPORT_DONE)
    text = "\n".join(session.lines())
    check(in_normal_mode(text), "the terminal is not back in its normal mode (icanon, echo, "
          "ixon)", session)
    check(tmux_format(session, "alternate_on") == "0", "the alternate screen is still on",
          session)
    check(tmux_format(session, "cursor_flag") == "1", "the cursor is still hidden", session)
    if alternate_screen:
        check(MENU_PROMPT not in text and TITLE_PROMPT not in text,
              "the game screen was not taken down", session)


def with_sanitizer_logs(env, folder):
    """Sanitiser reports go to files in `folder`: a game whose pane is killed, or whose
    terminal is gone, has nowhere else to show them."""
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        options = env.get(name, "")
        env[name] = (options + ":" if options else "") + f"log_path={folder}/sanitizer"
    return env


def expect_no_sanitizer_reports(folder):
    reports = sorted(f for f in os.listdir(folder) if f.startswith("sanitizer"))
    text = ""
    for report in reports:
        with open(os.path.join(folder, report), errors="replace") as f:
            text += f.read()
    check(not reports, f"the sanitisers reported:\n{text}")


class PtyGame:
    """The game on a pseudo-terminal of its own, driven through the master side. As session
    leader the terminal is its controlling one, and closing the master hangs it up; otherwise
    the game only sees its input end. What it writes to stderr goes to a file in `folder`."""

    def __init__(self, leader, scores, folder):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        # A state folder of its own: each game starts new, never resuming one before it.
        state = tempfile.mkdtemp(prefix="state-", dir=folder)
        env = with_sanitizer_logs(dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8",
                                       XDG_STATE_HOME=state), folder)
        env.pop("LC_ALL", None)

        def take_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.stderr_path = os.path.join(folder, "stderr")
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(
                [game_binary(), "--seed", "1", "--no-sound", "--scores", scores], stdin=slave,
                stdout=slave, stderr=stderr, env=env,
                preexec_fn=take_terminal if leader else None)
        os.close(slave)
        os.set_blocking(self.master, False)
        self.output = b""

    def wait_for_output(self, text):
        """Reads what the game draws (so it never blocks on a full terminal) until `text` has
        gone out after everything seen before."""
        start = len(self.output)
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while text.encode() not in self.output[start:]:
            check(time.monotonic() < deadline,
                  f"{text!r} never came; the game wrote {self.output[start:]!r}")
            select.select([self.master], [], [], POLL_INTERVAL)
            try:
                self.output += os.read(self.master, 65536)
            except BlockingIOError:
                pass

    def send(self, keys):
        os.write(self.master, keys)

    def stderr_text(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def close_terminal_and_wait(self):
        """Closes the master side; returns (exit status, CPU seconds used after the close)."""
        before = cpu_seconds(self.process.pid)
        os.close(self.master)
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while True:
            pid, status, usage = os.wait4(self.process.pid, os.WNOHANG)
            if pid:
                self.process.returncode = os.waitstatus_to_exitcode(status)
                return self.process.returncode, usage.ru_utime + usage.ru_stime - before
            if time.monotonic() > deadline:
                self.process.kill()
                self.process.wait()
                raise E2EFailure("the game went on after its terminal closed")
            time.sleep(POLL_INTERVAL)


# --- the drivers' command line -----------------------------------------------------------------

def cases_of(namespace):
    """The functions named case_* in a driver's globals, by the name after "case_"."""
    return {name[len("case_"):]: fn for name, fn in namespace.items()
            if name.startswith("case_")}


def run_driver(argv, cases):
    """`DRIVER BINARY CASE` runs one case against the game; `DRIVER list` prints the cases."""
    global _binary
    if len(argv) == 2 and argv[1] == "list":
        print("\n".join(cases))
        return 0
    if len(argv) != 3 or argv[2] not in cases:
        print(f"usage: {argv[0]} BINARY CASE (one of: {', '.join(cases)})", file=sys.stderr)
        return 2
    _binary = os.path.abspath(argv[1])
    started = time.monotonic()
    try:
        cases[argv[2]]()
    except E2EFailure as failure:
        print(f"FAILED {argv[2]}: {failure}", file=sys.stderr)
        return 1
    print(f"passed {argv[2]} in {time.monotonic() - started:.1f} s")
    return 0
