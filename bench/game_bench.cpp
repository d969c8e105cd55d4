// A complete twenty-year game in memory with as many holdings as the game allows: the automatic
// player buys every offer the cash covers, and the draws lean so far towards low values that the
// offers are nearly always the cheapest the catalogue makes, so that it can buy all three every
// year. The game is seeded; the first seed whose game fills the portfolio is found once, before
// the timing, so that a change to the order of the game's draws cannot quietly shrink the game.
// Every key goes through the real menu, entry, ledger, year-end and report code against the
// in-memory screen.
//
// With --rows it prints bench/run's rows instead of Google Benchmark's report: each benchmark's
// label, its median processor time over the repetitions (--benchmark_repetitions=N), the unit
// and an empty note, tab-separated.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/cycle.h"
#include "app/resume.h"
#include "kernel/game.h"
#include "platform/system_services.h"
#include "subsystems/reports/score_file.h"
#include "support/auto_player.h"
#include "support/screens.h"

namespace {

using namespace cap;
using namespace cap::autoplay;

// Every draw is a uniform draw to this power: mostly near 0, now and then anywhere.
constexpr double drawPower = 24;
constexpr int fullPortfolio = 60;
constexpr std::uint64_t seedsToTry = 100;

struct GameResult {
    int holdings = 0;
    bool summary = false;  // the final summary of a twenty-year game, not a bankruptcy
    std::size_t keys = 0;
    bool finished = false;
};

GameResult playOneGame(std::uint64_t seed, const std::filesystem::path& scores) {
    Screen screen;
    AutoPlayer player(buyEverything, 100000);
    SilentSpeaker speaker;
    StillClock clock;
    GameRandom source(clock, seed);
    SkewedRandom random(source, drawPower);
    Game game(screen, player, speaker, clock, random);
    ScoreFile scoreFile(scores);
    player.attach(game);
    GameResult result;
    // One game: stop at its high-score table.
    player.stopWhen([&](const Game& g) {
        result.summary = result.summary || showsFinalSummary(g.screen);
        result.finished = screens::showing(g.screen, "table");
        return result.finished;
    });
    try {
        playForever(game, scoreFile);
    } catch (const SessionEnded&) {
    }
    result.holdings = player.mostHoldings();
    result.keys = player.keysRead();
    return result;
}

bool fillsThePortfolio(const GameResult& result) {
    return result.finished && result.summary && result.holdings == fullPortfolio;
}

void TwentyYearGameWithFullPortfolio(benchmark::State& state) {
    const std::filesystem::path scores =
        std::filesystem::temp_directory_path() /
        ("capitalium-game-bench-" + std::to_string(::getpid()) + ".scores");
    std::uint64_t seed = 1;
    while (seed <= seedsToTry) {
        std::filesystem::remove(scores);
        if (fillsThePortfolio(playOneGame(seed, scores))) break;
        ++seed;
    }
    if (seed > seedsToTry) {
        state.SkipWithError("no seed gives a game that fills the portfolio");
        return;
    }

    GameResult last;
    for (auto _ : state) {
        // Every game starts from no score file, so every game enters the table the same way.
        std::filesystem::remove(scores);
        last = playOneGame(seed, scores);
        benchmark::DoNotOptimize(last);
    }
    std::filesystem::remove(scores);
    if (!fillsThePortfolio(last)) {
        state.SkipWithError("the timed game differed from the game of its seed");
        return;
    }
    state.counters["seed"] = static_cast<double>(seed);
    state.counters["holdings"] = last.holdings;
    state.counters["keys"] = static_cast<double>(last.keys);
    state.counters["years/s"] = benchmark::Counter(20.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(TwentyYearGameWithFullPortfolio)->Unit(benchmark::kMillisecond);

// A journal kept in memory.
class HeldJournal : public JournalSink {
  public:
    std::string bytes;
    std::string kept() override { return bytes; }
    bool start(std::string_view text) override {
        bytes = std::string(text);
        return true;
    }
    bool append(std::string_view text) override {
        bytes += text;
        return true;
    }
    bool cut(std::size_t length) override {
        bytes.resize(length);
        return true;
    }
    bool remove() override {
        bytes.clear();
        return true;
    }
};

// One key for the title screen, then the end of input: the resumed game has been shown.
class TitleKey : public Keyboard {
  public:
    Key readKey() override {
        if (pressed_) throw SessionEnded("resumed");
        pressed_ = true;
        return Key::character(' ');
    }

  private:
    bool pressed_ = false;
};

// The journal of an unseeded twenty-year game (every reseed reads the clock) that buys every
// offer it can, cut at its final summary; empty when no game of a few tries gets there.
std::string twentyYearJournal(const std::filesystem::path& scores, std::size_t& keys) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::filesystem::remove(scores);
        Screen screen;
        AutoPlayer player(buyEverything, 100000);
        SilentSpeaker speaker;
        StillClock clock;
        ScoreFile scoreFile(scores);
        HeldJournal journal;
        ResumableGames::Setup setup;
        setup.version = "bench";
        setup.table = scores.string();
        setup.sink = &journal;
        ResumableGames games(screen, player, speaker, clock, scoreFile, setup);
        player.attach(games.game());
        bool summary = false;
        player.stopWhen([&](const Game& g) {
            summary = showsFinalSummary(g.screen);
            return summary || screens::showing(g.screen, "table");
        });
        try {
            games.playForever();
        } catch (const SessionEnded&) {
        }
        if (summary) {
            keys = player.keysRead();
            return journal.bytes;
        }
    }
    return {};
}

// From the journal of a whole game to its last screen: the replay in memory, silent and
// without waiting, then the title screen's key.
void ResumeTwentyYearJournal(benchmark::State& state) {
    const std::filesystem::path scores =
        std::filesystem::temp_directory_path() /
        ("capitalium-resume-bench-" + std::to_string(::getpid()) + ".scores");
    std::size_t keys = 0;
    const std::string kept = twentyYearJournal(scores, keys);
    if (kept.empty()) {
        state.SkipWithError("no game reached its final summary");
        return;
    }
    bool resumed = false;
    for (auto _ : state) {
        Screen screen;
        TitleKey key;
        SilentSpeaker speaker;
        StillClock clock;
        ScoreFile scoreFile(scores);
        HeldJournal journal;
        journal.bytes = kept;
        ResumableGames::Setup setup;
        setup.version = "bench";
        setup.table = scores.string();
        setup.sink = &journal;
        ResumableGames games(screen, key, speaker, clock, scoreFile, setup);
        try {
            games.playOne(true);
        } catch (const SessionEnded&) {
        }
        resumed = showsFinalSummary(screen);
        benchmark::DoNotOptimize(resumed);
    }
    std::filesystem::remove(scores);
    if (!resumed) {
        state.SkipWithError("the replay did not end at the final summary");
        return;
    }
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["journal bytes"] = static_cast<double>(kept.size());
}
BENCHMARK(ResumeTwentyYearJournal)->Unit(benchmark::kMillisecond);

// What a benchmark's row says, with its counters: the medians when it is repeated (the
// unseeded resumed game differs from one repetition to the next).
std::string rowLabel(const benchmark::BenchmarkReporter::Run& run) {
    const auto counter = [&run](const char* name) {
        const auto found = run.counters.find(name);
        return std::to_string(
            found == run.counters.end() ? 0LL : static_cast<long long>(found->second.value));
    };
    const std::string& name = run.run_name.function_name;
    if (name == "TwentyYearGameWithFullPortfolio")
        return "twenty-year game in memory, " + counter("holdings") + " holdings, " +
               counter("keys") + " keys";
    if (name == "ResumeTwentyYearJournal")
        return "resuming a twenty-year game from its journal, " + counter("keys") + " keys, " +
               counter("journal bytes") + " bytes";
    return name;
}

// bench/run's rows: the median of the repetitions, or the one run when there are none; a
// benchmark that could not be timed says why in place of its figure.
class RowReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                if (failed_.insert(name).second)
                    std::printf("%s\tfailed: %s\t\t\n", name.c_str(), run.error_message.c_str());
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !only) continue;
            const std::string how =
                median ? "median of " + std::to_string(run.repetitions) + ", processor"
                       : "processor";
            std::printf("%s (%s)\t%.2f\t%s\t\n", rowLabel(run).c_str(), how.c_str(),
                        run.GetAdjustedCPUTime(), benchmark::GetTimeUnitString(run.time_unit));
        }
        std::fflush(stdout);
    }

  private:
    std::set<std::string> failed_;
};

}  // namespace

int main(int argc, char** argv) {
    bool rows = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string_view(argv[i]) == "--rows")
            rows = true;
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    if (rows) {
        RowReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
