#!/usr/bin/env python3
"""The terminal front end in a real terminal (tmux): what the keyboard of each terminal type
sends and what the game makes of it (the numeric keypad, Alt with a key, bytes that are no key),
the screen at the moment of every pause, the signals that end the game, and the terminals it
refuses.

Usage: frontend_test.py BINARY CASE      (CASE "list" prints the cases)

Every game runs with a fixed seed, without sound (unless the case is about sound) and with its
own high-score file."""

import os
import re
import shlex
import signal
import sys
import time

from e2e_support import (CASH_ALARM, MENU_FIELD, REPORT_EXIT, TITLE_PROMPT, Player, cases_of,
                         check, cpu_seconds, expect_restored, game_command, game_pid,
                         journal_at_last_pause, read_balances, read_offers, run_driver,
                         score_record, scores_path, type_into_field, waiting_for_key)
from faults_test import (ALARM_KEYS, ALARM_SEED, TERMINAL_TYPES, FaultSession,
                         play_to_initials, use_recording_output)
from tmux_session import DEFAULT_TIMEOUT, TIME_SCALE, process_ended, wait_for_exit


class Bells:
    """Counts the bells the game rings, in what it writes to its terminal (tmux pipe-pane)."""

    def __init__(self, session):
        self.s = session
        self.path = os.path.join(session.tmpdir, "output")
        session.tmux("pipe-pane", "-t", "game", "-o", f"cat >> {shlex.quote(self.path)}")
        self.seen = 0

    def count(self):
        try:
            with open(self.path, "rb") as f:
                return f.read().count(b"\a")
        except FileNotFoundError:
            return 0

    def expect(self, number, after):
        """Exactly `number` bells came since the last check, in answer to `after`."""
        wanted = self.seen + number
        if number:
            self.s.wait_until(lambda: self.count() >= wanted, f"{number} bell(s) after {after}")
        # More would come at once: the keys are all in.
        time.sleep(0.3 * TIME_SCALE)
        rung = self.count() - self.seen
        check(rung == number, f"{after}: {rung} bell(s), expected {number}", self.s)
        self.seen += rung


def field(session):
    return session.screen_text(MENU_FIELD[0], MENU_FIELD[1], 2)


def expect_field(session, text, after):
    session.wait_until(lambda: field(session) == text.ljust(2),
                       f"{text!r} in the menu field after {after}")


# --- the numeric keypad ------------------------------------------------------------------------

def keypad_on(term):
    """Under `term`, keypad digits type digits and keypad Enter is Enter: the monitor question
    takes KP2, the menu field echoes KP1 to KP5, KP6 to KP9 are refused digits (one bell each,
    and the digit rule lets KP0 in after them), and KP1, KPEnter buys offer 1."""
    with FaultSession(f"keypad-{term}", term=term) as s:
        s.start(game_command(s, term=term))
        player = Player(s)
        player.to_monitor()
        s.keys("KP2")
        _, lines = player.wait_state({"menu"})
        offer = read_offers(lines)[0]
        cash = read_balances(lines, 2)["cash"]
        bells = Bells(s)

        for digit in "12345":
            s.keys(f"KP{digit}")
            expect_field(s, digit, f"KP{digit}")
            s.keys("BSpace")
            expect_field(s, "", f"KP{digit} and Backspace")
        bells.expect(0, "KP1 to KP5")
        for digit in "6789":
            s.keys(f"KP{digit}")
            bells.expect(1, f"KP{digit}")
            s.keys("KP0")
            expect_field(s, "0", f"KP{digit}, KP0")
            s.keys("BSpace")
            expect_field(s, "", f"KP{digit}, KP0 and Backspace")
        # Enter on the empty field: the menu refuses the empty answer once.
        s.keys("KPEnter")
        bells.expect(1, "KPEnter on the empty field")

        s.keys("KP1")
        expect_field(s, "1", "KP1")
        s.keys("KPEnter")
        s.wait_until(lambda: read_balances(s.lines(), 2)["cash"] == cash - offer.cash_required,
                     f"the purchase of {offer} with KP1, KPEnter")
        bells.expect(0, "the purchase")


