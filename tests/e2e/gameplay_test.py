#!/usr/bin/env python3
"""Whole games played in a real terminal (tmux), the way a player plays them.

Usage: gameplay_test.py BINARY CASE      (CASE "list" prints the cases)

A small player reads the screen, recognises where the game stands (year menu, WIRENOTE, the
pauses, the wager, the review, the endings) and answers as a strategy tells it. Every game runs
with a fixed seed, without sound and with its own high-score file, so a case replays the same
game every time."""

import os
import re
import struct
import sys
import time

from tmux_session import DEFAULT_TIMEOUT, TIME_SCALE, E2EFailure, Session, parse_capture

BINARY = None

TITLE_PROMPT = "(press any key to continue)"
WELCOME_LINE = "$$$$$       WELCOME TO CAPITALIUM       $$$$$"
MONITOR_QUESTION = "  PLEASE INDICATE MONITOR TYPE:  "
ANY_KEY = "PRESS ANY KEY TO CONTINUE"
NEW_GAME_KEY = "PRESS ANY KEY FOR A NEW FINANCIAL CHALLENGE"
MENU_PROMPT = "ENTER SELECTION ?"
CASH_ALARM = "CASH REQUIRED !!"
RECORD_SIZE = 128
TABLE_RECORDS = 10

# PC colours
BLACK, BLUE, GREEN, RED, GREY, LIGHT_BLUE, LIGHT_GREEN, YELLOW, WHITE = (
    0, 1, 2, 4, 7, 9, 10, 14, 15)

# A whole game of twenty years may take this long, counted from the first key.
GAME_TIMEOUT = 120.0 * TIME_SCALE


def check(condition, message, session=None):
    if not condition:
        if session is not None:
            message += "\nthe pane shows:\n" + session.dump()
        raise E2EFailure(message)


def game_command(session, seed):
    return [BINARY, "--seed", str(seed), "--scores", scores_path(session), "--no-sound"]


def scores_path(session):
    return os.path.join(session.tmpdir, "scores")


def text_at(lines, row, column, length):
    """Text on the 80 x 25 screen (the sessions here are exactly that size), from 1."""
    return lines[row - 1][column - 1: column - 1 + length]


def has(lines, row, column, text):
    return text_at(lines, row, column, len(text)) == text


def anywhere(lines, text):
    return any(text in line for line in lines)


def overlay(first_column, width, pieces):
    """A stretch of a row from first_column on, after writing (column, text) pieces in order;
    later pieces cover earlier ones, as on the screen."""
    row = [" "] * width
    for column, text in pieces:
        start = column - first_column
        row[start: start + len(text)] = text
    return "".join(row)[:width]


# --- what the screen shows -------------------------------------------------------------------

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


def expected_after_purchase(before, offer):
    after = dict(before)
    after["cash"] -= offer.cash_required
    after["debt"] += offer.loan
    field = {1: "realEstate", 2: "stocks", 3: "oilGas"}[offer.category]
    after[field] += offer.market_value
    after["netWorth"] = (after["cash"] + after["realEstate"] + after["stocks"] + after["oilGas"]
                         - after["debt"])
    return after


# Screens the player tells apart. Each test looks at fixed places, so a half-drawn screen
# matches nothing.
def classify(lines):
    if has(lines, 23, 26, TITLE_PROMPT):
        return "title"
    if has(lines, 2, 18, WELCOME_LINE) and has(lines, 25, 28, ANY_KEY):
        return "welcome"
    if has(lines, 10, 24, MONITOR_QUESTION):
        return "monitor"
    if has(lines, 22, 30, MENU_PROMPT) and has(lines, 19, 10, "5. REVIEW EXISTING INVESTMENTS"):
        return "menu"
    if has(lines, 18, 30, "PLACE WAGER (Y/N) ?"):
        return "wager"
    if has(lines, 1, 29, "FINAL SUMMARY OF NET WORTH"):
        if anywhere(lines, "ENTER YOUR INITIALS:"):
            return "initials"
        if has(lines, 25, 28, ANY_KEY):
            return "summary"
        return None
    if anywhere(lines, "BANKRUPTCY") and has(lines, 21, 28, ANY_KEY):
        return "bankruptcy"
    if anywhere(lines, "CONGRATULATIONS!!!") and has(lines, 21, 28, ANY_KEY):
        return "milestone"
    if has(lines, 6, 32, "HIGHEST NET WORTH") and has(lines, 23, 20, NEW_GAME_KEY):
        return "table"
    if has(lines, 25, 28, ANY_KEY):
        return "five_year"
    if has(lines, 22, 28, ANY_KEY):
        if "WIRENOTE" in lines[1]:
            return "economy_pause"
        if anywhere(lines, "TRANSACTION SUMMARY"):
            return "sale_summary"
        if has(lines, 1, 38, "YEAR"):
            return "review_pause"
        return None
    if has(lines, 22, 28, "SELL AN INVESTMENT (Y/N) ?"):
        return "sell"
    if has(lines, 22, 28, "GO TO NEXT PAGE (Y/N)"):
        return "page"
    if has(lines, 22, 28, "ENTER ITEM NUMBER"):
        return "item"
    return None


