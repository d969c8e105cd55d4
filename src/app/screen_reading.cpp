#include "app/screen_reading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <vector>

#include "kernel/category.h"
#include "platform/cp437.h"

namespace cap {
namespace {

using Rows = std::array<std::string, Screen::rows + 1>;  // from 1

// A question the game asks and the keys it takes. The prompts are the screens' own texts.
struct Prompt {
    std::string_view text;
    std::string_view keys;
};
constexpr std::array prompts{
    Prompt{"ENTER SELECTION ?",
           "Type 1, 2 or 3 to buy that offer, 4 to advance, 5 to review your investments, then "
           "Enter."},
    Prompt{"SELL AN INVESTMENT (Y/N) ?", "Type Y or N, then Enter."},
    Prompt{"GO TO NEXT PAGE (Y/N)", "Type Y or N, then Enter."},
    Prompt{"PLACE WAGER (Y/N) ?", "Type Y or N, then Enter."},
    Prompt{"ENTER ITEM NUMBER", "Type the item's number, or 99 to go back, then Enter."},
    Prompt{"ENTER 1 OR 2", "Type 1 for monochrome or 2 for colour."},
    Prompt{"ENTER YOUR INITIALS:", "Type three keys; each one counts."},
    Prompt{"PRESS ANY KEY FOR A NEW FINANCIAL CHALLENGE", ""},
    Prompt{"PRESS ANY KEY TO CONTINUE", ""},
    Prompt{"(press any key to continue)", ""},
};

// The row's characters as text, with the code page's lines, blocks and control glyphs as blanks
// (they only draw) and the other characters as UTF-8.
std::string rowOf(const Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= Screen::columns; ++column) {
        const std::uint8_t code = screen.cell(row, column).ch;
        if (code < 32 || code == 127 || (code >= 0xB0 && code <= 0xDF)) {
            text += ' ';
        } else {
            const char byte = static_cast<char>(code);
            text += code < 128 ? std::string(1, byte) : cp437ToUtf8(std::string_view(&byte, 1));
        }
    }
    return text;
}

bool hasAlnum(std::string_view token) {
    return std::any_of(token.begin(), token.end(),
                       [](unsigned char c) { return std::isalnum(c) || c >= 128; });
}

bool allLetters(std::string_view token) {
    return std::all_of(token.begin(), token.end(),
                       [](unsigned char c) { return std::isalpha(c) || c == '!'; });
}

// Leaders of three dots or more become ", "; runs of * and of two or more $, -, +, _ or =
// (logos, frames, rules) become a blank.
std::string withoutDrawing(std::string_view row) {
    std::string text;
    std::size_t i = 0;
    const auto runEnd = [&row](std::size_t from, std::string_view of) {
        while (from < row.size() && of.find(row[from]) != std::string_view::npos)
            ++from;
        return from;
    };
    while (i < row.size()) {
        const char c = row[i];
        std::size_t end = i + 1;
        if (c == '.') {
            end = runEnd(i, ".");
            if (end - i >= 3) {
                while (text.ends_with(' '))
                    text.pop_back();
                text += ", ";
                i = runEnd(end, " ");
                continue;
            }
        } else if (c == '*') {
            end = runEnd(i, "*");
            text += ' ';
            i = end;
            continue;
        } else if (c == '$') {
            end = runEnd(i, "$");
        } else if (std::string_view("-+_=").find(c) != std::string_view::npos) {
            end = runEnd(i, "-+_=");
        }
        if (end - i >= 2 && c != '.') {
            text += ' ';
        } else {
            text.append(row.substr(i, end - i));
        }
        i = end;
    }
    return text;
}

// A word spelt out letter by letter: G-A-M-E.
bool spelt(std::string_view token) {
    if (token.size() < 3 || token.size() % 2 == 0) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const bool letter = std::isupper(static_cast<unsigned char>(token[i])) != 0;
        if (i % 2 == 0 ? !letter : token[i] != '-') return false;
    }
    return true;
}

