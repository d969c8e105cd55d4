#!/usr/bin/env python3
"""The game's files from outside: paths on the command line that cannot serve, output into a
full device, and writes past the file-size limit (ulimit -f) for the score table and the WAV
recording.

Usage: paths_test.py BINARY CASE      (CASE "list" prints the cases)"""

import os
import pty
import signal
import struct
import subprocess
import sys
import tempfile

from e2e_support import (REPORT_EXIT, Player, cases_of, check, expect_restored, game_binary,
                         game_command, game_pid, journal_at_last_pause, run_driver, score_record,
                         scores_path)
from faults_test import (ALARM_SEED, EARLIER_SCORES, FaultSession, buy_until_cash_alarm,
                         expect_scores_intact, play_to_initials, write_earlier_scores)
from tmux_session import DEFAULT_TIMEOUT, TIME_SCALE

NOBODY = 65534
# Long enough for a game that passed its path checks to have drawn its title screen.
START_TIME = 3.0 * TIME_SCALE


# --- standard output into a full device -------------------------------------------------------

def case_output_into_full_device():
    """--help and --version whose output cannot be written fail, as GNU programs do: into a
    full device, and with standard output closed."""
    for option in ("--help", "--version"):
        for closed, error in ((False, "No space left on device"), (True, "Bad file descriptor")):
            with open("/dev/full", "wb") as full:
                result = subprocess.run([game_binary(), option], stdout=full,
                                        stderr=subprocess.PIPE, text=True,
                                        timeout=DEFAULT_TIMEOUT,
                                        preexec_fn=(lambda: os.close(1)) if closed else None)
            what = f"{option} into {'a closed output' if closed else '/dev/full'}"
            check(result.returncode == 1, f"{what}: exit status {result.returncode}, not 1")
            check(result.stderr == f"capitalium: write error: {error}\n",
                  f"{what}: stderr {result.stderr!r}")


# --- paths that cannot serve, refused before the terminal is taken ----------------------------

def refused_at_start(args, reason, user=None, folder=None, cwd=None):
    """Starts the game on a terminal of its own with `args` (in the working folder `cwd`): it
    must end at once with status 2, without a byte to the terminal, and one line on stderr
    naming the option, the path and the reason. Nothing appears in `folder`."""
    before = sorted(os.listdir(folder)) if folder else None
    master, slave = pty.openpty()
    # Silent, unless the case is about the sound's file.
    command = [game_binary(), *([] if "--audio-file" in args else ["--no-sound"]), *args]
    if user is not None:
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", *command]
    try:
        process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                                   env=dict(os.environ, TERM="xterm-256color"), cwd=cwd)
        os.close(slave)
        try:
            _, stderr = process.communicate(timeout=START_TIME)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            check(False, f"{args[-2]}: the game started instead of refusing the path")
        os.set_blocking(master, False)
        try:
            drawn = os.read(master, 4096)
        except (BlockingIOError, OSError):
            drawn = b""
    finally:
        os.close(master)
    stderr = stderr.decode(errors="replace")
    what = " ".join(a if len(a) < 60 else a[:20] + "..." for a in args)
    check(process.returncode == 2, f"{what}: exit status {process.returncode}, not 2; "
          f"stderr {stderr!r}")
    check(drawn == b"", f"{what}: the game wrote to the terminal: {drawn[:80]!r}")
    option, path = args[-2], args[-1]
    shown = path if len(path) <= 120 else path[:50]
    check(stderr.count("\n") == 1 and stderr.startswith(f"capitalium: {option} '{shown}")
          and stderr.rstrip("\n").endswith(f": {reason}"),
          f"{what}: expected one line naming the path and '{reason}', got {stderr!r}")
    if folder:
        after = sorted(os.listdir(folder))
        check(after == before, f"{what}: files appeared: {set(after) - set(before)}")


def bad_paths(folder):
    """(path, reason) of paths that no file of the game can use."""
    fifo = os.path.join(folder, "fifo")
    os.mkfifo(fifo)
    directory = os.path.join(folder, "dir")
    os.mkdir(directory)
    return [
        (os.path.join(folder, "missing", "file"), "its folder does not exist"),
        (os.path.join(folder, "x" * 5000), "the name is too long"),
        (fifo, "is a named pipe, not a file"),
        ("/dev/zero", "is a device, not a file"),
        (directory, "is a directory, not a file"),
        (directory + "/", "is a directory, not a file"),
    ]


def locked_folder(folder):
    """A folder in `folder` that a player who is not root cannot write, and the user to run
    such a player as: "nobody" when the tests run as root, else the tests' own user."""
    locked = os.path.join(folder, "locked")
    os.mkdir(locked, 0o555)
    os.chmod(folder, 0o755)
    return locked, NOBODY if os.geteuid() == 0 else None