# Where each typed answer is echoed: (row, column).
ENTRY_FIELDS = {"menu": (22, 48), "wager": (18, 50), "sell": (22, 55), "page": (22, 50),
                "item": (22, 47)}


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

    def start(self, colour=True):
        self.wait_state({"title"})
        self.press("Space")
        self.wait_state({"welcome"})
        self.press("Enter")
        self.wait_state({"monitor"})
        self.s.keys("2" if colour else "1")
        return self.wait_state({"menu"})[1]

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


def expect_record(data, number, score, initials):
    record = data[(number - 1) * RECORD_SIZE: number * RECORD_SIZE]
    expected = (encode_score(score) + b" " * 26 + initials.encode().ljust(5, b" ")
                + bytes(RECORD_SIZE - 35))
    check(record == expected, f"record {number}: expected {expected[:40]!r}..., found "
          f"{record[:40]!r}... (rest {record[35:].count(0)} zero bytes of 93)")


# --- cases -------------------------------------------------------------------------------------

def expect_number_colours(session, position, background, what):
    cell = session.screen_cell(4 * position + 1, 10)
    check(cell.ch == str(position) and cell.pc_foreground() == WHITE and cell.bg == background,
          f"{what}: the number of offer {position} should be white on colour {background}, "
          f"found {cell!r}", session)


# (seed, keys typed at the year-1 menu). Each seed's menu holds offers the cash covers and one
# it does not, so the keys buy, then run out of cash: a bargain building, a stock, an oil
# partnership among them.
PURCHASE_GAMES = ((9, "132"), (12, "231"), (14, "312"))


def case_buy_offers():
    for seed, keys in PURCHASE_GAMES:
        with Session(f"buy{seed}") as s:
            s.start(game_command(s, seed))
            player = Player(s)
            lines = player.start()
            offers = read_offers(lines)
            balances = read_balances(lines, 2)
            check(balances == {"cash": 105000, "realEstate": 0, "stocks": 0, "oilGas": 0,
                               "debt": 0, "netWorth": 105000},
                  f"seed {seed}: the year starts with {balances}", s)
            bought, refused = set(), 0
            for key in keys:
                offer = offers[int(key) - 1]
                player.alarm_seen = False
                lines = player.answer("menu", key)
                check(classify(lines) == "menu", f"seed {seed}: {key} left the menu", s)
                after = read_balances(lines, 2)
                if offer.cash_required <= balances["cash"]:
                    expected = expected_after_purchase(balances, offer)
                    check(after == expected, f"seed {seed}: buying {offer}\nfrom {balances}\n"
                          f"should give {expected}\nbut the balance block shows {after}", s)
                    check(not player.alarm_seen, f"seed {seed}: the alarm sounded for {offer}",
                          s)
                    expect_number_colours(s, offer.position, RED, f"seed {seed}: bought")
                    bought.add(offer.position)
                else:
                    check(player.alarm_seen, f"seed {seed}: {offer} costs "
                          f"{offer.cash_required} with cash {balances['cash']}, but "
                          f"{CASH_ALARM!r} was never seen at row 22, columns 10 and 55", s)
                    check(player.alarm_colours == {(LIGHT_GREEN, BLUE)}, f"seed {seed}: the "
                          f"alarm's colours were {player.alarm_colours}", s)
                    check(after == balances, f"seed {seed}: a refused purchase changed the "
                          f"balances from {balances} to {after}", s)
                    expect_number_colours(s, offer.position, BLUE, f"seed {seed}: refused")
                    refused += 1
                balances = after
                check(read_offers(lines)[offer.position - 1].sentence == offer.sentence,
                      f"seed {seed}: offer {offer.position} changed after {key}", s)
            check(len(bought) >= 2 and refused == 1,
                  f"seed {seed}: {len(bought)} bought and {refused} refused; the seed no longer "
                  "gives the intended menu", s)

            # The first offer again: refused with a beep, not with the alarm; nothing changes.
            player.alarm_seen = False
            lines = player.answer("menu", keys[0])
            check(read_balances(lines, 2) == balances and not player.alarm_seen,
                  f"seed {seed}: buying offer {keys[0]} twice changed something", s)
            check(text_at(lines, 22, 1, 80).strip() == MENU_PROMPT,
                  f"seed {seed}: row 22 should hold only the prompt", s)

            # A review from the menu comes back to the same offers, the bought ones marked.
            player.answer("menu", "5")
            state, lines = player.wait_state({"sell"})
            check(read_balances(lines, 4) == balances, f"seed {seed}: the review shows "
                  f"{read_balances(lines, 4)}, the menu showed {balances}", s)
            player.answer("sell", "n")
            state, lines = player.wait_state({"menu"})
            check([o.sentence for o in read_offers(lines)] == [o.sentence for o in offers],
                  f"seed {seed}: other offers after the review", s)
            check(read_balances(lines, 2) == balances, f"seed {seed}: the balances changed "
                  "in the review", s)
            for position in (1, 2, 3):
                expect_number_colours(s, position, RED if position in bought else BLUE,
                                      f"seed {seed}: after the review")


