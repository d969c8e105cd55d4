#!/usr/bin/env python3
"""The game in a real terminal (tmux) when things go wrong: the pane killed, the terminal
closed under it, stop signals at awkward moments, a window shrunk in the middle of a menu,
terminals of every colour depth.

Usage: faults_test.py BINARY CASE      (CASE "list" prints the cases)

Every game runs with a fixed seed, without sound (unless the case is about sound) and with its
own high-score file."""

import os
import re
import shlex
import signal
import subprocess
import sys
import time

from e2e_support import (BANKRUPT_SEED, BLACK, BLUE, CASH_ALARM, DEFAULT_TIMEOUT, GREY, MENU_FIELD,
                         MENU_PROMPT, MONITOR_QUESTION, RECORD_SIZE, RED, REPORT_EXIT, TIME_SCALE,
                         TITLE_PROMPT, TOO_SMALL, WHITE, Player, PtyGame, cases_of, check,
                         cpu_seconds, expect_no_sanitizer_reports, expect_restored, game_command,
                         game_pid, in_normal_mode, journal_at_last_pause, read_balances,
                         read_offers, run_driver, score_record, scores_path, tmux_format,
                         type_into_field, waiting_for_key, with_sanitizer_logs)
from tmux_session import Session, process_ended, wait_for_exit

# Seed 9 offers first a building and a partnership the cash covers, then a stock it no longer
# covers: typing 1, 3 and 2 at the first menu sounds the cash alarm.
ALARM_SEED, ALARM_KEYS = 9, ("1", "3", "2")


class FaultSession(Session):
    """A session whose game writes sanitiser reports to its temporary folder; leaving the
    session without a failure checks that there are none."""

    def __init__(self, name, *args, **kwargs):
        super().__init__(name, *args, **kwargs)
        with_sanitizer_logs(self.env, self.tmpdir)

    def __exit__(self, kind, *rest):
        try:
            if kind is None:
                expect_no_sanitizer_reports(self.tmpdir)
        finally:
            self.close()


# A full table of ten records: two results, eight empty slots. Any finished game without a
# bankruptcy ranks in it.
EARLIER_SCORES = b"".join(
    [score_record(score, initials) for score, initials in ((750000, b"JFK"), (120000, b"AB"))]
    + [bytes(RECORD_SIZE)] * 8)


def write_earlier_scores(session):
    with open(scores_path(session), "wb") as f:
        f.write(EARLIER_SCORES)


def expect_scores_intact(session, allow_saved=None):
    """The score file is byte for byte what it was, or (allow_saved: (score, initials)) the
    complete table with that result in its place; nothing half-written is left beside it."""
    with open(scores_path(session), "rb") as f:
        data = f.read()
    if data != EARLIER_SCORES:
        check(allow_saved is not None, f"the score file changed: {len(data)} bytes, "
              f"{data[:40]!r}...")
        score, initials = allow_saved
        record = score_record(score, initials)
        expected = EARLIER_SCORES[:RECORD_SIZE] + record + EARLIER_SCORES[RECORD_SIZE:-RECORD_SIZE]
        check(data == expected, f"the score file is neither the old table nor the new one: "
              f"{len(data)} bytes, {data[:RECORD_SIZE * 2 + 40]!r}...")
    leftovers = sorted(f for f in os.listdir(session.tmpdir) if f.startswith("scores")
                       and f not in ("scores", "scores.lock"))
    check(not leftovers, f"files left beside the score file: {leftovers}")


def type_into_menu(session, key):
    type_into_field(session, key, *MENU_FIELD)


# --- the pane killed -------------------------------------------------------------------------

def kill_pane_and_wait(session, game):
    session.tmux("kill-pane", "-t", "game")
    wait_for_exit(game, "after its pane was killed")


