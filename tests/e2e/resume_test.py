#!/usr/bin/env python3
"""An interrupted game goes on where it stopped: the game in tmux is hung up or killed at a
menu, at a half-typed answer, during the cash alarm's tune and at the initials, then started
again on the same table and state folder. Two games at once on one table, a state folder that
cannot be written, and --new-game.

Usage: resume_test.py BINARY CASE      (CASE "list" prints the cases)

Every game has its own temporary state folder (XDG_STATE_HOME) and high-score file."""

import os
import signal
import sys
import tempfile

from e2e_support import (MENU_FIELD, Player, cases_of, check, game_binary, game_pid,
                         journal_at_last_pause, run_driver, type_into_field, waiting_for_key)
from tmux_session import Session, wait_for_exit

# Seed 9 offers first a building and a partnership the cash covers, then a stock it no longer
# covers: typing 1, 3 and 2 at the first menu sounds the cash alarm.
ALARM_SEED = 9
SEED = 1


class Place:
    """A table and a state folder that outlive the games played on them."""

    def __init__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="capitalium-resume-")
        self.state = os.path.join(self._dir.name, "state")
        self.scores = os.path.join(self._dir.name, "scores")

    def command(self, seed=SEED, *extra):
        return ["env", f"XDG_STATE_HOME={self.state}", game_binary(), "--seed", str(seed),
                "--no-sound", "--scores", self.scores, *extra]

    def close(self):
        self._dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def stop(session, how):
    """Ends the game in the pane with a hang-up or a kill, and waits until it has gone."""
    game = game_pid(session, False)
    os.kill(game, signal.SIGHUP if how == "hangup" else signal.SIGKILL)
    wait_for_exit(game, f"after the {how}")
    session.kill_server()


def resume(place, name, seed=SEED):
    """Starts the game again: the title screen comes first; its key shows the kept game."""
    s = Session(name)
    s.start(place.command(seed))
    player = Player(s)
    player.wait_state({"title"})
    s.keys("Space")
    return s, player


def expect_screen(session, expected, what):
    session.wait_until(lambda: session.snapshot() == expected, what)


def reference(seed, steps):
    """The screens of the uninterrupted game: `steps(session, player)` plays it and returns
    what it saw."""
    with Place() as place, Session("reference") as s:
        s.start(place.command(seed))
        return steps(s, Player(s))


def settle(s):
    """Waits until the game has drawn everything and waits for a key."""
    game = game_pid(s, False)
    s.wait_until(lambda: waiting_for_key(game), "the next key wait")


def to_menu_and_type(s, player, key):
    player.start()
    if key:
        type_into_field(s, key, *MENU_FIELD)
    return s.snapshot()


def at_menu(how, typed):
    """Stopped at the year menu (with an answer half typed): the same screen comes back after
    the title, and the game goes on as the uninterrupted one."""
    def steps(s, player):
        left = to_menu_and_type(s, player, typed)
        s.keys("Enter") if typed else player.answer("menu", "4")
        settle(s)
        return left, s.snapshot()

    left, after = reference(SEED, steps)
    with Place() as place:
        with Session("first") as s:
            s.start(place.command())
            check(to_menu_and_type(s, Player(s), typed) == left, "the reference differs", s)
            stop(s, how)
        s, player = resume(place, "again")
        with s:
            expect_screen(s, left, "the year menu as it was left")
            s.keys("Enter") if typed else player.answer("menu", "4")
            expect_screen(s, after, "the screen the uninterrupted game shows next")


def case_hangup_at_year_menu():
    at_menu("hangup", None)


def case_kill_at_half_typed_answer():
    at_menu("kill", "1")


def to_cash_alarm(s, player):
    player.start()
    player.answer("menu", "1")
    player.answer("menu", "3")
    type_into_field(s, "2", *MENU_FIELD)
    s.keys("Enter")
    s.wait_until(lambda: s.screen_text(22, 10, 16) == "CASH REQUIRED !!", "the cash alarm")