# Descriptions of the windfalls: their amounts are added to cash, all others taken from it.
WINDFALLS = ("RELATIVE'S ESTATE SETTLEMENT", "YOU WIN CHECK POOL", "BINGO WINNER!",
             "VACATION AT LAKE TAHOE", "DOG DIGS UP BURIED CASH", "GET-A-WAY TO ATLANTIC CITY",
             "WIN RADIO CONTEST", "YOU ARE A WEEKLY LOTTO WINNER", "SWEEPSTAKES WINNER",
             "IRS BLUNDER", "MR. BURGER GRAND OPENING DRAWING", "2ND PLACE")


def wirenote_banner(year):
    return overlay(1, 80, ((1, "*WIRENOTE*****WIRENOTE***WIRENOTE**  "), (38, f"YEAR {year} "),
                           (45, " **WIRENOTE***WIRENOTE*****WIRENOTE*")))


def wirenote_cash_change(lines, session):
    """The sum the WIRENOTE lines A, B and C add to cash (a declined wager adds nothing)."""
    change = 0
    for row, label in ((7, "A"), (11, "B"), (15, "C")):
        line = text_at(lines, row, 1, 80)
        if label == "C" and ("WAGER" in line or line.strip() == ""):
            continue  # the wager, declined (or not offered, for want of cash)
        m = re.fullmatch(rf"     {label}\. (.+?)\.\.\.\.\.\.(.*)\.\.\.\.\.\$ ?(\d+) *", line)
        check(m is not None, f"row {row}: not a WIRENOTE line: {line!r}", session)
        amount = int(m.group(3))
        change += amount if m.group(1) in WINDFALLS else -amount
    return change


def money_market_rate(lines):
    m = re.search(r"MNY MKT:\s*([\d.]+) %", text_at(lines, 25, 64, 17))
    check(m is not None, f"no money-market rate on row 25: {lines[24]!r}")
    return float(m.group(1))


def loan_balance(loan, rate_percent, term, years):
    """A loan repaid by equal yearly payments, after `years` of them."""
    i = rate_percent / 100
    payment = loan / ((1 - 1 / (1 + i) ** term) / i)
    balance = loan
    for _ in range(years):
        balance -= payment - balance * i
    return balance


def expect_close(found, expected, what, session, slack=1):
    """Whole dollars against an amount computed here in double precision; the game counts in
    single precision and drops fractions, so the last dollar may differ."""
    check(abs(found - expected) <= slack, f"{what}: expected {expected:.2f}, the screen shows "
          f"{found}", session)


def case_year_with_holdings():
    # The palette draws no random numbers: both play the same game.
    for colour in (True, False):
        year_with_holdings(colour)


