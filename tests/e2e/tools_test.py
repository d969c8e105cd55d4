#!/usr/bin/env python3
"""The repository's scripts as a player runs them: tools/play started from a folder of the
player's own, with a relative score file.

Usage: tools_test.py BINARY CASE      (CASE "list" prints the cases)

tools/play builds into build/default before it starts the game, so BINARY must be the game of
that build, already built: the script then has nothing to build and becomes the game."""

import os
import shlex
import sys

from e2e_support import (BANKRUPT_SEED, TIME_SCALE, Player, cases_of, check, game_binary,
                         run_driver)
from faults_test import FaultSession

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# tools/play configures the build again, which takes a while on a busy machine.
PLAY_START_TIMEOUT = 240 * TIME_SCALE


def executable(pid):
    try:
        return os.path.realpath(f"/proc/{pid}/exe")
    except OSError:
        return None


def case_play_keeps_the_working_directory():
    """Run from elsewhere, the game works in the player's folder: the relative score file is
    written there, and nothing lands in the repository."""
    with FaultSession("play") as s:
        elsewhere = os.path.join(s.tmpdir, "elsewhere")
        os.mkdir(elsewhere)
        scores = f"capitalium-play-test-{os.getpid()}.scores"
        play = os.path.join(ROOT, "tools", "play")
        s.start(["sh", "-c", f"cd {shlex.quote(elsewhere)} && exec {shlex.quote(play)} "
                 f"--seed {BANKRUPT_SEED} --no-sound --scores {scores}"])
        game = os.path.realpath(game_binary())
        s.wait_until(lambda: executable(s.pane_pid()) == game, "tools/play to start the game",
                     timeout=PLAY_START_TIMEOUT)
        folder = os.readlink(f"/proc/{s.pane_pid()}/cwd")
        check(folder == os.path.realpath(elsewhere),
              f"the game works in {folder}, not where tools/play was started", s)

        player = Player(s)
        player.start()
        player.play_to_bankruptcy()
        player.press()
        player.wait_state({"table"})
        check(os.path.isfile(os.path.join(elsewhere, scores)),
              f"no {scores} in the folder tools/play was started from", s)
        check(not os.path.exists(os.path.join(ROOT, scores)),
              f"{scores} was written into the repository", s)


CASES = cases_of(globals())


if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, CASES))
