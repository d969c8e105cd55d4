#!/usr/bin/env python3
"""What the player sees and for how long, in a real terminal (tmux): screens that go by without
a key wait, the risk figures of the review when they grow wide, and the time that tunes take
with sound, without it and while recorded.

Usage: screen_time_test.py BINARY CASE      (CASE "list" prints the cases)

Each case replays a fixed seed with fixed answers. The screen is read every few hundredths of a
second while a screen without a key wait is up, so the checks see what a player would."""

import os
import re
import sys
import time
import wave
from array import array

from e2e_support import (CASH_ALARM, MENU_PROMPT, Player, cases_of, check, classify,
                         game_command, has, read_balances, read_offers, run_driver, text_at)
from tmux_session import TIME_SCALE, Session, parse_capture

# The screens the player answers; the watch of a timed screen ends at one of them.
ANSWERED = {"menu", "wager", "sell", "page", "item", "review_pause", "economy_pause",
            "five_year", "milestone", "bankruptcy", "sale_summary"}
# The milestone tune reaches its last note after 12.8 ticks and ends after 18.8.
TICK = 1 / 18.2
MILESTONE_TUNE = [(218, 2), (291, 2), (366, 2), (436, 2.4), (None, 2.4), (366, 2), (436, 6)]
# A screen held for a tune or a pause must still be seen this long, however loaded the machine;
# without the hold it went by in a few milliseconds, or was never drawn at all.
BANNER_SECONDS = 1.5
# The cash alarm plays two tunes of 1.44 s with short pauses: about 3.2 s from the first
# "CASH REQUIRED !!" to the last. Without the tunes' time it was gone in half a second.
ALARM_SECONDS = 2.5


def watch(session, until, timeout):
    """Reads the screen until until(lines) holds; returns [(seconds since the start, lines)]."""
    seen = []
    start = time.monotonic()
    while True:
        cells = parse_capture(session.snapshot())[:session.height]
        lines = ["".join(cell.ch for cell in row).ljust(session.width) for row in cells]
        now = time.monotonic() - start
        seen.append((now, lines))
        if until(lines):
            return seen
        check(now < timeout, "the screen never moved on; it shows:\n" + session.dump())
        time.sleep(0.02)


def span(seen, showing):
    """Seconds from the first to the last reading that shows it, or None."""
    times = [t for t, lines in seen if showing(lines)]
    return (times[-1] - times[0]) if times else None


class Wagerer(Player):
    """Accepts every wager it is offered."""

    def answer(self, state, text):
        return super().answer(state, "y" if state == "wager" else text)


# --- the $1,000,000 banner ---------------------------------------------------------------------

# Seed 509, colour: nothing bought in years 1 to 8, then one offer a year in years 9, 11, 12, 14
# and 15; every wager accepted, no sale. The year-19 header shows a net worth of 1,033,921.
BANNER_SEED = 509
BANNER_PURCHASES = {9: "3", 11: "1", 12: "2", 14: "2", 15: "2"}
BANNER_YEAR = 18


def shows_banner(lines):
    return (has(lines, 7, 30, "YOU HAVE JUST EXCEEDED") and
            has(lines, 11, 2, "$$$$$$$$  $$      $$$$$$$$  $$$$$$$$") and
            has(lines, 18, 2, "   $$         $$"))


def play_to_banner(session, extra_arguments=()):
    """Plays seed 509 to the key that ends year 18, presses it and watches what follows until
    the review of year 19; returns the readings."""
    session.start(game_command(session, BANNER_SEED, sound=bool(extra_arguments)) +
                  list(extra_arguments))
    player = Wagerer(session)
    player.start(colour=True)
    menu_year = [0]
    bought = set()

    def buy(_, year, __):
        menu_year[0] = year
        if year in BANNER_PURCHASES and year not in bought:
            bought.add(year)
            return BANNER_PURCHASES[year]
        return None

    deadline = time.monotonic() + 240 * TIME_SCALE
    while True:
        player.play(buy=buy, until=("economy_pause",), timeout=deadline - time.monotonic())
        if menu_year[0] == BANNER_YEAR:
            break
        player.press()
    before = player.lines()
    session.keys("Space")
    # Until the next question; the pause itself stays on the screen until the key arrives.
    return watch(session, lambda ls: ls != before and classify(ls) in ANSWERED, 20 * TIME_SCALE)


