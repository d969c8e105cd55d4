#!/usr/bin/env python3
"""The repository's scripts as a player runs them: the Debian packages tools/play,
tools/test and tools/package ask for, and tools/play started from a folder of the player's own, with a relative
score file.

Usage: tools_test.py BINARY CASE      (CASE "list" prints the cases)

tools/play builds into build/default before it starts the game, so for the case that plays,
BINARY must be the game of that build, already built: the script then has nothing to build and
becomes the game. The package cases stop the scripts before they build anything."""

import os
import re
import shlex
import subprocess
import sys
import tempfile

from e2e_support import (BANKRUPT_SEED, TIME_SCALE, Player, cases_of, check, game_binary,
                         run_driver)
from faults_test import FaultSession

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# tools/play configures the build again, which takes a while on a busy machine.
PLAY_START_TIMEOUT = 240 * TIME_SCALE


# The tools only the tests, the fuzzers and the benchmarks use: a player never needs them.
TEST_TOOLS = ("clang", "libgtest-dev", "libbenchmark-dev", "sox", "tmux")
# A name that carries its version as a word of its own (libclang-rt-14-dev) holds to one release.
VERSIONED = re.compile(r"-[0-9]+(\.[0-9]+)*-dev$")

# Stand-ins for the package tools: nothing is installed, `id` reports FAKE_UID, sudo is never
# allowed, apt-cache knows every package but those in FAKE_UNKNOWN, and apt-get writes what it
# was asked to FAKE_LOG, then refuses to install, which stops the script before it builds.
FAKE_TOOLS = {
    "dpkg-query": "exit 1",
    "id": 'echo "$FAKE_UID"',
    "sudo": "exit 1",
    "apt-cache": 'case " $FAKE_UNKNOWN " in *" $2 "*) exit 100 ;; esac',
    "apt-get": 'echo "$*" >>"$FAKE_LOG"; [ "$1" = update ]',
}


def asked_packages(script, uid, unknown=""):
    """The packages `tools/<script>` asks for on a Debian machine that has none: as a user, the
    ones it names; as root, the ones it has apt-get install."""
    with tempfile.TemporaryDirectory(prefix="capitalium-tools-") as folder:
        for name, body in FAKE_TOOLS.items():
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(f"#!/bin/sh\n{body}\n")
            os.chmod(path, 0o755)
        log = os.path.join(folder, "apt-get.log")
        env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"], FAKE_UID=str(uid),
                   FAKE_UNKNOWN=unknown, FAKE_LOG=log)
        result = subprocess.run([os.path.join(ROOT, "tools", script)], env=env,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=60)
        check(result.returncode != 0, f"tools/{script} went on without its packages")
        if uid != 0:
            m = re.search(r"these Debian packages are missing: (.*)", result.stderr)
            check(m is not None, f"tools/{script} named no packages: {result.stderr!r}")
            return m.group(1).split()
        with open(log) as f:
            installs = [line.split()[1:] for line in f if line.startswith("install")]
        check(len(installs) == 1, f"tools/{script} ran apt-get install {len(installs)} times")
        return [word for word in installs[0] if not word.startswith("-")]


def case_packages_for_playing_and_for_testing():
    play = asked_packages("play", uid=1000)
    test = asked_packages("test", uid=1000)
    check(not set(play) & set(TEST_TOOLS), f"tools/play asks for test tools: {play}")
    check(not [p for p in play if p.startswith("libclang-rt")], f"tools/play: {play}")
    check(set(play) <= set(test), f"tools/test lacks what playing needs: {play} / {test}")
    check(set(TEST_TOOLS) <= set(test), f"tools/test lacks test tools: {test}")
    pinned = [p for p in play + test if VERSIONED.search(p)]
    check(not pinned, f"package names tied to one release: {pinned}")
    # A release whose clang brings libFuzzer itself has no package of its own for it.
    older = asked_packages("test", uid=0, unknown="libclang-rt-dev")
    check("clang" in older and not [p for p in older if p.startswith("libclang-rt")],
          f"where libclang-rt-dev is unknown, tools/test installs {older}")


def case_packages_for_the_debian_package():
    """tools/package needs what playing needs, and what makes and checks a package, but none of
    the test tools."""
    play = asked_packages("play", uid=1000)
    package = asked_packages("package", uid=0)
    check(set(play) <= set(package), f"tools/package lacks what building needs: {package}")
    check({"dpkg-dev", "file", "lintian"} <= set(package),
          f"tools/package lacks the packaging tools: {package}")
    check(not set(package) & set(TEST_TOOLS), f"tools/package asks for test tools: {package}")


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