def case_pane_killed_at_year_menu():
    with FaultSession("kill-menu") as s:
        write_earlier_scores(s)
        s.start(game_command(s))
        Player(s).start()
        type_into_menu(s, "1")
        kill_pane_and_wait(s, game_pid(s, False))
        expect_scores_intact(s)


def case_pane_killed_at_score_table():
    with FaultSession("kill-table") as s:
        write_earlier_scores(s)
        s.start(game_command(s, BANKRUPT_SEED))
        player = Player(s)
        player.start()
        player.play_to_bankruptcy()
        player.press()
        player.wait_state({"table"})
        kill_pane_and_wait(s, game_pid(s, False))
        expect_scores_intact(s)


def play_to_initials(session):
    """The game in the session, started on the journal of journal_at_last_pause, from its last
    pause on to the initials; returns the final net worth."""
    player = Player(session)
    player.resume_at_last_pause()
    player.press()
    _, lines = player.wait_state({"initials"})
    m = re.search(r"\$ (\d+)", lines[2])
    check(m is not None, f"no final net worth on row 3: {lines[2]!r}", session)
    return int(m.group(1))


def case_pane_killed_at_initials():
    # Killed while the initials are typed: nothing is saved.
    with FaultSession("kill-initials") as s:
        write_earlier_scores(s)
        journal_at_last_pause(s.state_home, scores_path(s))
        s.start(game_command(s))
        play_to_initials(s)
        type_into_field(s, "A", 25, 51)
        kill_pane_and_wait(s, game_pid(s, False))
        expect_scores_intact(s)

    # Killed the moment the last initial is typed, when the game may be saving: the file is
    # the old table or the new one, whole.
    with FaultSession("kill-saving") as s:
        write_earlier_scores(s)
        journal_at_last_pause(s.state_home, scores_path(s))
        s.start(game_command(s))
        net_worth = play_to_initials(s)
        type_into_field(s, "A", 25, 51)
        type_into_field(s, "B", 25, 53)
        game = game_pid(s, False)
        s.type("C")
        kill_pane_and_wait(s, game)
        check(net_worth < 750000, f"seed 1 now ends with {net_worth}: no longer second")
        expect_scores_intact(s, allow_saved=(net_worth, b"ABC"))


# --- the terminal closed under the game -------------------------------------------------------

def case_terminal_closed():
    """The terminal closes at the title and at the year menu, with and without a hang-up."""
    with FaultSession("closed") as s:  # only for its temporary folder
        for leader in (True, False):
            for where in ("title", "year menu"):
                what = f"{'session leader' if leader else 'no hang-up'}, at the {where}"
                game = PtyGame(leader, scores_path(s), s.tmpdir)
                game.wait_for_output(TITLE_PROMPT)
                if where == "year menu":
                    game.send(b" ")
                    game.wait_for_output("WELCOME TO CAPITALIUM")
                    game.send(b"\r")
                    game.wait_for_output(MONITOR_QUESTION.strip())
                    game.send(b"2")
                    game.wait_for_output(MENU_PROMPT)
                status, cpu = game.close_terminal_and_wait()
                expected = -signal.SIGHUP if leader else 0
                check(status == expected, f"{what}: the game ended with {status}, "
                      f"expected {expected}")
                # Ending takes a few milliseconds; a loop that spins on the closed input would
                # burn all the time it runs.
                check(cpu < 0.3 * TIME_SCALE, f"{what}: the game used {cpu:.2f} s of CPU "
                      "after its terminal closed")
                print(f"{what}: status {status}, {cpu:.3f} s of CPU after the close")


# --- stop signals ---------------------------------------------------------------------------

STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def stop_at(setup, sound=False, seed=1, home=None):
    """For each stop signal: starts a game under a shell, brings it where setup(session, player)
    leaves it, sends the signal and checks the terminal the shell gets back."""
    for number in STOP_SIGNALS:
        with FaultSession(f"stop{int(number)}") as s:
            command = game_command(s, seed, sound)
            if home:
                command = ["env", f"HOME={home}"] + command
            s.start(command, shell_after=REPORT_EXIT)
            game = game_pid(s, True)
            player = Player(s)
            setup(s, player, game)
            sent = time.monotonic()
            os.kill(game, number)
            wait_for_exit(game, f"after {signal.Signals(number).name}")
            print(f"{signal.Signals(number).name}: ended {time.monotonic() - sent:.2f} s "
                  "after the signal")
            expect_restored(s, game, 128 + number)


def to_year_menu(session, player, game):
    player.start()


def to_entry_digit(session, player, game):
    player.start()
    type_into_menu(session, "3")


def case_signal_at_year_menu():
    stop_at(to_year_menu)


def case_signal_in_entry_field():
    stop_at(to_entry_digit)


def to_cash_alarm(session, player, game):
    player.start()
    buy_until_cash_alarm(session, player)


def buy_until_cash_alarm(session, player):
    for key in ALARM_KEYS[:-1]:
        player.answer("menu", key)
    type_into_menu(session, ALARM_KEYS[-1])
    session.keys("Enter")
    # The alarm shows for a moment only: look as often as tmux answers.
    deadline = time.monotonic() + DEFAULT_TIMEOUT
    while session.screen_text(22, 10, len(CASH_ALARM)) != CASH_ALARM:
        check(time.monotonic() < deadline, "the cash alarm never showed", session)


def case_signal_during_cash_alarm():
    """The alarm's tune, silent: the pauses between its blinks."""
    stop_at(to_cash_alarm, seed=ALARM_SEED)


def use_recording_output(folder):
    """Without a sound card, ALSA's file output in front of its null output stands in for one:
    what the game plays lands in a file, so a test can tell the output played and when it
    stopped. Returns the path of that file."""
    recording = os.path.join(folder, "output.raw")
    with open(os.path.join(folder, ".asoundrc"), "w") as f:
        f.write('pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n'
                % recording)
    return recording


def recorded_bytes(recording):
    return os.path.getsize(recording) if os.path.exists(recording) else 0


def case_signal_during_cash_alarm_on_device():
    """The alarm's tune on an audio output, which holds the game while it plays."""
    with FaultSession("alsa") as s:  # only for its temporary folder
        recording = use_recording_output(s.tmpdir)

        def with_device(session, player, game):
            player.start()
            before = recorded_bytes(recording)
            buy_until_cash_alarm(session, player)
            deadline = time.monotonic() + DEFAULT_TIMEOUT
            while recorded_bytes(recording) <= before:
                check(time.monotonic() < deadline, "the alarm never reached the audio output: "
                      "is the game built with PortAudio, and ALSA installed?", session)
                time.sleep(0.02)

        stop_at(with_device, sound=True, seed=ALARM_SEED, home=s.tmpdir)


def case_idle_with_audio_output_uses_no_cpu():
    """An open audio output must not cost processor time while the game waits for a key: the
    output stops once it has played a moment of silence, at the title and after a tune."""
    with FaultSession("alsaidle") as s:
        recording = use_recording_output(s.tmpdir)
        command = ["env", f"HOME={s.tmpdir}"] + game_command(s, ALARM_SEED, True)
        s.start(command)
        game = game_pid(s, False)
        player = Player(s)

        def idle_cost(where):
            time.sleep(1)  # the output's moment of silence before it stops
            before, played = cpu_seconds(game), recorded_bytes(recording)
            time.sleep(2)
            used = cpu_seconds(game) - before
            check(used < 0.2, f"waiting {where} used {used:.2f} s of CPU in 2 s", s)
            check(recorded_bytes(recording) == played,
                  f"the audio output kept playing while the game waited {where}", s)

        s.wait_for_text(TITLE_PROMPT, 23, 26)
        idle_cost("at the title")
        check(recorded_bytes(recording) > 0, "no audio output opened", s)
        to_cash_alarm(s, player, game)
        s.wait_until(lambda: waiting_for_key(game), "the game waiting for a key after the alarm")
        idle_cost("after the cash alarm")