// The words of a text, split at blanks.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        auto end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        words.emplace_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A row's text without its decoration: runs of $, *, - and _ that draw logos, frames and rules
// go; leaders of dots become a comma; a word spelt out letter by letter (G-A-M-E) is joined; a
// long word repeated along the row (a banner) is said once; "$ 4300" is "$4300" and "50 %" is
// "50%".
std::string tidy(std::string_view row) {
    const std::string text = withoutDrawing(row);

    static const std::set<std::string_view> kept{"$", "?", "!", "!!", "%", ":", "=", "(", ")", "&"};
    std::vector<std::string> tokens;
    std::set<std::string> banner;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        auto end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string token = text.substr(start, end - start);
        at = end;
        if (spelt(token)) {
            std::erase(token, '-');
        }
        if (!hasAlnum(token) && !kept.contains(token) && token != ",") continue;
        if (token == "," && (tokens.empty() || tokens.back().ends_with(','))) continue;
        if (token.size() >= 6 && allLetters(token) && !banner.insert(token).second) continue;
        tokens.push_back(std::move(token));
    }
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        const bool joins = !out.empty() && (token == "," || token == "%" || token == "?" ||
                                            token == "!" || token == "!!" || out.back() == '$');
        if (!out.empty() && !joins) out += ' ';
        out += token;
    }
    if (out.starts_with(", ")) out.erase(0, 2);
    while (out.ends_with(','))
        out.pop_back();
    return out;
}

// A sentence ends with its own mark, or a full stop.
std::string sentence(std::string text) {
    if (!text.empty() && std::string_view(".!?:;").find(text.back()) == std::string_view::npos)
        text += '.';
    return text;
}

struct Item {
    int row;  // the last row it takes
    std::string text;
    bool joinable = false;
    int top = row;  // the first
};

int firstColumn(const std::string& raw) {
    const auto at = raw.find_first_not_of(' ');
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// The balances of the status header: the row of labels, then the row of their figures.
bool readHeader(const Rows& raw, int row, std::vector<Item>& items, std::array<bool, 26>& used) {
    const std::string& labels = raw[static_cast<std::size_t>(row)];
    if (row >= Screen::rows || labels.find("CASH") == std::string::npos ||
        labels.find("REAL ESTATE") == std::string::npos ||
        labels.find("NET WORTH") == std::string::npos)
        return false;
    const std::vector<std::string> figures = wordsOf(raw[static_cast<std::size_t>(row + 1)]);
    std::vector<std::string_view> names{"CASH"};
    for (const CategoryFacts& c : allCategories())
        names.push_back(c.name);
    names.insert(names.end(), {"DEBT", "NET WORTH"});
    if (figures.size() != names.size()) return false;
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::string(names[i]) + ' ' + figures[i];
    items.push_back({row, sentence(text)});
    used[static_cast<std::size_t>(row)] = used[static_cast<std::size_t>(row + 1)] = true;
    return true;
}

// The economy's line at the foot of the screen, its abbreviations said in full.
bool readEconomy(const std::string& raw, std::vector<Item>& items) {
    static constexpr std::array<std::string_view, 4> labels{
        "ECON CLMT:", "CERT:", "PRIME:", "MNY MKT:"};
    std::array<std::size_t, 5> at{};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        at[i] = raw.find(labels[i], i == 0 ? 0 : at[i - 1]);
        if (at[i] == std::string::npos) return false;
    }
    at[4] = raw.size();
    std::array<std::string, 4> values;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::size_t from = at[i] + labels[i].size();
        values[i] = trimmed(std::string_view(raw).substr(from, at[i + 1] - from));
        if (i > 0) {
            // A rate and its "%".
            if (!values[i].ends_with('%')) return false;
            values[i] = trimmed(std::string_view(values[i]).substr(0, values[i].size() - 1));
        }
    }
    items.push_back({Screen::rows, "ECONOMIC CLIMATE " + values[0] + ", CERTAINTY " + values[1] +
                                       "%, PRIME RATE " + values[2] + "%, MONEY MARKET " +
                                       values[3] + "%."});
    return true;
}

// A column of the review's listing: from its first column up to the next one's.
std::string field(const std::string& raw, int from, int to) {
    return tidy(std::string_view(raw).substr(static_cast<std::size_t>(from - 1),
                                             static_cast<std::size_t>(to - from)));
}

// "54(56)" as the risk line of the year menu says it.
std::string riskWords(const std::string& chance) {
    const auto open = chance.find('(');
    const auto close = chance.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return chance;
    const std::string up = trimmed(std::string_view(chance).substr(0, open));
    const std::string by = trimmed(std::string_view(chance).substr(open + 1, close - open - 1));
    if (!allDigits(up) || !allDigits(by)) return chance;
    return up + "% by " + by + "%";
}