def _keypad_case(term):
    return lambda: keypad_on(term)


# --- Alt with a key ----------------------------------------------------------------------------

def case_alt_with_a_key():
    """Alt with a key arrives as Escape and the key at once: one extended key. The monitor
    question ignores it, a typed answer beeps once and takes nothing; a key pause takes it as
    one key. Escape alone, and Escape with a key typed after it, stay two keys."""
    with FaultSession("alt") as s:
        s.start(game_command(s))
        player = Player(s)
        player.wait_state({"title"})
        s.keys("M-x")
        player.wait_state({"welcome"})
        s.assert_unchanged(s.snapshot())
        s.keys("Enter")
        player.wait_state({"monitor"})
        before = s.snapshot()
        for key in ("M-1", "M-2", "M-Enter"):
            s.keys(key)
        s.assert_unchanged(before, settle=1.0)
        s.keys("2")
        player.wait_state({"menu"})

        bells = Bells(s)
        for key in ("M-3", "M-a", "M-Enter", "M-BSpace", "M-Escape"):
            s.keys(key)
            bells.expect(1, key)
            check(field(s) == "  ", f"{key} typed {field(s)!r}", s)
        s.keys("Escape")
        bells.expect(1, "Escape")
        time.sleep(0.2)  # well past the time in which a key would count as Alt
        s.keys("3")
        expect_field(s, "3", "Escape, then 3")
        bells.expect(0, "3 after Escape")
        # The field is full: Alt with a key is ignored, as every key but Backspace.
        s.keys("M-4")
        bells.expect(0, "M-4 in the full field")
        check(field(s) == "3 ", f"M-4 in the full field typed {field(s)!r}", s)


# --- escape sequences the terminal description does not list ---------------------------------

# Keys whose sequences a terminal type does not list (tmux sends xterm's), and reports that are
# no key at all: each arrives whole, as one write. (terminal type, [(what, tmux key or hex)])
MOUSE_REPORT = "1b 5b 3c 30 3b 31 32 3b 32 32 4d"  # ESC [ < 0 ; 12 ; 22 M
UNLISTED_SEQUENCES = (
    ("screen", [("C-Up", "C-Up"), ("M-Up", "M-Up"), ("S-Up", "S-Up"), ("C-Right", "C-Right"),
                ("S-F3", "S-F3"), ("SGR mouse report", MOUSE_REPORT),
                ("X10 mouse report", "1b 5b 4d 20 35 37"),
                ("bracketed paste start", "1b 5b 32 30 30 7e"),
                ("bracketed paste end", "1b 5b 32 30 31 7e"),
                ("SS3 and one byte", "1b 4f 5a")]),
    ("xterm", [("Home", "Home"), ("End", "End"), ("SGR mouse report", MOUSE_REPORT)]),
    ("vt100", [("F11", "F11"), ("F12", "F12"), ("PPage", "PPage")]),
)


def send_key_or_bytes(session, key):
    if re.fullmatch(r"([0-9a-f]{2} )+[0-9a-f]{2}", key):
        session.tmux("send-keys", "-t", "game", "-H", *key.split())
    else:
        session.keys(key)


def case_unlisted_sequences_are_one_key():
    """An escape sequence that arrives whole is one key the PC has no code for, never the
    characters it is made of: the monitor question ignores it, a typed answer refuses it with
    one bell and echoes nothing, the digits inside it never buy or advance."""
    for term, keys in UNLISTED_SEQUENCES:
        with FaultSession(f"unlisted-{term}", term=term) as s:
            s.start(game_command(s, term=term))
            player = Player(s)
            player.to_monitor()
            before = s.snapshot()
            for what, key in keys:
                send_key_or_bytes(s, key)
            s.assert_unchanged(before, settle=1.0)
            s.keys("2")
            player.wait_state({"menu"})
            bells = Bells(s)
            for what, key in keys:
                send_key_or_bytes(s, key)
                bells.expect(1, f"{what} under {term}")
                check(field(s) == "  ", f"{what} under {term} typed {field(s)!r}", s)
            # Enter on the empty field is refused: nothing was typed that it could take.
            s.keys("Enter")
            bells.expect(1, f"Enter after the sequences under {term}")
            check(player.wait_state({"menu"})[0] == "menu", "the menu went away", s)