def expect_wirenote_palette(s, colour):
    """A colour monitor gets the banner's pieces in their own colours on black and no rules; a
    monochrome one dark-on-light pieces and double rules on rows 4 and 19."""
    cells = s.cells()
    lines = s.lines()
    banner = [s.screen_cell(2, column, cells) for column in range(1, 81)]
    if colour:
        pieces = {1: RED, 2: WHITE, 12: LIGHT_BLUE, 38: YELLOW, 80: RED}
        for column, foreground in pieces.items():
            cell = banner[column - 1]
            check(cell.pc_foreground() == foreground and cell.bg == BLACK, f"banner column "
                  f"{column}: expected colour {foreground} on black, found {cell!r}", s)
        rules = ("", "")
    else:
        odd = [(column, cell) for column, cell in enumerate(banner, start=1)
               if (cell.pc_foreground(), cell.bg) != (BLACK, GREY)]
        check(not odd, f"the banner should be black on grey: {odd[:3]}", s)
        rules = ("\u2550" * 79, "\u2550" * 79)
    for row, rule in zip((4, 19), rules):
        check(text_at(lines, row, 1, 80).rstrip() == rule, f"row {row} reads "
              f"{text_at(lines, row, 1, 80)!r}", s)


def year_with_holdings(colour):
    # Each session its own name: a server just killed may still hold the last one's socket.
    with Session("year-colour" if colour else "year-mono") as s:
        s.start(game_command(s, 1))
        player = Player(s)
        lines = player.start(colour)
        offer = read_offers(lines)[0]
        check(offer.category == 1, f"seed 1 should offer real estate first: {offer}", s)
        check(has(lines, 25, 3, "ECON CLMT: EQUILIBRIUM"), "year 1 is not in equilibrium", s)
        mm_rate = money_market_rate(lines)
        before = read_balances(lines, 2)
        lines = player.answer("menu", "1")
        bought = read_balances(lines, 2)
        check(bought == expected_after_purchase(before, offer),
              f"the purchase of {offer} shows {bought}", s)

        player.answer("menu", "4")
        state, lines = player.wait_state({"wager", "economy_pause"})
        check(text_at(lines, 2, 1, 80) == wirenote_banner(1),
              f"the WIRENOTE banner reads {text_at(lines, 2, 1, 80)!r}", s)
        if state == "wager":
            lines = player.answer("wager", "n")
            check(text_at(lines, 18, 30, 25) == " " * 25, "the declined wager left row 18 "
                  f"as {text_at(lines, 18, 30, 25)!r}", s)
            state, lines = player.wait_state({"economy_pause"})
        # The accounting has run: its progress marker is gone and the key prompt has replaced
        # its message.
        check(text_at(lines, 2, 1, 80) == wirenote_banner(1), "the banner is gone", s)
        check(text_at(lines, 20, 1, 80).strip() == "", f"row 20 still shows "
              f"{text_at(lines, 20, 1, 80)!r}", s)
        check(text_at(lines, 22, 1, 80).strip() == ANY_KEY, f"row 22 reads "
              f"{text_at(lines, 22, 1, 80)!r}", s)
        expect_wirenote_palette(s, colour)
        cash_after_news = bought["cash"] + wirenote_cash_change(lines, s)

        player.press()
        state, lines = player.wait_state({"sell"})
        check(has(lines, 1, 38, "YEAR 2 "), f"row 1 reads {text_at(lines, 1, 1, 80)!r}", s)
        year2 = read_balances(lines, 4)
        expect_close(year2["cash"], cash_after_news * (1 + mm_rate / 100) + 5000 + offer.ncf,
                     f"cash after the year end (interest at {mm_rate} %, NCF {offer.ncf})", s)
        expect_close(year2["debt"], loan_balance(offer.loan, offer.interest_rate, offer.term, 1),
                     f"the loan of {offer.loan} after one payment", s)
        # The value stays, falls or rises by its risk figures, spread over the loan term and
        # tilted by the equilibrium's climate factor of 1.05.
        value = offer.market_value
        moves = {"unchanged": value,
                 "a fall": value - value * offer.down_rate / (offer.term * 100) * 1.05,
                 "a rise": value + value * offer.up_rate * (2.2 - 1.05) / offer.term / 100}
        check(any(abs(year2["realEstate"] - moved) <= 1 for moved in moves.values()),
              f"the holding is worth {year2['realEstate']} after the year end; {offer} allows "
              f"{moves}", s)
        expect_close(year2["netWorth"],
                     year2["cash"] + year2["realEstate"] + year2["stocks"] + year2["oilGas"]
                     - year2["debt"], "the net worth", s, slack=3)
        # The review's line of the holding, column by column.
        listed = [text_at(lines, 8, first, end - first).strip() for first, end in
                  ((4, 11), (11, 22), (22, 29), (29, 38), (38, 44), (44, 53), (53, 62))]
        expected = ["1", offer.name, str(offer.ncf), str(year2["realEstate"]), None,
                    str(year2["debt"]), str(offer.price)]
        check(all(e is None or e == f for e, f in zip(expected, listed)) and
              listed[4] in ("94%", "90%", "85%"),
              f"the review lists {listed} for {offer} with {year2}; the liquidity should be "
              "94, 90 or 85 %", s)
        # The risk figures from column 62: each number with its blanks, the rates' blanks
        # overwritten by brackets at columns 65, 68, 74 and 77.
        expected_risk = overlay(62, 19, (
            (62, f" {offer.up_chance} "), (65, f" {offer.up_rate} "), (65, "("), (68, ")"),
            (71, f" {offer.down_chance} "), (74, f" {offer.down_rate} "), (74, "("), (77, ")")))
        check(text_at(lines, 8, 62, 19) == expected_risk, f"the risk figures read "
              f"{text_at(lines, 8, 62, 19)!r}, not {expected_risk!r}", s)

        player.answer("sell", "n")
        state, lines = player.wait_state({"menu"})
        check(player.menu_year(lines) == 2, "the menu after the review is not year 2's", s)
        check(read_balances(lines, 2) == year2, "the menu shows other balances than the review",
              s)