// The review's listing: each holding with its columns named.
bool readListing(const Rows& raw, int row, int stop, std::vector<Item>& items,
                 std::array<bool, 26>& used) {
    const std::string& labels = raw[static_cast<std::size_t>(row)];
    if (labels.find("ITEM") == std::string::npos || labels.find("MKT VAL") == std::string::npos)
        return false;
    used[static_cast<std::size_t>(row)] = true;
    for (int r = row + 1; r < stop; ++r) {
        const std::string& line = raw[static_cast<std::size_t>(r)];
        const std::string item = field(line, 1, 11);
        if (item.empty() || !std::isdigit(static_cast<unsigned char>(item[0]))) continue;
        used[static_cast<std::size_t>(r)] = true;
        items.push_back({r, "ITEM " + item + ": " + field(line, 11, 22) + ", NCF " +
                                field(line, 22, 29) + ", MARKET VALUE " + field(line, 29, 38) +
                                ", LIQUIDITY " + field(line, 38, 44) + ", DEBT " +
                                field(line, 44, 53) + ", PRICE PAID " + field(line, 53, 62) +
                                ", RISK: UP " + riskWords(field(line, 62, 71)) + ", DOWN " +
                                riskWords(field(line, 71, 81)) + "."});
    }
    return true;
}

// The menu's risk figures come before their labels ("RISK: 54 UP 56 AP 11 DWN 90 DEP"): said
// as the review says them.
std::string menuRisk(const std::string& text) {
    const auto at = text.find("RISK: ");
    if (at == std::string::npos) return text;
    const std::vector<std::string> words = wordsOf(std::string_view(text).substr(at + 6));
    static constexpr std::array<std::string_view, 4> labels{"UP", "AP", "DWN", "DEP"};
    if (words.size() != 8) return text;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!allDigits(words[2 * i]) || words[2 * i + 1] != labels[i]) return text;
    }
    return text.substr(0, at) + "RISK: UP " + words[0] + "% by " + words[2] + "%, DOWN " +
           words[4] + "% by " + words[6] + "%";
}

// The year menu marks a bought offer only by the colour of its number: the number of an offer
// drawn unlike that of choice 4 has been bought.
void markBoughtOffers(const Screen& screen, const Rows& raw, std::vector<Item>& items) {
    if (raw[17].find("4. ADVANCE") == std::string::npos) return;
    const Screen::Cell& plain = screen.cell(17, 10);
    std::vector<Item> bought;
    for (const Item& item : items) {
        if (item.top < 5 || item.top > 13 || (item.top - 1) % 4 != 0) continue;
        const Screen::Cell& label = screen.cell(item.top, 10);
        if (label.foreground != plain.foreground || label.background != plain.background)
            bought.push_back(
                {item.row, "Offer " + std::to_string((item.top - 1) / 4) + " is yours."});
    }
    items.insert(items.end(), bought.begin(), bought.end());
}

}  // namespace