# --- bytes that are no key ---------------------------------------------------------------------

NO_LOCALE = ["env", "-u", "LANG", "-u", "LC_ALL", "-u", "LC_CTYPE"]
C_LOCALE = ["env", "-u", "LANG", "-u", "LC_CTYPE", "LC_ALL=C"]
UTF8_LOCALE = ["env", "-u", "LC_ALL", "-u", "LC_CTYPE", "LANG=C.UTF-8"]

E_ACUTE, POUND = "c3 a9", "c2 a3"  # é and £ as a UTF-8 terminal sends them
PASTE = "paste of 10,000 x 0xFF"


def send_bytes(session, what):
    """Three presses of a key that sends the hex bytes `what`, or the paste."""
    if what == PASTE:
        path = os.path.join(session.tmpdir, "paste")
        with open(path, "wb") as f:
            f.write(b"\xff" * 10000)
        session.tmux("load-buffer", "-b", "junk", path)
        session.tmux("paste-buffer", "-d", "-b", "junk", "-t", "game")
        return
    for _ in range(3):
        session.tmux("send-keys", "-t", "game", "-H", *what.split())
        time.sleep(0.05)


def expect_waiting_idle(session, game, after):
    """The game is still there, waits for a key and spends no time on it."""
    session.wait_until(lambda: process_ended(game) or waiting_for_key(game),
                       f"the game waiting for a key after {after}")
    check(not process_ended(game), f"the game ended after {after}", session)
    before = cpu_seconds(game)
    time.sleep(1)
    used = cpu_seconds(game) - before
    check(used < 0.1, f"waiting after {after} used {used:.2f} s of CPU in 1 s", session)


# (name, locale, bytes at the year menu, bytes at the initials or None)
UNDECODABLE = (
    ("no_locale", NO_LOCALE, (E_ACUTE, POUND), E_ACUTE),
    ("c_locale", C_LOCALE, (POUND, E_ACUTE), None),
    ("utf8_locale", UTF8_LOCALE, ("e9", "ff", PASTE), "ff"),
)


