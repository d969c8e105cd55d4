#!/usr/bin/env python3
"""Whole games played in a real terminal (tmux), the way a player plays them.

Usage: gameplay_test.py BINARY CASE      (CASE "list" prints the cases)

A small player reads the screen, recognises where the game stands (year menu, WIRENOTE, the
pauses, the wager, the review, the endings) and answers as a strategy tells it. Every game runs
with a fixed seed, without sound and with its own high-score file, so a case replays the same
game every time."""

import re
import sys
import time

from e2e_support import (ANY_KEY, BANKRUPT_SEED, BLACK, BLUE, CASH_ALARM, GAME_TIMEOUT, GREEN,
                         GREY, LIGHT_BLUE, LIGHT_GREEN, MENU_PROMPT, RECORD_SIZE, RED,
                         TABLE_RECORDS, WHITE, YELLOW, Player, anywhere, cases_of, check,
                         classify, encode_score, game_command, has, read_balances, read_offers,
                         run_driver, score_record, scores_path, text_at)
from tmux_session import Session


def overlay(first_column, width, pieces):
    """A stretch of a row from first_column on, after writing (column, text) pieces in order;
    later pieces cover earlier ones, as on the screen."""
    row = [" "] * width
    for column, text in pieces:
        start = column - first_column
        row[start: start + len(text)] = text
    return "".join(row)[:width]


def expected_after_purchase(before, offer):
    after = dict(before)
    after["cash"] -= offer.cash_required
    after["debt"] += offer.loan
    field = {1: "realEstate", 2: "stocks", 3: "oilGas"}[offer.category]
    after[field] += offer.market_value
    after["netWorth"] = (after["cash"] + after["realEstate"] + after["stocks"] + after["oilGas"]
                         - after["debt"])
    return after


def expect_record(data, number, score, initials):
    record = data[(number - 1) * RECORD_SIZE: number * RECORD_SIZE]
    expected = score_record(score, initials.encode())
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


def case_bankruptcy():
    with Session("bankrupt") as s:
        # Two earlier results: a bankrupt game must show them and leave them alone.
        earlier = b"".join(score_record(score, initials)
                           for score, initials in ((750000, b"JFK"), (120000, b"AB")))
        with open(scores_path(s), "wb") as f:
            f.write(earlier)
        s.start(game_command(s, BANKRUPT_SEED))
        player = Player(s)
        lines = player.start()
        building = read_offers(lines)[2]
        check(building.category == 1 and building.price == 840000,
              f"seed {BANKRUPT_SEED} no longer offers the building: {building}", s)

        lines = player.play_to_bankruptcy()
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


# --- a twenty-year game that buys --------------------------------------------------------------

# The review lists a holding's name only; the name tells its category.
REAL_ESTATE_NAMES = ("CONDO", "DUPLEX", "TRIPLEX", "BUILDING", "FOURPLEX", "WAREHOUSE",
                     "FARM LAND", "OFFICE-BDG", "STRIP MALL", "HOUSE")
CATEGORY_FIELDS = ("realEstate", "stocks", "oilGas")
LISTING_ROWS = range(8, 21, 2)
PAGE_SIZE = 7
MOST_HOLDINGS = 60  # three purchases a year for twenty years

# Each header figure is cut to whole dollars on its own: six figures, six lost fractions.
HEADER_SLACK = 6
# A listed market value is cut to whole dollars and kept to seven digits, and the header's
# total is a sum in single precision: a few dollars per holding.
HOLDING_SLACK = 3


def listed_category(name):
    if name in REAL_ESTATE_NAMES:
        return "realEstate"
    if name.endswith(" STOCK") or name in ("BONDS AA", "BONDS BB"):
        return "stocks"
    if name in ("OIL", "GAS"):
        return "oilGas"
    return None


class ListedHolding:
    """One line of the review listing."""

    def __init__(self, item, name, market_value, liquidity, debt):
        self.item, self.name, self.market_value = item, name, market_value
        self.liquidity, self.debt = liquidity, debt
        self.category = listed_category(name)

    def proceeds(self):
        """What a sale brings into cash: the sale price less the loan."""
        return self.market_value * self.liquidity // 100 - self.debt

    def __repr__(self):
        return f"{self.item} {self.name} {self.market_value} {self.liquidity}% {self.debt}"