def case_kill_during_tune():
    """Killed while the alarm's tune plays: the game goes on at the key wait after it."""
    def steps(s, player):
        to_cash_alarm(s, player)
        settle(s)
        return s.snapshot()

    after = reference(ALARM_SEED, steps)
    with Place() as place:
        with Session("first") as s:
            s.start(place.command(ALARM_SEED))
            to_cash_alarm(s, Player(s))
            stop(s, "kill")
        s, _ = resume(place, "again", ALARM_SEED)
        with s:
            expect_screen(s, after, "the menu after the alarm")


def case_hangup_at_initials():
    """Hung up with two initials typed: they come back, the third saves the score once, and a
    finished game leaves nothing to resume."""
    with Place() as place:
        # The first game is itself resumed at its last pause, so that it reaches the initials
        # at once; its journal goes on from there as the game is played.
        journal_at_last_pause(place.state, place.scores)
        with Session("first") as s:
            s.start(place.command())
            player = Player(s)
            player.resume_at_last_pause()
            player.press()
            player.wait_state({"initials"})
            type_into_field(s, "A", 25, 51)
            type_into_field(s, "B", 25, 53)
            left = s.snapshot()
            stop(s, "hangup")
        check(not os.path.exists(place.scores) or b"AB" not in open(place.scores, "rb").read(),
              "the score was saved before the initials were complete")
        s, player = resume(place, "again")
        with s:
            expect_screen(s, left, "the initials as they were left")
            s.type("C")
            player.wait_state({"summary"})
            player.press()
            player.wait_state({"table"})
            s.kill_server()
        with open(place.scores, "rb") as f:
            check(f.read().count(b"ABC") == 1, "the score is not in the table once")
        with Session("after") as s:
            s.start(place.command())
            Player(s).to_monitor()


def case_two_games_on_one_table():
    """A second game on the table of one under way plays a game of its own and says so; the
    first one's journal is left whole."""
    with Place() as place:
        with Session("first") as first:
            first.start(place.command())
            left = to_menu_and_type(first, Player(first), "2")
            with Session("second") as second:
                second.start(place.command())
                Player(second).wait_state({"title"})
                second.wait_until(lambda: "ANOTHER GAME ON THIS TABLE" in second.lines()[24],
                                  "the second game's word about the first")
                Player(second).to_monitor()
                stop(second, "kill")
            stop(first, "hangup")
        s, _ = resume(place, "again")
        with s:
            expect_screen(s, left, "the first game's menu")


def case_unwritable_state_folder():
    """A state folder that cannot be made: the game plays on, not kept, and says so on the
    title screen and on leaving."""
    with Place() as place, Session("unwritable") as s:
        os.makedirs(os.path.dirname(place.state), exist_ok=True)
        with open(place.state, "w") as f:
            f.write("a file where the folder should be\n")
        inner = " ".join(place.command())
        s.start(["sh", "-c", f"{inner}; echo \"exit status $?\"; exec sleep 600"])
        player = Player(s)
        player.wait_state({"title"})
        s.wait_until(lambda: "CANNOT BE KEPT FOR LATER" in s.lines()[24], "the word on the title")
        player.start()
        os.kill(game_pid(s, True), signal.SIGTERM)
        s.wait_for_text("exit status")
        check(any("this game cannot be kept for later" in line for line in s.lines()),
              "no word on leaving", s)


def case_new_game_option():
    """--new-game throws the kept game away: the welcome follows the title, and the game kept
    from then on is the new one."""
    with Place() as place:
        with Session("first") as s:
            s.start(place.command())
            to_menu_and_type(s, Player(s), None)
            stop(s, "hangup")
        with Session("new") as s:
            s.start(place.command(SEED, "--new-game"))
            Player(s).to_monitor()
            stop(s, "hangup")
        s, player = resume(place, "after")
        with s:
            player.wait_state({"monitor"})


if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, cases_of(globals())))
