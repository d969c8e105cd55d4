#!/usr/bin/env python3
"""End-to-end tests of the game in a real terminal (tmux).

Usage: e2e_test.py BINARY CASE      (CASE "list" prints the cases)

Each case starts the built game in its own detached tmux server, plays it with keys and checks
what a player would see: text at its place, colours, the margin, the way the game ends."""

import os
import pty
import re
import signal
import subprocess
import sys
import tempfile
import time

from e2e_support import (BLACK, BLUE, GREY, LIGHT_CYAN, MONITOR_QUESTION, REPORT_EXIT,
                         TITLE_PROMPT, TOO_SMALL, WELCOME_LINE, WHITE, PtyGame, cases_of, check,
                         cpu_seconds, expect_no_sanitizer_reports, expect_restored, game_binary,
                         game_command, game_pid, run_driver)
from tmux_session import DEFAULT_TIMEOUT, TIME_SCALE, Session, wait_for_exit


def expect_colours(session, row, column, foreground, background, cells=None, what=""):
    cell = session.screen_cell(row, column, cells)
    check(cell.pc_foreground() == foreground and cell.bg == background,
          f"{what} at row {row}, column {column}: expected colours ({foreground}, {background}), "
          f"found {cell!r}", session)


def expect_texts(session, texts):
    """texts: (row, column, text) on the game screen, read from one capture."""
    lines = session.lines()
    for row, column, text in texts:
        found = session.screen_text(row, column, len(text), lines)
        check(found == text, f"row {row}, column {column}: expected {text!r}, found {found!r}",
              session)


def to_monitor_question(session):
    session.wait_for_text(TITLE_PROMPT, 23, 26)
    session.keys("Space")
    session.wait_for_text(WELCOME_LINE, 2, 18)
    session.keys("Enter")
    session.wait_for_text(MONITOR_QUESTION, 10, 24)


# --- cases ----------------------------------------------------------------------------------

def case_command_line():
    def run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE):
        return subprocess.run([game_binary(), *args], stdin=stdin, stdout=stdout,
                              stderr=subprocess.PIPE, text=True, timeout=DEFAULT_TIMEOUT)

    help_run = run(["--help"])
    check(help_run.returncode == 0, f"--help exits {help_run.returncode}")
    check(help_run.stdout.startswith("Usage: capitalium") and "--seed" in help_run.stdout,
          f"--help prints {help_run.stdout!r}")
    check(help_run.stderr == "", f"--help writes to stderr: {help_run.stderr!r}")

    version_run = run(["--version"])
    check(version_run.returncode == 0, f"--version exits {version_run.returncode}")
    check(re.fullmatch(r"capitalium \d+\.\d+\.\d+\n", version_run.stdout) is not None,
          f"--version prints {version_run.stdout!r}")

    for args in (["--bogus"], ["--seed", "abc"], ["--seed"], ["extra"]):
        bad = run(args)
        check(bad.returncode == 2, f"{args} exits {bad.returncode}, not 2")
        check(bad.stdout == "", f"{args} writes to stdout: {bad.stdout!r}")
        check(bad.stderr.count("\n") == 1 and bad.stderr.startswith("capitalium: "),
              f"{args} should write one line to stderr, wrote {bad.stderr!r}")

    # Without a terminal on either side the game refuses to start.
    master, slave = pty.openpty()
    try:
        for stdin, stdout, what in ((subprocess.DEVNULL, slave, "stdin not a terminal"),
                                    (slave, subprocess.PIPE, "stdout not a terminal")):
            no_tty = run(["--no-sound"], stdin=stdin, stdout=stdout)
            check(no_tty.returncode == 1, f"{what}: exits {no_tty.returncode}, not 1")
            check(no_tty.stderr.count("\n") == 1 and "terminal" in no_tty.stderr,
                  f"{what}: should write one line to stderr, wrote {no_tty.stderr!r}")
    finally:
        os.close(master)
        os.close(slave)


def case_title_and_welcome():
    with Session("title") as s:
        s.start(game_command(s))
        s.wait_for_text(TITLE_PROMPT, 23, 26)
        lines = s.lines()
        banner = [s.screen_text(row, 1, 80, lines) for row in range(7, 12)]
        for row, text in zip(range(7, 12), banner):
            check(set(text) <= {"$", " "} and "$$" in text and text[:5] == "     ",
                  f"banner row {row} should be '$' strokes from column 6: {text!r}", s)
        cells = s.cells()
        dollar = banner[0].index("$") + 1
        expect_colours(s, 7, dollar, WHITE, BLACK, cells, "the banner")
        expect_colours(s, 23, 26, WHITE, BLACK, cells, "the title prompt")

        # A cursor key is one key: the welcome screen comes and stays.
        s.keys("Up")
        s.wait_for_text(WELCOME_LINE, 2, 18)
        expect_texts(s, [
            (6, 8, "YOU HAVE JUST INHERITED ONE HUNDRED THOUSAND DOLLARS.  YOUR CURRENT "),
            (8, 8, "BECOME FINANCIALLY INDEPENDENT WITHIN A TWENTY YEAR PERIOD."),
            (15, 8, "OF TRANSACTION."),
            (20, 8, "NOW READY TO TEST YOUR INVESTMENT SKILLS."),
            (25, 28, "PRESS ANY KEY TO CONTINUE"),
        ])
        check(not any(TITLE_PROMPT in line for line in s.lines()), "the title is still shown", s)
        expect_colours(s, 6, 8, LIGHT_CYAN, BLACK, what="the welcome text")
        s.assert_unchanged(s.snapshot())

        # So is a function key: the monitor question comes next.
        s.keys("F5")
        s.wait_for_text(MONITOR_QUESTION, 10, 24)