def read_listing_page(lines, first_item, session):
    """The holdings on rows 8 to 20 of a review page, numbered on from first_item."""
    listed = []
    for row in LISTING_ROWS:
        if not text_at(lines, row, 1, 80).strip():
            break
        item, name, market_value, liquidity, debt = (
            text_at(lines, row, first, end - first).strip()
            for first, end in ((4, 11), (11, 22), (29, 38), (38, 44), (44, 53)))
        check(item == str(first_item + len(listed)) and listed_category(name) is not None and
              re.fullmatch(r"-?\d+", market_value) and re.fullmatch(r"\d+%", liquidity) and
              re.fullmatch(r"\d+", debt), f"row {row} is not the listing of item "
              f"{first_item + len(listed)}: {text_at(lines, row, 1, 80)!r}", session)
        listed.append(ListedHolding(int(item), name, int(market_value), int(liquidity[:-1]),
                                    int(debt)))
    later = [row for row in LISTING_ROWS[len(listed):] if text_at(lines, row, 1, 80).strip()]
    check(not later, f"rows {later} hold text after a gap in the listing", session)
    return listed


class BuyingPlayer:
    """Buys every offer the cash covers with RESERVE to spare, sells the holding that brings
    most cash while cash is negative, declines wagers, and reads every page of every review.
    Each review is checked against the status header above it: the category totals and the
    debt are the sums of the listed holdings, and the net worth adds up."""

    RESERVE = 5000

    def __init__(self, session, player):
        self.s, self.player = session, player
        self.owned = 0  # bought less sold
        self.bought = set()  # offer positions bought in the year of menu_year
        self.menu_year = None
        self.header = None  # of the review being read
        self.listed = []
        self.page = 0
        self.listed_in_year = {}  # holdings listed by the last review of each year
        self.sales = 0
        self.hidden_totals = 0  # negative category totals the header showed as 0

    def choose_purchase(self, lines):
        year = self.player.menu_year(lines)
        if year != self.menu_year:
            self.menu_year, self.bought = year, set()
        cash = read_balances(lines, 2)["cash"]
        for offer in read_offers(lines):
            if offer.position not in self.bought and offer.cash_required + self.RESERVE <= cash:
                self.bought.add(offer.position)
                self.owned += 1
                return str(offer.position)
        return None

    def read_page(self, state, lines):
        """A page of the review; the listing is checked once its last page has been read."""
        m = re.fullmatch(r"PAGE (\d+) ", text_at(lines, 1, 4, 8).rstrip() + " ")
        page = int(m.group(1)) if m else 1
        header = read_balances(lines, 4)
        if page == 1:
            self.header, self.listed = header, []
        else:
            check(page == self.page + 1, f"page {page} follows page {self.page}", self.s)
            check(header == self.header, f"page {page} shows the balances {header}, page 1 "
                  f"showed {self.header}", self.s)
        self.page = page
        on_page = read_listing_page(lines, len(self.listed) + 1, self.s)
        check(len(on_page) == PAGE_SIZE if state == "page" else 1 <= len(on_page) <= PAGE_SIZE,
              f"page {page} lists {len(on_page)} holdings and then asks "
              f"{text_at(lines, 22, 28, 30)!r}", self.s)
        self.listed += on_page
        if state == "sell":
            year = int(text_at(lines, 1, 42, 3))
            self.listed_in_year[year] = len(self.listed)
            self.audit(year)

    def audit(self, year):
        header, listed = self.header, self.listed
        what = f"year {year}, header {header}, listing:\n" + "\n".join(map(repr, listed))
        check(len(listed) == self.owned and len(listed) <= MOST_HOLDINGS,
              f"{len(listed)} holdings listed, {self.owned} owned; {what}", self.s)
        worth = header["cash"] - header["debt"]
        worth_slack = HEADER_SLACK
        for field in CATEGORY_FIELDS:
            mine = [h for h in listed if h.category == field]
            total = sum(h.market_value for h in mine)
            slack = HOLDING_SLACK * len(mine) + 1
            shown = header[field]
            if shown > 0:
                check(abs(shown - total) <= slack, f"{field}: the header shows {shown}, the "
                      f"listed market values add up to {total}; {what}", self.s)
                worth += shown
            else:
                # The header shows a negative total as 0; the net worth still counts it.
                check(shown == 0 and total <= slack, f"{field}: the header shows {shown}, the "
                      f"listed market values add up to {total}; {what}", self.s)
                worth += min(total, 0)
                worth_slack += slack
                self.hidden_totals += total < 0
        debt = sum(h.debt for h in listed)
        check(abs(header["debt"] - debt) <= len(listed),
              f"the header shows a debt of {header['debt']}, the listed debts add up to {debt}; "
              f"{what}", self.s)
        check(abs(header["netWorth"] - worth) <= worth_slack,
              f"the net worth {header['netWorth']} is not cash + holdings - debt ({worth}); "
              f"{what}", self.s)

    def review_without_holdings(self, lines):
        year = int(text_at(lines, 1, 42, 3))
        header = read_balances(lines, 4)
        check(self.owned == 0, f"year {year}: no listing, but {self.owned} holdings are owned",
              self.s)
        self.listed_in_year[year] = 0
        # With nothing listed a category shown as 0 may hide a negative remainder.
        worth = header["cash"] + sum(header[f] for f in CATEGORY_FIELDS) - header["debt"]
        hidden = any(header[f] == 0 for f in CATEGORY_FIELDS)
        check(header["netWorth"] - worth <= HEADER_SLACK and
              (hidden or worth - header["netWorth"] <= HEADER_SLACK),
              f"year {year}: the net worth does not add up: {header}", self.s)

    def choose_sale(self):
        """While cash is negative: the holding whose sale brings most cash."""
        if self.header["cash"] >= 0:
            return None
        self.sales += 1
        self.owned -= 1
        return max(self.listed, key=ListedHolding.proceeds).item

    def play(self, timeout):
        """From the first year menu to the initials of the final summary."""
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            check(remaining > 0, f"the game did not reach the final summary in time; steps: "
                  f"{self.player.log[-12:]}", self.s)
            state, lines = self.player.wait_state(
                {"menu", "wager", "initials", "bankruptcy", "milestone", "five_year",
                 "economy_pause", "sale_summary", "review_pause", "sell", "page"},
                timeout=remaining)
            self.player.log.append(state)
            if state == "initials":
                return lines
            check(state != "bankruptcy", f"the game went bankrupt after {self.sales} sales; "
                  f"the seed no longer gives a game of twenty years", self.s)
            if state == "menu":
                key = self.choose_purchase(lines)
                self.player.answer("menu", key or "4")
            elif state == "wager":
                self.player.answer("wager", "n")
            elif state == "page":
                self.read_page(state, lines)
                self.player.answer("page", "y")
            elif state == "sell":
                self.read_page(state, lines)
                item = self.choose_sale()
                self.player.answer("sell", "y" if item else "n")
                if item:
                    self.player.wait_state({"item"})
                    self.player.answer("item", str(item))
            elif state == "review_pause":
                self.review_without_holdings(lines)
                self.player.press()
            else:
                self.player.press()


# Seed 10: the buyer lists 27 holdings in year 20 (four pages of review) and is forced to sell
# twice on the way; falls of more than their value leave the oil and gas total at -16,755 in
# year 10 and the stocks total at -7,213 in year 16, which the header shows as 0.
BUYING_SEED = 10


def case_portfolio_adds_up():
    with Session("buying") as s:
        s.start(game_command(s, BUYING_SEED))
        player = Player(s)
        player.start()
        buyer = BuyingPlayer(s, player)
        buyer.play(GAME_TIMEOUT)
        check(sorted(buyer.listed_in_year) == list(range(2, 21)), "reviews were read in the "
              f"years {sorted(buyer.listed_in_year)}", s)
        check(buyer.listed_in_year[20] > PAGE_SIZE and buyer.sales > 0 and
              buyer.hidden_totals > 0, f"seed {BUYING_SEED} lists "
              f"{buyer.listed_in_year[20]} holdings in year 20 after {buyer.sales} forced sales, "
              f"with {buyer.hidden_totals} negative totals shown as 0; it no longer gives the "
              "intended game", s)


CASES = cases_of(globals())


if __name__ == "__main__":
    sys.exit(run_driver(sys.argv, CASES))