SELF_EMPLOYED_LINES = (
    (6, 9, " CONGRATULATIONS!!!   CONGRATULATIONS!!!   CONGRATULATIONS!!! "),
    (11, 14, "YOU HAVE JUST OBTAINED A NET WORTH OF OVER $500,000."),
    (12, 14, "AS A PROFESSIONAL INVESTOR YOU ARE NOW SELF EMPLOYED"),
    (13, 14, "AND THEREFORE AN ANNUAL ADJUSTMENT OF $30,000 WILL  "),
    (14, 14, "BE MADE FOR GENERAL LIVING EXPENSES.                "))


class Ledger:
    """Follows cash through a game without holdings: the WIRENOTE's amounts, then the year end
    (money-market interest on positive cash and the savings), checked against every header.
    Past a net worth of $500,000 the savings turn into living costs of $30,000 a year."""

    def __init__(self, session):
        self.s = session
        self.cash = 105000
        self.savings = 5000
        self.self_employed = False
        self.milestone_shown = False  # since the last header
        self.mm_rate = None
        self.after_news = None
        self.history = {}

    def year_end(self):
        c = self.after_news
        return c + self.savings + (c * self.mm_rate / 100 if c > 0 else 0)

    def observe(self, state, lines):
        if state == "milestone":
            for row, column, text in SELF_EMPLOYED_LINES:
                check(has(lines, row, column, text), f"row {row} of the $500,000 screen reads "
                      f"{text_at(lines, row, 1, 80)!r}", self.s)
            self.milestone_shown = True
        elif state == "menu":
            balances = read_balances(lines, 2)
            check(balances["cash"] == self.cash and balances["netWorth"] == self.cash,
                  f"the menu shows {balances}, expected cash {self.cash}", self.s)
            self.mm_rate = money_market_rate(lines)
        elif state == "economy_pause":
            year = len(self.history) + 1
            check(text_at(lines, 2, 1, 80) == wirenote_banner(year),
                  f"the WIRENOTE banner of year {year} reads {text_at(lines, 2, 1, 80)!r}",
                  self.s)
            self.after_news = self.cash + wirenote_cash_change(lines, self.s)
        elif state == "review_pause":
            year = int(text_at(lines, 1, 42, 3))
            balances = read_balances(lines, 4)
            expect_close(balances["cash"], self.year_end(), f"cash at the start of year {year}",
                         self.s)
            check(balances["netWorth"] == balances["cash"], f"year {year}: {balances}", self.s)
            passed = balances["netWorth"] > 500000 and not self.self_employed
            check(passed == self.milestone_shown, f"year {year}: net worth "
                  f"{balances['netWorth']}, the $500,000 screen "
                  f"{'was' if self.milestone_shown else 'was not'} shown", self.s)
            if passed:
                self.self_employed = True
                self.savings = -30000
            self.milestone_shown = False
            self.cash = balances["cash"]
            self.history[year - 1] = self.cash