def expect_banner_then_year_19(session, seen):
    shown = span(seen, shows_banner)
    check(shown is not None, "the $1,000,000 banner never reached the screen; after the key the "
          f"screen went from {seen[0][1][1]!r} to:\n" + "\n".join(seen[-1][1]), session)
    check(shown >= BANNER_SECONDS, f"the banner was up for only {shown:.2f} s", session)
    print(f"the banner was up for {shown:.2f} s")
    lines = seen[-1][1]
    check(has(lines, 1, 38, "YEAR 19 ") and read_balances(lines, 4)["netWorth"] == 1033921,
          "after the banner the game should go on to the year-19 review with a net worth of "
          "1,033,921", session)


def case_million_banner_silent():
    with Session("banner") as s:
        expect_banner_then_year_19(s, play_to_banner(s))


def frequency(samples, rate):
    rising = [i for i in range(1, len(samples)) if samples[i - 1] < 0 <= samples[i]]
    if len(rising) < 2:
        return 0.0
    return (len(rising) - 1) / (rising[-1] - rising[0]) * rate


def case_million_banner_recorded():
    """With sound (written to a file, the only sound a test machine has) the banner is held
    the same, and the file ends with the milestone tune that played over it."""
    with Session("banner_wav") as s:
        path = os.path.join(s.tmpdir, "sound.wav")
        expect_banner_then_year_19(s, play_to_banner(s, ["--audio-file", path]))
        with wave.open(path, "rb") as f:
            rate = f.getframerate()
            samples = array("h", f.readframes(f.getnframes()))
        tune_ticks = sum(ticks for _, ticks in MILESTONE_TUNE)
        start = len(samples) - round(tune_ticks * TICK * rate)
        check(start >= 0, "the sound file is shorter than the milestone tune", s)
        for pitch, ticks in MILESTONE_TUNE:
            length = round(ticks * TICK * rate)
            # Leave out the fades at either end of the tone.
            inner = samples[start + 100: start + length - 100]
            if pitch is None:
                check(max(map(abs, inner)) == 0, "the rest of the milestone tune is not silent", s)
            else:
                found = frequency(inner, rate)
                check(abs(found - pitch) < pitch * 0.01, f"the milestone tune's {pitch} Hz tone "
                      f"measures {found:.1f} Hz at the end of the file", s)
            start += length


# --- the WIRENOTE of a bankrupt year -----------------------------------------------------------

# Seed 2031, colour: each offer the cash covers bought in menu order, item 1 sold whenever cash
# is negative, wagers declined. The accounts after the year-8 WIRENOTE end in bankruptcy.
BANKRUPT_YEAR_SEED = 2031
BANKRUPT_YEAR = 8


def case_bankrupt_year_wirenote_is_read():
    with Session("bankrupt_year") as s:
        s.start(game_command(s, BANKRUPT_YEAR_SEED))
        player = Player(s)
        player.start(colour=True)
        bought = {}
        menu_year = [0]

        def buy(_, year, lines):
            menu_year[0] = year
            cash = read_balances(lines, 2)["cash"]
            taken = bought.setdefault(year, set())
            for offer in read_offers(lines):
                if offer.position not in taken and offer.cash_required <= cash:
                    taken.add(offer.position)
                    return str(offer.position)
            return None

        def sell(_, lines):
            return 1 if read_balances(lines, 4)["cash"] < 0 else None

        deadline = time.monotonic() + 180 * TIME_SCALE
        while True:
            state, lines = player.play(buy=buy, sell=sell, until=("economy_pause", "bankruptcy"),
                                       timeout=deadline - time.monotonic())
            check(state == "economy_pause", f"the game went bankrupt after the year-"
                  f"{menu_year[0]} menu without showing its WIRENOTE", s)
            if menu_year[0] == BANKRUPT_YEAR:
                break
            player.press()
        # The WIRENOTE of the year, whole, with the key prompt where the year end's message was.
        check(has(lines, 2, 38, f"YEAR {BANKRUPT_YEAR} "), "not the WIRENOTE of the year", s)
        for row, label in ((7, "A"), (11, "B")):
            check(has(lines, row, 6, f"{label}. "), f"WIRENOTE line {label} is missing", s)
        check("PROCESSING" not in "\n".join(lines), "the waiting message is still up", s)
        player.press()
        state, _ = player.wait_state({"bankruptcy", "menu", "review_pause", "sell"})
        check(state == "bankruptcy", f"seed {BANKRUPT_YEAR_SEED} no longer goes bankrupt at the "
              f"end of year {BANKRUPT_YEAR}: the key led to {state}", s)