def case_signal_while_output_suspended():
    """Ctrl+S has suspended the terminal's output, so the game cannot draw (it blocks in the
    middle of a screen after a key) or give the terminal back: a stop signal sent from
    elsewhere must still end it."""
    for pressed in (False, True):
        for number in STOP_SIGNALS:
            with FaultSession(f"xoff{int(number)}") as s:
                s.start(game_command(s), shell_after=REPORT_EXIT)
                game = game_pid(s, True)
                s.wait_for_text(TITLE_PROMPT, 23, 26)
                s.keys("C-s")
                if pressed:
                    s.keys("Space")
                os.kill(game, number)
                wait_for_exit(game, f"after {signal.Signals(number).name} with the output "
                              f"suspended{' and a key pressed' if pressed else ''}")
                expect_restored(s, game, 128 + number)


def settle(session):
    """Waits until two captures in a row agree: the game has drawn what it draws."""
    captures = [None]

    def steady():
        captures.append(session.snapshot())
        return captures[-2] == captures[-1]

    session.wait_until(steady, "a steady screen")


# --- resizing ---------------------------------------------------------------------------------

def case_resize_during_menu():
    """Shrunk below 80 x 25 and back, in the middle of typing a choice: the request for a bigger
    window, then the very same menu with the digit still in its field, which Enter then takes."""
    with FaultSession("resize") as s:
        s.start(game_command(s))
        player = Player(s)
        lines = player.start()
        offer = read_offers(lines)[0]
        balances = read_balances(lines, 2)
        type_into_menu(s, "1")
        before = s.snapshot()
        cursor = tmux_cursor(s)
        check(cursor == (str(MENU_FIELD[1]), str(MENU_FIELD[0] - 1), "1"),
              f"the cursor before the resize: {cursor}", s)

        s.resize(60, 20)
        s.wait_for_text(TOO_SMALL)
        s.wait_for_text("It is now 60 x 20.")
        check(not any(MENU_PROMPT in line for line in s.lines()), "the menu shows when too "
              "small", s)
        # One row short; then sizes too small for any message.
        s.resize(80, 24)
        s.wait_for_text("It is now 80 x 24.")
        for width, height in ((1, 1), (2, 1), (1, 3)):
            s.resize(width, height)
            settle(s)
        s.resize(80, 25)
        s.wait_until(lambda: s.snapshot() == before, "the menu exactly as it was")
        after = tmux_cursor(s)
        check(after == cursor, f"the cursor was at {cursor}, is now at {after}", s)

        s.keys("Enter")
        s.wait_until(lambda: read_balances(s.lines(), 2)["cash"] == balances["cash"] -
                     offer.cash_required, f"the purchase of {offer}")


def case_suspend_and_resume():
    """Ctrl+Z in a shell with job control: the shell gets its terminal back while the game is
    stopped, and `fg` brings back the very screen that was left, the typed digit in its field."""
    with FaultSession("suspend") as s:
        s.start(["env", "PS1=$ ", "bash", "--norc", "--noprofile", "-i"])
        s.wait_for_text("$ ")
        s.type(shlex.join(game_command(s)))
        s.keys("Enter")
        player = Player(s)
        player.start()
        type_into_menu(s, "1")
        before = s.snapshot()
        cursor = tmux_cursor(s)

        s.keys("C-z")
        s.wait_for_text("Stopped")
        s.type("stty -a; echo checked $((6 * 7))")
        s.keys("Enter")
        s.wait_for_text("checked 42")
        text = "\n".join(s.lines())
        check(in_normal_mode(text), "the stopped game left the terminal in its own mode", s)
        check(tmux_format(s, "cursor_flag") == "1", "the cursor is hidden from the shell", s)

        s.type("fg")
        s.keys("Enter")
        s.wait_until(lambda: s.snapshot() == before, "the menu exactly as it was")
        check(tmux_cursor(s) == cursor, f"the cursor was {cursor}, is now {tmux_cursor(s)}", s)
        s.keys("Enter")
        s.wait_until(lambda: has_red_offer_number(s, 1), "the purchase of offer 1")