def undecodable(locale, at_menu, at_initials):
    with FaultSession("junk") as s:
        # Under a shell, which tells how the game ended if it does.
        s.start(locale + game_command(s), shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        player = Player(s)
        player.start()
        for what in at_menu:
            send_bytes(s, what)
            expect_waiting_idle(s, game, f"{what} at the year menu")
        type_into_field(s, "1", *MENU_FIELD)
        if at_initials is None:
            return
        s.keys("BSpace")
        expect_field(s, "", "Backspace")
        # Nothing of the bytes is left over for the questions after the menu.
        player.answer("menu", "4")
        player.play(until=("menu",))
        check(player.menu_year(player.lines()) == 2, "the game is not at the menu of year 2", s)

    # The initials of a game resumed at its last pause, rather than twenty years played on.
    with FaultSession("junk-initials") as s:
        journal_at_last_pause(s.state_home, scores_path(s))
        s.start(locale + game_command(s), shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        net_worth = play_to_initials(s)
        send_bytes(s, at_initials)
        expect_waiting_idle(s, game, f"{at_initials} at the initials")
        for key in "ABC":
            s.type(key)
        Player(s).wait_state({"summary"})
        with open(scores_path(s), "rb") as f:
            first = f.read(128)
        check(first == score_record(net_worth, b"ABC"), f"the score file begins with "
              f"{first[:40]!r}..., not the net worth {net_worth} with the initials ABC", s)


def _undecodable_case(locale, at_menu, at_initials):
    return lambda: undecodable(locale, at_menu, at_initials)


# --- keys typed ahead of the initials -----------------------------------------------------------

def case_keys_typed_ahead_are_no_initials():
    """Keys that were typed (or repeated) before the initials prompt showed, here with the key
    that leaves the last pause before the final summary, never become initials: the prompt
    waits for keys typed after it."""
    with FaultSession("typeahead") as s:
        journal_at_last_pause(s.state_home, scores_path(s))
        s.start(game_command(s))
        player = Player(s)
        player.resume_at_last_pause()
        s.keys("Space", "X", "Y", "Z", "Enter")
        _, lines = player.wait_state({"initials"})
        m = re.search(r"\$ (\d+)", lines[2])
        check(m is not None, f"no final net worth on row 3: {lines[2]!r}", s)
        s.assert_unchanged(s.snapshot(), settle=1.0)
        check(s.screen_text(25, 51, 5) == "     ", "keys typed ahead were taken as initials", s)
        for key in "ABC":
            s.type(key)
        player.wait_state({"summary"})
        with open(scores_path(s), "rb") as f:
            first = f.read(128)
        check(first == score_record(int(m.group(1)), b"ABC"), f"the score file begins with "
              f"{first[:40]!r}..., not the net worth {m.group(1)} with the initials ABC", s)


# --- the screen at every pause -----------------------------------------------------------------

CLOCK_NANOSLEEP, NANOSLEEP, POLL = 230, 35, 7  # x86-64


def in_pause(pid):
    """True while the game's main thread sleeps in a timed pause or in a tune: a poll() of the
    wake pipe alone with a time limit, or a sleep."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    if not fields or not fields[0].isdigit():
        return False
    number = int(fields[0])
    if number in (CLOCK_NANOSLEEP, NANOSLEEP):
        return True
    return (number == POLL and len(fields) > 3 and int(fields[2], 16) == 1
            and 0 < int(fields[3], 16) < 0x80000000)


def stopped(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0] == "T"


def alarm_row(session):
    lines = session.lines()
    left = session.screen_text(22, 10, len(CASH_ALARM), lines)
    right = session.screen_text(22, 55, len(CASH_ALARM), lines)
    if left == right == CASH_ALARM:
        return "alarm"
    if left.strip() == "" and right.strip() == "":
        return "blank"
    return f"other: {left!r} {right!r}"


def screens_at_pauses(sound):
    """The cash alarm blinks: the alarm, a pause, blanks, a pause, the alarm, a tune and a pause.
    Whenever the game is seen in a pause it is frozen (SIGSTOP), and the terminal must show what
    was drawn before that pause. Each pause lasts long enough to be seen at least once; in order,
    without repeats, they show: alarm, blanks, alarm."""
    with FaultSession("pauses") as s:
        command = game_command(s, ALARM_SEED, sound)
        if sound:
            use_recording_output(s.tmpdir)
            command = ["env", f"HOME={s.tmpdir}"] + command
        # Under a shell: tmux wakes a stopped process of its own at once.
        s.start(command, shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        player = Player(s)
        player.start()
        for key in ALARM_KEYS[:-1]:
            player.answer("menu", key)
        type_into_field(s, ALARM_KEYS[-1], *MENU_FIELD)

        seen = []
        s.keys("Enter")
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not (seen and waiting_for_key(game)):
            check(time.monotonic() < deadline, f"the alarm did not end; pauses showed {seen}", s)
            if in_pause(game):
                seen.append(screen_while_frozen(s, game))
        shown = [row for i, row in enumerate(seen) if i == 0 or row != seen[i - 1]]
        check(shown == ["alarm", "blank", "alarm"], f"the pauses showed {seen}", s)
        print(f"the pauses showed {shown}, seen {len(seen)} times")


def screen_while_frozen(session, game):
    """The alarm row once the terminal shows all that the frozen game wrote."""
    os.kill(game, signal.SIGSTOP)
    try:
        session.wait_until(lambda: stopped(game), "the game frozen")
        previous = [None]

        def steady():
            shot = session.snapshot()
            same = shot == previous[0]
            previous[0] = shot
            return same

        session.wait_until(steady, "the terminal showing all the game wrote")
        return alarm_row(session)
    finally:
        os.kill(game, signal.SIGCONT)


def case_screens_at_pauses_silent():
    screens_at_pauses(sound=False)


def case_screens_at_pauses_on_device():
    screens_at_pauses(sound=True)


# --- signals that end the game -----------------------------------------------------------------

# Sent from elsewhere, or by a key. A sanitiser would report the fault signals as faults of its
# own; here they come from outside, and what is tested is the game's own handling.
NO_SANITIZER_HANDLERS = ("handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
                         "handle_abort=0")
ENDING_SIGNALS = (("C-\\", signal.SIGQUIT), (None, signal.SIGQUIT), (None, signal.SIGUSR1),
                  (None, signal.SIGALRM), (None, signal.SIGABRT), (None, signal.SIGSEGV),
                  (None, signal.SIGBUS), (None, signal.SIGFPE), (None, signal.SIGILL),
                  (None, signal.SIGSYS))


def case_signals_restore_the_terminal():
    """Each signal that ends the game, at the year menu with a digit typed: the shell gets its
    terminal back as it was, and the game ends by that very signal."""
    for key, number in ENDING_SIGNALS:
        name = signal.Signals(number).name + (f" (the key {key})" if key else "")
        with FaultSession(f"sig{int(number)}{'k' if key else ''}") as s:
            s.env["ASAN_OPTIONS"] += ":" + NO_SANITIZER_HANDLERS
            # No core file in the test's folder.
            s.start(["sh", "-c", 'ulimit -c 0; exec "$@"', "sh"] + game_command(s),
                    shell_after=REPORT_EXIT)
            game = game_pid(s, True)
            Player(s).start()
            type_into_field(s, "3", *MENU_FIELD)
            if key:
                s.keys(key)
            else:
                os.kill(game, number)
            wait_for_exit(game, f"after {name}")
            expect_restored(s, game, 128 + number)
            print(f"{name}: terminal restored, status {128 + number}")


# --- terminals the game refuses ----------------------------------------------------------------

REFUSED_TERMINALS = (
    (["env", "TERM=dumb"], "the terminal type 'dumb' has no cursor addressing"),
    (["env", "-u", "TERM"], "TERM is not set"),
    (["env", "TERM="], "TERM is empty"),
)


def case_unusable_terminal_refused():
    """A terminal that cannot place text, or none named at all: one line that says so, status
    1, and the terminal as it was."""
    for setting, says in REFUSED_TERMINALS:
        with FaultSession("refused") as s:
            s.start(setting + game_command(s), shell_after=REPORT_EXIT)
            # Refused at once: the game is gone before its process could be looked up.
            expect_restored(s, None, 1)
            # Joined: a line longer than the pane wraps.
            text = s.tmux("capture-pane", "-p", "-J", "-t", "game")
            messages = [line for line in text.split("\n") if line.startswith("capitalium: ")]
            check(len(messages) == 1 and says in messages[0],
                  f"{setting}: expected one line with {says!r}, found {messages}", s)
            check(TITLE_PROMPT not in text, f"{setting}: the game started", s)
            print(f"{' '.join(setting)}: {messages[0]}")


CASES = cases_of(globals())
CASES.update({"keypad_" + re.sub(r"\W", "_", term): _keypad_case(term)
              for term in TERMINAL_TYPES})
CASES.update({"undecodable_" + name: _undecodable_case(locale, at_menu, at_initials)
              for name, locale, at_menu, at_initials in UNDECODABLE})


if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, CASES))