def case_escape_is_one_key():
    with Session("escape") as s:
        s.start(game_command(s))
        s.wait_for_text(TITLE_PROMPT, 23, 26)
        s.keys("Escape")
        s.wait_for_text(WELCOME_LINE, 2, 18, timeout=2 * TIME_SCALE)
        s.assert_unchanged(s.snapshot())


def case_first_status_header():
    with Session("header") as s:
        s.start(game_command(s))
        to_monitor_question(s)
        expect_texts(s, [
            (1, 38, "YEAR 1 "),
            (3, 4, "CASH"), (3, 14, "REAL ESTATE"), (3, 30, "STKS/BNDS"), (3, 44, "OIL/GAS"),
            (3, 57, "DEBT"), (3, 67, "NET WORTH"),
            (4, 2, " 105000 "), (4, 15, " 0 "), (4, 30, " 0 "), (4, 44, " 0 "), (4, 55, " 0 "),
            (4, 67, " 105000 "),
            (5, 1, "-" * 79 + " "),
            (25, 3, "ECON CLMT: EQUILIBRIUM"), (25, 29, " CERT: 50 %"),
            (25, 46, "PRIME: 8.8 %"), (25, 64, "MNY MKT: 7.6 %"),
        ])
        cells = s.cells()
        expect_colours(s, 3, 4, WHITE, BLACK, cells, "a header label")
        expect_colours(s, 4, 3, WHITE, BLACK, cells, "a header value before the question")
        expect_colours(s, 25, 3, WHITE, BLACK, cells, "the economy line")


def case_monitor_question():
    with Session("monitor") as s:
        s.start(game_command(s))
        to_monitor_question(s)
        expect_texts(s, [
            (9, 24, " " * 33),
            (10, 24, MONITOR_QUESTION),
            (12, 24, "       1 - Monochrome            "),
            (14, 24, "       2 - Color                 "),
            (17, 24, "  ENTER 1 OR 2                   "),
            (18, 24, " " * 33),
        ])
        cells = s.cells()
        for row, column in ((9, 24), (10, 26), (17, 56)):
            expect_colours(s, row, column, BLACK, GREY, cells, "the question box")
        before = s.snapshot()
        for key in ("3", "Y", "Enter", "Escape", "Up", "F1", "BSpace", "Home", "NPage", "0"):
            s.keys(key)
        s.assert_unchanged(before, settle=1.0)


def expect_margin(session, cells, places, colour):
    """Pane cells (row, column from 0) outside the game screen: blanks in `colour`."""
    for y, x in places:
        check(cells[y][x].bg == colour and cells[y][x].ch == " ",
              f"the margin at pane ({y}, {x}) should be a blank in colour {colour}: "
              f"{cells[y][x]!r}", session)


def palette_case(name, key, margin, colours, texts=()):
    """Answers the monitor question with `key` in a pane larger than the screen; checks the year
    menu's texts, colours ((row, column, foreground, background, what)) and margin."""
    with Session(name, 100, 30) as s:
        s.start(game_command(s))
        to_monitor_question(s)
        s.keys(key)
        s.wait_for_text("5. REVIEW EXISTING INVESTMENTS", 19, 10)
        expect_texts(s, texts)
        cells = s.cells()
        for row, column, foreground, background, what in colours:
            expect_colours(s, row, column, foreground, background, cells, what)
        top, left = s.origin()
        expect_margin(s, cells, ((0, 0), (top + 10, left - 1), (top + 10, left + 80), (29, 99)),
                      margin)


def case_colour_palette():
    palette_case("colour", "2", BLUE, (
        (19, 10, WHITE, BLUE, "the menu text"), (1, 4, WHITE, BLUE, "a balance label"),
        (2, 3, GREY, BLUE, "a balance value"), (7, 43, LIGHT_CYAN, BLUE, "a risk line"),
        (5, 10, WHITE, BLUE, "an offer number")),
        texts=((17, 10, "4. ADVANCE TO YEAR  2 "), (22, 30, "ENTER SELECTION ?"),
               (7, 43, "RISK:"), (1, 4, "CASH")))


def case_monochrome_palette():
    palette_case("mono", "1", BLACK, (
        (19, 10, GREY, BLACK, "the menu text"), (2, 3, GREY, BLACK, "a balance value"),
        (7, 43, BLACK, GREY, "a risk line")))