def case_bad_scores_paths():
    with tempfile.TemporaryDirectory(prefix="capitalium-paths-") as folder:
        lock_beside_device = os.path.exists("/dev/zero.lock")
        for path, reason in bad_paths(folder):
            refused_at_start(["--scores", path], reason, folder=folder)
        check(os.path.exists("/dev/zero.lock") == lock_beside_device,
              "a lock file appeared beside /dev/zero")
        check(os.listdir(os.path.join(folder, "dir")) == [], "a file appeared in the directory")

        # Files that are there but are no table the game may write.
        text = os.path.join(folder, "notes.txt")
        with open(text, "w") as f:
            f.write("Remember the milk.\n")
        refused_at_start(["--scores", text], "is not a high-score table", folder=folder)
        with open(text) as f:
            check(f.read() == "Remember the milk.\n", "the text file changed")

        read_only = os.path.join(folder, "read-only")
        with open(read_only, "wb") as f:
            f.write(score_record(500000, b"RO"))
        os.chmod(read_only, 0o444)
        refused_at_start(["--scores", read_only], "is read-only", folder=folder)

        locked, player = locked_folder(folder)
        refused_at_start(["--scores", os.path.join(locked, "scores")],
                         "its folder cannot be written", user=player, folder=locked)

        # A sparse file far larger than a table, which would take seconds to copy at the save.
        huge = os.path.join(folder, "vm.img")
        with open(huge, "wb") as f:
            f.truncate(1 << 30)
        refused_at_start(["--scores", huge], "is larger than 64 KiB, too large for a high-score "
                         "table", folder=folder)
        check(os.path.getsize(huge) == 1 << 30, "the large file changed")

        # A link that another user planted; only root can plant one for the test.
        if os.geteuid() == 0:
            planted = os.path.join(folder, "planted")
            os.symlink(read_only, planted)
            os.lchown(planted, 4242, 4242)
            refused_at_start(["--scores", planted],
                             "is a symbolic link that belongs to another user", folder=folder)
        else:
            print("not root: the planted link is left out")


def case_bad_audio_paths():
    with tempfile.TemporaryDirectory(prefix="capitalium-paths-") as folder:
        for path, reason in bad_paths(folder):
            args = ["--scores", os.path.join(folder, "scores"), "--audio-file", path]
            refused_at_start(args, reason, folder=folder)
        locked, player = locked_folder(folder)
        refused_at_start(["--audio-file", os.path.join(locked, "out.wav")], "permission denied",
                         user=player, folder=locked)


def recording_head():
    """The head of a recording the game made earlier, and a little sound."""
    samples = b"\x00\x10" * 100
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 48000, 96000, 2, 16) + b"data" +
            struct.pack("<I", len(samples)) + samples)


def case_audio_file_spares_other_files():
    """The recording never empties a file it did not make: the score table (by any name),
    a file of something else, a link that another user planted. Each is refused before
    anything is written, and left as it was."""
    with tempfile.TemporaryDirectory(prefix="capitalium-paths-") as folder:
        table = os.path.join(folder, "SCARE")
        with open(table, "wb") as f:
            f.write(EARLIER_SCORES)
        notes = os.path.join(folder, "notes.txt")
        with open(notes, "w") as f:
            f.write("Remember the milk.\n")
        alias = os.path.join(folder, "alias")
        os.symlink("SCARE", alias)
        elsewhere = os.path.join(folder, "elsewhere")
        os.mkdir(elsewhere)
        the_table = "is the high-score table"
        refusals = [
            (["--audio-file", "SCARE"], the_table),
            (["--audio-file", table], the_table),
            (["--scores", table, "--audio-file", table], the_table),
            (["--scores", alias, "--audio-file", table], the_table),
            (["--scores", table, "--audio-file", alias], the_table),
            (["--scores", "new", "--audio-file", "./new"], the_table),
            (["--audio-file", notes], "is not a WAV recording"),
        ]
        if os.geteuid() == 0:
            planted = os.path.join(folder, "planted.wav")
            earlier = os.path.join(elsewhere, "earlier.wav")
            with open(earlier, "wb") as f:
                f.write(recording_head())
            os.symlink(earlier, planted)
            os.lchown(planted, 4242, 4242)
            refusals.append((["--audio-file", planted],
                             "is a symbolic link that belongs to another user"))
        else:
            print("not root: the planted link is left out")
        for args, reason in refusals:
            refused_at_start(args, reason, folder=folder, cwd=folder)
        with open(table, "rb") as f:
            check(f.read() == EARLIER_SCORES, "the score table changed")
        with open(notes) as f:
            check(f.read() == "Remember the milk.\n", "the text file changed")