# --- risk sizes of three digits ----------------------------------------------------------------

# Seed 10, colour: offer 1 of year 1 is GAS, RISK 2 UP 33 AP 52 DWN 87 DEP. Kept with every
# wager declined, its depreciation size is 103 in year 4 and 1025 in year 15.
RISK_SEED = 10
# The listing from column 62: each chance, then its size in brackets. A one-digit size keeps a
# blank before the closing bracket; a wider one is closed right after its last digit, so a
# bracket over a digit, or a digit after the bracket, does not match.
RISK_FIGURES = re.compile(r" (\d+) ?\((\d\d+|\d )\) +(\d+) ?\((\d\d+|\d )\) *")


def case_risk_sizes_keep_every_digit():
    with Session("risk") as s:
        s.start(game_command(s, RISK_SEED))
        player = Player(s)
        lines = player.start(colour=True)
        gas = read_offers(lines)[0]
        check((gas.up_chance, gas.up_rate, gas.down_chance, gas.down_rate) == (2, 33, 52, 87),
              f"seed {RISK_SEED} no longer offers the gas first: {gas}", s)
        bought = [False]

        def buy(_, year, __):
            if year == 1 and not bought[0]:
                bought[0] = True
                return "1"
            return None

        sizes = {}
        deadline = time.monotonic() + 180 * TIME_SCALE
        while 15 not in sizes:
            _, lines = player.play(buy=buy, until=("sell",), timeout=deadline - time.monotonic())
            year = int(text_at(lines, 1, 42, 3))
            figures = text_at(lines, 8, 62, 19)
            m = RISK_FIGURES.fullmatch(figures)
            check(m is not None and (int(m.group(1)), int(m.group(3))) == (2, 52),
                  f"year {year}: the gas's risk figures read {figures!r}", s)
            sizes[year] = (int(m.group(2)), int(m.group(4)))
            player.answer("sell", "n")
        check(sizes[3][1] == 87 and 100 <= sizes[4][1] < 1000 and sizes[15][1] >= 1000,
              "the gas's depreciation size should be 87 in year 3, three digits in year 4 and "
              f"four in year 15; the reviews showed {sizes}", s)


# --- tunes without sound -----------------------------------------------------------------------

# Seed 9, colour: offers 1 and 3 of year 1 are bought and offer 2 is more than the cash left.
ALARM_SEED, ALARM_KEYS = 9, "132"


def case_cash_alarm_takes_its_time():
    """The alarm stays as long without sound as with it, and as while it is recorded."""
    for name in ("--no-sound", "--audio-file"):
        with Session("alarm") as s:
            recorded = name == "--audio-file"
            arguments = ["--audio-file", os.path.join(s.tmpdir, "sound.wav")] if recorded else []
            s.start(game_command(s, ALARM_SEED, sound=bool(arguments)) + arguments)
            player = Player(s)
            player.start(colour=True)
            for key in ALARM_KEYS[:-1]:
                player.answer("menu", key)
            s.type(ALARM_KEYS[-1])
            s.wait_until(lambda: has(player.lines(), 22, 48, ALARM_KEYS[-1]), "the echo")
            s.keys("Enter")
            seen = watch(s, lambda ls: has(ls, 22, 30, MENU_PROMPT) and
                         not has(ls, 22, 48, ALARM_KEYS[-1]) and CASH_ALARM not in ls[21],
                         20 * TIME_SCALE)
            shown = span(seen, lambda ls: has(ls, 22, 10, CASH_ALARM))
            check(shown is not None, f"{name}: the alarm never showed", s)
            check(shown >= ALARM_SECONDS, f"{name}: the alarm was up for only {shown:.2f} s", s)
            print(f"{name}: the alarm was up for {shown:.2f} s")


CASES = cases_of(globals())


if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, CASES))