def bash_in_pane(session):
    """An interactive bash with job control in the pane, its prompt "$ "."""
    session.start(["env", "PS1=$ ", "bash", "--norc", "--noprofile", "-i"])
    session.wait_for_text("$ ")


def run_from_bash(session, command):
    session.type(shlex.join(command))
    session.keys("Enter")


def stop_with_key_and_resume(session, key):
    """Sends `key` and Ctrl+Z in one write, so that the key is waiting when the game stops;
    the shell takes whatever the game left unread. Then `fg`, on a clean line."""
    session.keys(key, "C-z")
    session.wait_for_text("Stopped")
    session.keys("C-u")
    session.type("fg")
    session.keys("Enter")


def case_key_and_stop_together():
    """A key and Ctrl+Z that arrive together: the game stops with the key reported but unread,
    the shell reads it meanwhile, and after `fg` the game finds nothing to read. That is no end
    of input: the game waits again, at the year menu and at the initials of a finished game."""
    with FaultSession("stopkey") as s:
        bash_in_pane(s)
        run_from_bash(s, game_command(s))
        player = Player(s)
        player.start()
        type_into_menu(s, "1")
        before = s.snapshot()
        stop_with_key_and_resume(s, "Enter")
        s.wait_until(lambda: s.snapshot() == before, "the menu as it was, the 1 in its field")
        s.keys("Enter")
        s.wait_until(lambda: has_red_offer_number(s, 1), "the purchase of offer 1")

    with FaultSession("stopinitials") as s:
        journal_at_last_pause(s.state_home, scores_path(s))
        bash_in_pane(s)
        run_from_bash(s, game_command(s))
        net_worth = play_to_initials(s)
        type_into_field(s, "J", 25, 51)
        type_into_field(s, "K", 25, 53)
        game = game_pid(s, True)
        stop_with_key_and_resume(s, "L")
        # The L is the game's if it was read before the stop came; otherwise it is lost.
        state, lines = Player(s).wait_state({"initials", "summary"})
        check(not process_ended(game), "the game ended after fg", s)
        initials = b"JKL"
        if state == "initials":
            check(lines[24][50:55] == "J K  ", f"the initials read {lines[24][50:55]!r}", s)
            s.type("M")
            initials = b"JKM"
        Player(s).wait_state({"summary"})
        print(f"the initials after fg: {initials.decode()}")
        with open(scores_path(s), "rb") as f:
            first = f.read(RECORD_SIZE)
        check(first == score_record(net_worth, initials), f"the score file begins with "
              f"{first[:40]!r}..., not {net_worth} with the initials {initials}", s)


def case_keys_left_at_the_end_stay_out_of_the_shell():
    """Keys typed together with the interrupt key are still waiting when the game ends: they
    are dropped with the game, not typed at the shell's prompt."""
    with FaultSession("leftover") as s:
        bash_in_pane(s)
        run_from_bash(s, game_command(s))
        Player(s).start()
        game = game_pid(s, True)
        s.keys("C-c", "4", "5")
        wait_for_exit(game, "after the interrupt key")
        settle(s)
        prompt = [line.rstrip() for line in s.lines() if line.startswith("$")][-1]
        check(prompt == "$", f"the shell's prompt after the game reads {prompt!r}", s)
        s.type("echo checked $((6 * 7))")
        s.keys("Enter")
        s.wait_for_text("checked 42")