def chart_cells(value):
    """Cells of a year's column: one per 100,000, rounded half up."""
    k = 0
    while 100000 * (k + 1) - 50000 <= value:
        k += 1
    return k


def play_twenty_years(s, player):
    """Plays a game from the title screen to the initials without buying anything, following
    the cash through every year; checks the summary's figure and chart. Returns the final net
    worth."""
    player.start()
    ledger = Ledger(s)
    log_start = len(player.log)
    state, lines = player.play(observe=ledger.observe, until=("initials",))
    log = player.log[log_start:]
    years = [entry for entry in log if entry.startswith("year ")]
    check(years == [f"year {y}: 4" for y in range(1, 21)], f"the menus came as {years}", s)
    check(log.count("five_year") == 3, f"{log.count('five_year')} five-year reports in twenty "
          "years", s)

    # The final year end follows the menu of year 20 and the last WIRENOTE.
    final = ledger.year_end()
    m = re.fullmatch(r"\$ (\d+) ", text_at(lines, 3, 36, 45).rstrip() + " ")
    check(m is not None, f"row 3 reads {text_at(lines, 3, 1, 80)!r}", s)
    net_worth = int(m.group(1))
    expect_close(net_worth, final, "the final net worth", s)
    ledger.history[20] = net_worth
    check(has(lines, 25, 16, "HIGH SCORE !") and
          has(lines, 25, 28, "  ENTER YOUR INITIALS:"), f"row 25 reads {lines[24]!r}", s)

    cells = s.cells()
    for year, value in sorted(ledger.history.items()):
        column = 13 + 3 * year
        height = chart_cells(value)
        for k in range(1, height + 2):
            cell = s.screen_cell(22 - k, column, cells)
            check((cell.bg == GREEN) == (k <= height), f"year {year} ({value}): the chart "
                  f"should have {height} cells, row {22 - k} shows {cell!r}", s)
    return net_worth


def enter_initials(s, player, keys):
    """Types the three keys (tmux key names), each echoed two columns after the one before;
    the third is covered at once by the key prompt."""
    for key, column, echo in zip(keys[:2], (51, 53), (k if len(k) == 1 else " " for k in keys)):
        s.keys(key)
        s.wait_for_text(echo, 25, column)
    s.keys(keys[2])
    state, lines = player.wait_state({"summary"})
    check(text_at(lines, 25, 1, 80).strip() == ANY_KEY, f"row 25 reads {lines[24]!r}", s)


def expect_table(s, lines, entries):
    """entries: (initials, score) of the table from the top; the rest are empty slots."""
    entries = list(entries) + [("", 0)] * (TABLE_RECORDS - len(entries))
    for r, (initials, score) in enumerate(entries, start=1):
        row, column = (r + 8, 25) if r < 10 else (18, 24)
        text = f" {r}  {initials:<5} ................   {score} "
        found = text_at(lines, row, column, len(text) + 1)
        check(found == text + " ", f"table row {row}: expected {text!r}, found {found!r}", s)


def case_twenty_year_game():
    check(encode_score(1) == bytes([0, 0, 0, 0x81]) and
          encode_score(500000) == bytes([0x00, 0x24, 0x74, 0x93]), "the score encoder is wrong")
    with Session("twenty") as s:
        s.start(game_command(s, 1))
        player = Player(s)
        first = play_twenty_years(s, player)
        enter_initials(s, player, ("A", "B", "C"))
        player.press()
        state, lines = player.wait_state({"table"})
        expect_table(s, lines, [("ABC", first)])
        with open(scores_path(s), "rb") as f:
            data = f.read()
        check(len(data) == TABLE_RECORDS * RECORD_SIZE, f"the score file has {len(data)} bytes",
              s)
        expect_record(data, 1, first, "ABC")
        # The slot it took was empty: that empty entry is written into every record below.
        check(data[RECORD_SIZE:] == bytes(9 * RECORD_SIZE), "records 2 to 10 should be zero "
              f"bytes: {data[RECORD_SIZE:RECORD_SIZE + 40]!r}...", s)
        player.press()

        # A second game in the same run (the generator runs on, so it is another game) ranks
        # against the first; Enter for an initial is a blank.
        second = play_twenty_years(s, player)
        check(second != first, f"both games ended with {first}", s)
        enter_initials(s, player, ("X", "Y", "Enter"))
        player.press()
        state, lines = player.wait_state({"table"})
        ranked = sorted([("ABC", first), ("XY", second)], key=lambda entry: -entry[1])
        expect_table(s, lines, ranked)
        with open(scores_path(s), "rb") as f:
            data = f.read()
        check(len(data) == TABLE_RECORDS * RECORD_SIZE, f"the score file has {len(data)} bytes",
              s)
        for number, (initials, score) in enumerate(ranked, start=1):
            expect_record(data, number, score, initials)
        check(data[2 * RECORD_SIZE:] == bytes(8 * RECORD_SIZE), "records 3 to 10 should be "
              f"zero bytes: {data[2 * RECORD_SIZE:2 * RECORD_SIZE + 40]!r}...", s)

        player.press()
        player.wait_state({"title"})