ScreenSentences readScreen(const Screen& screen, std::string_view chart) {
    ScreenSentences said;
    Rows raw;
    for (int row = 1; row <= Screen::rows; ++row)
        raw[static_cast<std::size_t>(row)] = rowOf(screen, row);
    std::array<bool, 26> used{};
    std::vector<Item> items;

    // The question: on the cursor's row, else the lowest row that asks one.
    int questionRow = 0;
    std::vector<int> candidates;
    if (screen.cursorShown()) candidates.push_back(screen.cursorRow());
    for (int row = Screen::rows; row >= 1; --row)
        candidates.push_back(row);
    for (const int row : candidates) {
        const std::string& line = raw[static_cast<std::size_t>(row)];
        for (const Prompt& prompt : prompts) {
            const auto at = line.find(prompt.text);
            if (at == std::string::npos) continue;
            said.question = tidy(std::string_view(line).substr(0, at + prompt.text.size()));
            said.answer = tidy(std::string_view(line).substr(at + prompt.text.size()));
            said.keys = prompt.keys;
            questionRow = row;
            break;
        }
        if (questionRow != 0) break;
    }
    if (questionRow != 0) used[static_cast<std::size_t>(questionRow)] = true;

    // Charts: their titles and the chart's words; the bars and axes only draw.
    const bool fiveYearReport = raw[1].find("FIVE YEAR REPORT OF NET WORTH") != std::string::npos;
    const bool finalSummary = raw[1].find("FINAL SUMMARY OF NET WORTH") != std::string::npos;
    if (fiveYearReport || finalSummary) {
        const std::string title = fiveYearReport ? tidy(raw[1]) + ' ' + tidy(raw[2])
                                                 : "FINAL SUMMARY OF NET WORTH: " + tidy(raw[3]);
        items.push_back({1, sentence(title)});
        if (!chart.empty()) items.push_back({2, std::string(chart)});
        for (int row = 1; row < Screen::rows; ++row)
            used[static_cast<std::size_t>(row)] = true;
    }

    for (int row = 1; row <= Screen::rows; ++row) {
        if (used[static_cast<std::size_t>(row)]) continue;
        const std::string& line = raw[static_cast<std::size_t>(row)];
        if (readHeader(raw, row, items, used)) continue;
        if (readListing(raw, row, questionRow == 0 ? Screen::rows : questionRow, items, used))
            continue;
        if (row == Screen::rows && readEconomy(line, items)) continue;
        // A logo drawn in $ says the game's name once.
        int dollarRuns = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == '$' && (i == 0 || line[i - 1] != '$')) ++dollarRuns;
        if (dollarRuns >= 6) {
            if (std::none_of(items.begin(), items.end(),
                             [](const Item& item) { return item.text == "CAPITALIUM."; }))
                items.push_back({row, "CAPITALIUM."});
            continue;
        }
        // The menu's risk figures come before their labels: said as the review says them.
        const std::string text = menuRisk(tidy(line));
        if (text.empty()) continue;
        // A row that goes on from the one above (a paragraph, an offer's three lines) joins it.
        const bool leaders = line.find("...") != std::string::npos;
        if (!items.empty() && items.back().joinable && items.back().row == row - 1 && !leaders &&
            firstColumn(line) >= firstColumn(raw[static_cast<std::size_t>(row - 1)])) {
            items.back().text += ' ' + text;
            items.back().row = row;
            continue;
        }
        const char last = text.back();
        const bool goesOn =
            std::isalnum(static_cast<unsigned char>(last)) || last == ',' || last == ';';
        items.push_back({row, text, goesOn && !leaders, row});
    }
    markBoughtOffers(screen, raw, items);

    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.row < b.row; });
    for (Item& item : items)
        said.items.push_back(sentence(std::move(item.text)));
    return said;
}

std::string wholeText(const ScreenSentences& sentences) {
    std::string text;
    const auto add = [&text](const std::string& part) {
        if (part.empty()) return;
        if (!text.empty()) text += ' ';
        text += part;
    };
    for (const std::string& item : sentences.items)
        add(item);
    std::string question = sentences.question;
    if (!sentences.answer.empty()) question += ' ' + sentences.answer;
    add(sentences.keys.empty() ? question : sentence(question));
    add(sentences.keys);
    return text;
}

ScreenReader::Words ScreenReader::read(const Screen& screen, std::string_view outcome,
                                       std::string_view chart) {
    // A chart's words come once, as it is drawn; its screen may wait for several keys.
    if (!chart.empty()) chart_ = chart;
    const ScreenSentences said = readScreen(screen, chart_);
    Words words;
    words.whole = wholeText(said);

    // A new screen is one with at least half its sentences new or gone.
    const auto missing = [](const std::vector<std::string>& from,
                            const std::vector<std::string>& in) {
        std::vector<std::string> out;
        for (const std::string& item : from) {
            if (std::find(in.begin(), in.end(), item) == in.end()) out.push_back(item);
        }
        return out;
    };
    const std::vector<std::string> fresh = missing(said.items, lastItems_);
    const std::size_t gone = missing(lastItems_, said.items).size();
    const bool first = lastItems_.empty() && lastQuestion_.empty();
    words.newScreen = first || (fresh.size() + gone) * 2 >= said.items.size() + lastItems_.size();
    if (said.items.empty() && lastItems_.empty()) words.newScreen = said.question != lastQuestion_;

    std::string now(outcome.empty() ? "" : sentence(std::string(outcome)));
    const auto add = [&now](const std::string& part) {
        if (part.empty()) return;
        if (!now.empty()) now += ' ';
        now += part;
    };
    if (words.newScreen) {
        add(words.whole);
    } else if (fresh.empty() && said.question == lastQuestion_ && said.answer != lastAnswer_ &&
               outcome.empty()) {
        // Only the answer changed: the key typed is said back, or that it was taken away.
        add(said.answer.empty() ? said.question : said.answer);
    } else {
        ScreenSentences changed = said;
        changed.items = fresh;
        add(wholeText(changed));
    }
    words.now = now;

    lastItems_ = said.items;
    lastQuestion_ = said.question;
    lastAnswer_ = said.answer;
    return words;
}

}  // namespace cap