def case_audio_file_replaces_a_recording():
    """An earlier recording, or an empty file, is replaced by the new one."""
    for earlier in (recording_head(), b""):
        with FaultSession("rerecord") as s:
            recording = os.path.join(s.tmpdir, "sound.wav")
            with open(recording, "wb") as f:
                f.write(earlier)
            s.start(game_command(s, sound=True) + ["--audio-file", recording])
            Player(s).wait_state({"title"})
            riff_size, data_size = read_wav_header(recording)
            check(data_size == os.path.getsize(recording) - 44,
                  f"the recording was not made anew: data {data_size}")


# --- a table found read-only when the game ends ---------------------------------------------------

def case_read_only_table_in_working_folder():
    """Without --scores the table is SCARE in the working folder, looked at when a game ends.
    Made read-only by its owner, it is respected: a result that would rank is told it cannot be
    saved instead of being asked for initials, and the table screen says why."""
    with FaultSession("read-only") as s:
        table = os.path.join(s.tmpdir, "SCARE")
        with open(table, "wb") as f:
            f.write(EARLIER_SCORES)
        os.chmod(table, 0o444)
        journal_at_last_pause(s.state_home, "SCARE", cwd=s.tmpdir)
        s.start(["env", "-C", s.tmpdir, game_binary(), "--seed", "1", "--no-sound"],
                shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        player = Player(s)
        player.resume_at_last_pause()
        player.press()
        state, lines = player.wait_state({"initials", "summary"})
        check(state == "summary", "the initials were asked for", s)
        row = lines[24].rstrip()
        check(row == "  HIGH SCORE ! NOT SAVED.  PRESS ANY KEY TO CONTINUE", f"row 25 reads {row!r}",
              s)
        player.press()
        _, lines = player.wait_state({"table"})
        notice = "THE HIGH-SCORE FILE IS READ-ONLY: YOUR SCORE WAS NOT SAVED"
        check(lines[21].strip() == notice, f"row 22 reads {lines[21].strip()!r}", s)
        check(lines[9].strip().startswith("2  AB"), f"the table does not show: {lines[9]!r}", s)
        with open(table, "rb") as f:
            check(f.read() == EARLIER_SCORES, "the read-only table changed")
        check(os.stat(table).st_mode & 0o777 == 0o444, "the table's mode changed")
        beside = sorted(f for f in os.listdir(s.tmpdir) if f.startswith("SCARE"))
        check(beside == ["SCARE"], f"files beside the table: {beside}")
        s.keys("C-c")
        expect_restored(s, game, 128 + signal.SIGINT)


# --- the table's lock and folder while the game runs -----------------------------------------

def finish_with_initials(s, initials="ABC"):
    """Plays the game in the session, started on the journal of journal_at_last_pause, from its
    last pause to the initials and types them; returns the Player."""
    play_to_initials(s)
    s.type(initials)
    return Player(s)


def case_held_score_lock():
    """Another process holds the table's lock (as `flock scores.lock sleep 300` does): the last
    initial is drawn, a line under the chart says that the game waits, and Ctrl+C ends the game
    at once, the table untouched."""
    with FaultSession("held-lock") as s:
        write_earlier_scores(s)
        journal_at_last_pause(s.state_home, scores_path(s))
        lock = scores_path(s) + ".lock"
        # A group of its own, so that the sleep under flock goes with it.
        holder = subprocess.Popen(["flock", lock, "sleep", "300"], start_new_session=True,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            s.wait_until(lambda: os.path.exists(lock), "the lock file")
            s.start(game_command(s), shell_after=REPORT_EXIT)
            game = game_pid(s, True)
            finish_with_initials(s)
            s.wait_for_text("ANOTHER GAME IS SAVING ITS SCORE: WAITING FOR IT", 24, 17)
            s.wait_for_text("A B C", 25, 51)
            s.keys("C-c")
            # Well within the few seconds the save would go on trying.
            expect_restored(s, game, 128 + signal.SIGINT, timeout=2.0 * TIME_SCALE)
            expect_scores_intact(s)
        finally:
            os.killpg(holder.pid, signal.SIGKILL)
            holder.wait()


def case_score_lock_is_a_pipe():
    """A pipe planted where the lock goes is never opened for good: the save gives up at once
    and says so, the table untouched, and the game goes on."""
    with FaultSession("pipe-lock") as s:
        write_earlier_scores(s)
        journal_at_last_pause(s.state_home, scores_path(s))
        os.mkfifo(scores_path(s) + ".lock")
        s.start(game_command(s), shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        player = finish_with_initials(s)
        player.wait_state({"summary"}, timeout=2.0 * TIME_SCALE)
        player.press()
        _, lines = player.wait_state({"table"})
        notice = "THE HIGH-SCORE FILE COULD NOT BE WRITTEN: YOUR SCORE WAS NOT SAVED"
        check(lines[21].strip() == notice, f"row 22 reads {lines[21].strip()!r}", s)
        expect_scores_intact(s)
        s.keys("C-c")
        expect_restored(s, game, 128 + signal.SIGINT)


def case_working_folder_removed_while_playing():
    """The working folder, where the table would go, is removed during the game: the player is
    told before the initials, as for any folder that cannot take the table."""
    with FaultSession("folder-removed") as s:
        work = os.path.join(s.tmpdir, "work")
        os.mkdir(work)
        journal_at_last_pause(s.state_home, "SCARE", cwd=work)
        s.start(["env", "-C", work, game_binary(), "--seed", "1", "--no-sound"],
                shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        player = Player(s)
        player.resume_at_last_pause()
        os.rmdir(work)
        player.press()
        state, lines = player.wait_state({"initials", "summary"})
        check(state == "summary", "the initials were asked for", s)
        row = lines[24].rstrip()
        check(row == "  HIGH SCORE ! NOT SAVED.  PRESS ANY KEY TO CONTINUE",
              f"row 25 reads {row!r}", s)
        player.press()
        _, lines = player.wait_state({"table"})
        notice = "THE HIGH-SCORE FOLDER CANNOT BE WRITTEN: YOUR SCORE WAS NOT SAVED"
        check(lines[21].strip() == notice, f"row 22 reads {lines[21].strip()!r}", s)
        s.keys("C-c")
        expect_restored(s, game, 128 + signal.SIGINT)


# --- writes past the file-size limit ------------------------------------------------------------

def under_file_size_limit(size, command):
    """The command run with a file-size limit of `size` bytes, as `ulimit -f` sets one."""
    return ["prlimit", f"--fsize={size}", *command]


def case_score_save_past_file_size_limit():
    """A new table larger than the limit cannot be written: the game says so, the old table
    stays whole, no temporary file is left, and the game goes on to the next one."""
    with FaultSession("fsize-scores") as s:
        write_earlier_scores(s)  # 1,280 bytes: a new table is as large, past the limit
        journal_at_last_pause(s.state_home, scores_path(s))
        s.start(under_file_size_limit(1024, game_command(s)), shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        play_to_initials(s)
        s.type("ABC")
        player = Player(s)
        player.wait_state({"summary"})
        player.press()
        _, lines = player.wait_state({"table"})
        notice = "THE HIGH-SCORE FILE COULD NOT BE WRITTEN: YOUR SCORE WAS NOT SAVED"
        check(lines[21].strip() == notice, f"row 22 reads {lines[21].strip()!r}", s)
        expect_scores_intact(s)
        player.press()
        player.wait_state({"title"})
        s.keys("C-c")
        expect_restored(s, game, 128 + signal.SIGINT)


def read_wav_header(path):
    with open(path, "rb") as f:
        head = f.read(44)
    check(len(head) == 44 and head[:4] == b"RIFF" and head[8:16] == b"WAVEfmt "
          and head[36:40] == b"data", f"no WAV header: {head!r}")
    riff_size, = struct.unpack("<I", head[4:8])
    data_size, = struct.unpack("<I", head[40:44])
    return riff_size, data_size


def case_recording_past_file_size_limit():
    """The recording reaches the limit during the first tune: the game plays on in silence,
    the file ends with a header that matches its length, and after the game a line on
    standard error says why the recording stopped."""
    with FaultSession("fsize-wav") as s:
        recording = os.path.join(s.tmpdir, "sound.wav")
        limit = 64 * 1024
        command = game_command(s, ALARM_SEED, sound=True) + ["--audio-file", recording]
        s.start(under_file_size_limit(limit, command), shell_after=REPORT_EXIT)
        game = game_pid(s, True)
        player = Player(s)
        player.start()
        buy_until_cash_alarm(s, player)
        player.wait_state({"menu"})  # the game goes on after the alarm
        s.keys("C-c")
        expect_restored(s, game, 128 + signal.SIGINT)

        size = os.path.getsize(recording)
        riff_size, data_size = read_wav_header(recording)
        check(size <= limit, f"the recording holds {size} bytes, past the limit of {limit}")
        check(size > limit - 4096, f"the recording stopped early, at {size} bytes")
        check(riff_size == size - 8 and data_size == size - 44 and data_size % 2 == 0,
              f"the header says RIFF {riff_size} and data {data_size} for {size} bytes")
        seconds = data_size / 2 / 48000
        text = "".join(s.lines())  # the pane's rows as one, where the line wraps
        expected = (f"capitalium: --audio-file '{recording}': the recording stopped after "
                    f"{seconds:.1f} seconds: the file-size limit is reached")
        check(text.count(expected) == 1 and text.index(expected) < text.index("exit status"),
              f"expected the line {expected!r} before the exit status", s)


CASES = cases_of(globals())

if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, CASES))