# Sizes in the environment that differ from the window's: the window wins. (window, LINES and
# COLUMNS, what shows)
ENVIRONMENT_SIZES = (
    ((60, 20), (25, 80), "It is now 60 x 20."),
    ((80, 25), (20, 60), TITLE_PROMPT),
    ((100, 30), (25, 80), TITLE_PROMPT),
)


def case_window_size_beats_environment():
    for (width, height), (lines, columns), shown in ENVIRONMENT_SIZES:
        with FaultSession("envsize", width=width, height=height) as s:
            s.start(["env", f"LINES={lines}", f"COLUMNS={columns}"] + game_command(s))
            s.wait_for_text(shown)
            if shown == TITLE_PROMPT:
                # Centred in the real window.
                s.wait_for_text(TITLE_PROMPT, 23, 26)
            s.resize(80, 25)
            s.wait_for_text(TITLE_PROMPT, 23, 26)


def tmux_cursor(session):
    return tuple(tmux_format(session, name) for name in ("cursor_x", "cursor_y", "cursor_flag"))


def has_red_offer_number(session, position):
    """A bought offer's number shows on red."""
    return session.screen_cell(4 * position + 1, 10).bg == RED


# --- terminal types ---------------------------------------------------------------------------

def looks_sixteen(cell, foreground, background):
    return cell.fg == foreground and cell.bg == background and not cell.bold


def looks_eight(cell, foreground, background):
    return (cell.fg == foreground % 8 and cell.bg == background and
            cell.bold == (foreground >= 8))


def looks_none(cell, foreground, background):
    # Without colour only brightness survives: reverse video where the background is the
    # lighter, bold for a bright foreground.
    lighter = background == GREY and foreground == BLACK
    return (cell.fg is None and cell.bg is None and cell.reverse == lighter and
            cell.bold == (not lighter and foreground >= 8))


TERMINAL_TYPES = {"xterm-256color": looks_sixteen, "tmux-256color": looks_sixteen,
                  "xterm": looks_eight, "screen": looks_eight, "linux": looks_eight,
                  "vt100": looks_none}


def play_a_year_on(term):
    infocmp = subprocess.run(["infocmp", term], capture_output=True, timeout=DEFAULT_TIMEOUT)
    check(infocmp.returncode == 0, f"no terminal description for {term}: {infocmp.stderr!r}")
    looks = TERMINAL_TYPES[term]
    with FaultSession(f"term-{term}") as s:
        s.start(game_command(s, term=term), shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        player = Player(s)
        player.to_monitor()
        cell = s.screen_cell(10, 26)
        check(looks(cell, BLACK, GREY), f"{term}: the monitor question box (black on grey) "
              f"shows as {cell!r}", s)
        s.keys("2")
        _, lines = player.wait_state({"menu"})
        cells = s.cells()
        for row, column, foreground, what in ((19, 10, WHITE, "the menu text"),
                                              (1, 4, WHITE, "a balance label"),
                                              (2, 3, GREY, "a balance value")):
            cell = s.screen_cell(row, column, cells)
            check(looks(cell, foreground, BLUE), f"{term}: {what} ({foreground} on blue) "
                  f"shows as {cell!r}", s)

        offer = read_offers(lines)[0]
        balances = read_balances(lines, 2)
        lines = player.answer("menu", "1")
        check(read_balances(lines, 2)["cash"] == balances["cash"] - offer.cash_required,
              f"{term}: buying {offer} left the balances at {read_balances(lines, 2)}", s)
        player.answer("menu", "4")
        _, lines = player.play(until=("menu",))
        check(player.menu_year(lines) == 2, f"{term}: the next menu is not year 2's", s)

        s.keys("C-c")
        expect_restored(s, game, 128 + signal.SIGINT,
                        alternate_screen=b"smcup=" in infocmp.stdout)


def _term_case(term):
    return lambda: play_a_year_on(term)


CASES = cases_of(globals())
CASES.update({"term_" + re.sub(r"\W", "_", term): _term_case(term) for term in TERMINAL_TYPES})


if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, CASES))