# Seed 12: the office building and the stock of the year-1 menu take all but 9,849 of the
# cash; the WIRENOTE's expenses then leave the cash below zero at the start of year 2.
FORCED_SALE_SEED, FORCED_SALE_KEYS = 12, "23"


def sale_field(label, amount):
    """A line of the transaction summary: the label's dots up to "$", then the amount with its
    sign in a field of eight."""
    return f"{label}$" + f"{amount:+d}".rjust(8)


def case_forced_sale():
    with Session("forced") as s:
        s.start(game_command(s, FORCED_SALE_SEED))
        player = Player(s)
        player.start()
        for key in FORCED_SALE_KEYS:
            player.answer("menu", key)
        player.answer("menu", "4")
        state, lines = player.wait_state({"wager", "economy_pause"})
        if state == "wager":
            player.answer("wager", "n")
            player.wait_state({"economy_pause"})
        player.press()
        state, lines = player.wait_state({"sell"})
        before = read_balances(lines, 4)
        check(before["cash"] < 0, f"seed {FORCED_SALE_SEED} no longer starts year 2 with cash "
              f"below zero: {before}", s)
        stock = text_at(lines, 10, 1, 80)
        check(text_at(lines, 10, 11, 9) == "CBS STOCK", f"item 2 is {stock!r}", s)
        market_value = int(text_at(lines, 10, 29, 9))
        liquidity = int(text_at(lines, 10, 38, 3))
        listing = text_at(lines, 8, 1, 80)

        # No: the alarm, and the question again; nothing changes.
        player.alarm_seen = False
        lines = player.answer("sell", "n")
        check(player.alarm_seen and player.alarm_colours == {(LIGHT_GREEN, BLUE)},
              f"no alarm in light green on blue for 'n' with cash {before['cash']} (seen: "
              f"{player.alarm_colours})", s)
        state, lines = player.wait_state({"sell"})
        check(read_balances(lines, 4) == before, "'n' changed the balances", s)

        # Item 99 goes back to the question without selling.
        player.answer("sell", "y")
        player.wait_state({"item"})
        player.answer("item", "99")
        state, lines = player.wait_state({"sell"})
        check(read_balances(lines, 4) == before and text_at(lines, 10, 11, 9) == "CBS STOCK",
              "item 99 sold something", s)

        player.answer("sell", "y")
        player.wait_state({"item"})
        player.answer("item", "2")
        state, lines = player.wait_state({"sale_summary"})
        sale_price = market_value * liquidity // 100
        for row, column, text in (
                (9, 32, "TRANSACTION SUMMARY"), (11, 31, f"SALE PRICE  =  $ {sale_price} "),
                (13, 17, "INVESTMENT SOLD......................CBS STOCK"),
                (14, 17, sale_field("CASH" + "." * 32, sale_price)),
                (15, 17, sale_field("DEBT" + "." * 32, 0)),
                (16, 17, sale_field("STOCKS" + "." * 30, -market_value))):
            check(has(lines, row, column, text), f"row {row}: expected {text!r} at column "
                  f"{column}, found {text_at(lines, row, 1, 80)!r}", s)
        after = read_balances(lines, 4)
        expected = dict(before, cash=before["cash"] + sale_price, stocks=0)
        check({k: v for k, v in after.items() if k != "netWorth"} ==
              {k: v for k, v in expected.items() if k != "netWorth"},
              f"after the sale: {after}, expected {expected}", s)
        expect_close(after["netWorth"], before["netWorth"] - (market_value - sale_price),
                     "the net worth after the sale", s)

        # The review starts over with the one holding left; no is now enough.
        player.press()
        state, lines = player.wait_state({"sell"})
        check(text_at(lines, 8, 1, 80) == listing and text_at(lines, 10, 1, 80).strip() == "",
              f"the listing after the sale: {text_at(lines, 8, 1, 80)!r}, "
              f"{text_at(lines, 10, 1, 80)!r}", s)
        player.answer("sell", "n")
        state, lines = player.wait_state({"menu"})
        check(player.menu_year(lines) == 2 and read_balances(lines, 2) == after,
              f"the year-2 menu shows {read_balances(lines, 2)}, expected {after}", s)