def case_border_margin():
    with Session("border", 100, 30) as s:
        s.start(game_command(s))
        s.wait_for_text(TITLE_PROMPT, 23, 26)
        top, left = s.origin()
        check((top, left) == (2, 10), f"origin {(top, left)}")
        lines = s.lines()
        check(lines[top + 22][left + 25: left + 25 + len(TITLE_PROMPT)] == TITLE_PROMPT,
              "the screen is not centred", s)
        cells = s.cells()
        expect_margin(s, cells, ((0, 0), (1, 50), (top, left - 1), (top + 24, left + 80),
                                 (top + 25, 0), (29, 99), (15, 0), (15, 99)), BLUE)
        for y, x in ((top, left), (top + 24, left + 79), (top + 12, left + 40)):
            check(cells[y][x].bg == BLACK, f"the screen at pane ({y}, {x}) should be black: "
                  f"{cells[y][x]!r}", s)


def case_too_small_window():
    with Session("small", 70, 20) as s:
        s.start(game_command(s))
        s.wait_for_text(TOO_SMALL)
        s.wait_for_text("It is now 70 x 20.")
        s.resize(80, 25)
        s.wait_for_text(TITLE_PROMPT, 23, 26)
        s.keys("Space")
        s.wait_for_text(WELCOME_LINE, 2, 18)

        s.resize(79, 30)
        s.wait_for_text("It is now 79 x 30.")
        # A key typed while the game cannot be seen is dropped.
        s.keys("x")
        time.sleep(0.3 * TIME_SCALE)
        s.resize(100, 30)
        s.wait_for_text(WELCOME_LINE, 2, 18)
        expect_texts(s, [(25, 28, "PRESS ANY KEY TO CONTINUE")])
        expect_colours(s, 2, 18, LIGHT_CYAN, BLACK, what="the welcome screen after resizing")
        s.assert_unchanged(s.snapshot())
        s.keys("y")
        s.wait_for_text(MONITOR_QUESTION, 10, 24)


def case_eight_colour_terminal():
    with Session("eight", term="screen") as s:
        s.start(game_command(s))
        to_monitor_question(s)
        cells = s.cells()
        cell = s.screen_cell(3, 4, cells)
        check(cell.bold and cell.fg == GREY and cell.bg == BLACK,
              f"bright white should be bold grey on eight colours: {cell!r}", s)
        expect_colours(s, 10, 26, BLACK, GREY, cells, "the question box")


def case_terminal_without_colour():
    with Session("vt100", term="vt100") as s:
        s.start(game_command(s))
        to_monitor_question(s)
        cells = s.cells()
        box = s.screen_cell(10, 26, cells)
        check(box.reverse and box.fg is None and box.bg is None,
              f"black on grey should be reverse video without colour: {box!r}", s)
        label = s.screen_cell(3, 4, cells)
        check(not label.reverse and label.fg is None, f"a header label: {label!r}", s)


def _stop_by(key_or_signal, expected_status):
    with Session(f"stop{expected_status}") as s:
        s.start(game_command(s), shell_after=REPORT_EXIT)
        s.wait_for_text(TITLE_PROMPT, 23, 26)
        game = game_pid(s, True)
        if isinstance(key_or_signal, str):
            s.keys(key_or_signal)
        else:
            os.kill(game, key_or_signal)
        expect_restored(s, game, expected_status, timeout=5 * TIME_SCALE)


def case_interrupt_key():
    _stop_by("C-c", 128 + signal.SIGINT)


def case_terminate_signal():
    _stop_by(signal.SIGTERM, 128 + signal.SIGTERM)


def case_hangup_signal():
    _stop_by(signal.SIGHUP, 128 + signal.SIGHUP)


def case_pane_killed():
    with Session("killed") as s:
        s.start(game_command(s))
        s.wait_for_text(TITLE_PROMPT, 23, 26)
        game = s.pane_pid()
        s.tmux("kill-pane", "-t", "game")
        wait_for_exit(game, "after its pane was killed", timeout=10 * TIME_SCALE)


def case_terminal_gone_without_hangup():
    """The terminal closes under a game that is not its session leader, so no hang-up signal
    comes: the key wait sees the end of input and the game ends normally."""
    with tempfile.TemporaryDirectory(prefix="capitalium-e2e-") as tmp:
        game = PtyGame(False, os.path.join(tmp, "scores"), tmp)
        game.wait_for_output(TITLE_PROMPT)
        status, _ = game.close_terminal_and_wait()
        check(status == 0, f"the game exited with {status} after its terminal closed: "
              f"{game.stderr_text()}")
        expect_no_sanitizer_reports(tmp)


def case_idle_wait_uses_no_cpu():
    with Session("idle") as s:
        s.start(game_command(s))
        s.wait_for_text(TITLE_PROMPT, 23, 26)
        game = game_pid(s, False)
        before = cpu_seconds(game)
        time.sleep(2)
        used = cpu_seconds(game) - before
        # A blocked wait uses nothing; a polling loop would show here.
        check(used < 0.2, f"waiting for a key used {used:.2f} s of CPU in 2 s", s)


CASES = cases_of(globals())


if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, CASES))