# Seed 5 offers a building of 840,000 for a down payment of 42,000. Bought in year 1 and sold
# at the start of year 2 at its liquidity of 85 %, it brings in less than its loan: the cash,
# and with it the net worth, fall below zero.
BANKRUPT_SEED = 5


def case_bankruptcy():
    with Session("bankrupt") as s:
        # Two earlier results: a bankrupt game must show them and leave them alone.
        earlier = b"".join(encode_score(score) + b" " * 26 + initials.ljust(5) + bytes(93)
                           for score, initials in ((750000, b"JFK"), (120000, b"AB")))
        with open(scores_path(s), "wb") as f:
            f.write(earlier)
        s.start(game_command(s, BANKRUPT_SEED))
        player = Player(s)
        lines = player.start()
        building = read_offers(lines)[2]
        check(building.category == 1 and building.price == 840000,
              f"seed {BANKRUPT_SEED} no longer offers the building: {building}", s)

        bought = set()

        def buy(_, year, __):
            if year in bought:
                return None
            bought.add(year)
            return "3"

        def sell(_, lines):
            return 1 if read_balances(lines, 4)["realEstate"] > 0 else None

        state, lines = player.play(buy=buy, sell=sell, until=("bankruptcy",))
        check(player.log[-2:] == ["sell", "sale_summary"] and "year 2: 4" not in player.log,
              f"the game should end at the review of year 2; it went {player.log}", s)
        check(has(lines, 10, 35, "BANKRUPTCY") and has(lines, 12, 32, "G-A-M-E  O-V-E-R"),
              "the bankruptcy screen", s)
        check(text_at(lines, 7, 22, 37) == "$" * 37 and text_at(lines, 15, 22, 37) == "$" * 37,
              "the frame of the bankruptcy screen", s)
        # Drawn blinking first, then again in steady green; the words in white.
        cells = s.cells()
        for row, column, foreground in ((7, 22, GREEN), (10, 35, GREEN), (12, 32, WHITE)):
            cell = s.screen_cell(row, column, cells)
            check(cell.pc_foreground() == foreground and cell.bg == BLACK and not cell.blink,
                  f"row {row}, column {column}: expected steady colour {foreground} on black, "
                  f"found {cell!r}", s)

        player.press()
        state, lines = player.wait_state({"table"})
        expect_table(s, lines, [("JFK", 750000), ("AB", 120000)])
        check(not anywhere(lines, "INITIALS") and "initials" not in player.log,
              "initials were asked after a bankruptcy", s)
        with open(scores_path(s), "rb") as f:
            check(f.read() == earlier, "the bankrupt game changed the score file", s)

        # The next game starts afresh: no holdings, no debt.
        player.press()
        lines = player.start()
        check(read_balances(lines, 2) == {"cash": 105000, "realEstate": 0, "stocks": 0,
                                          "oilGas": 0, "debt": 0, "netWorth": 105000},
              "the new game's balances", s)
        check(player.menu_year(lines) == 1, "the new game does not start in year 1", s)


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main(argv):
    global BINARY
    if len(argv) == 2 and argv[1] == "list":
        print("\n".join(CASES))
        return 0
    if len(argv) != 3 or argv[2] not in CASES:
        print(f"usage: {argv[0]} BINARY CASE (one of: {', '.join(CASES)})", file=sys.stderr)
        return 2
    BINARY = os.path.abspath(argv[1])
    started = time.monotonic()
    try:
        CASES[argv[2]]()
    except E2EFailure as failure:
        print(f"FAILED {argv[2]}: {failure}", file=sys.stderr)
        return 1
    print(f"passed {argv[2]} in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
