// The browser edition: the game on the page's screen, keys, clock and speaker, with its
// high-score table kept in the browser's storage. The page passes ?seed=N in its address as
// the arguments "--seed N".
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/resume.h"
#include "app/screen_reading.h"
#include "kernel/game.h"
#include "platform/journal.h"
#include "platform/screen.h"
#include "platform/system_services.h"
#include "platform/web/blob_store.h"
#include "platform/web/page.h"
#include "platform/web/page_services.h"
#include "subsystems/reports/score_store.h"

namespace {

struct Seed {
    std::optional<std::uint64_t> value;
    bool refused = false;
};

Seed seedFrom(const std::vector<std::string_view>& arguments) {
    Seed seed;
    if (arguments.size() == 2 && arguments[0] == "--seed") {
        seed.value = cap::parseSeed(arguments[1]);
        seed.refused = !seed.value;
    }
    return seed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Seed seed = seedFrom(arguments);
    if (seed.refused) {
        // As --seed refuses it: a game that is not the one asked for would mislead.
        cap::web::showFailure("The address asks for the seed '" + std::string(arguments[1]) +
                              "': give " + std::string(cap::seedRule) +
                              " after ?seed=, or leave it out.");
        return 1;
    }

    // The program's whole life is in here: the page keeps calling back into these objects.
    cap::Screen screen;
    cap::web::Page page(screen);
    cap::ScreenReader reader;
    page.setReading(
        [&reader](const cap::Screen& shown, std::string_view outcome, std::string_view chart) {
            const cap::ScreenReader::Words words = reader.read(shown, outcome, chart);
            return cap::web::Page::Spoken{words.now, words.whole, words.newScreen};
        });
    cap::web::PageKeyboard keyboard(page);
    cap::web::PageClock clock(page);
    const std::unique_ptr<cap::Speaker> speaker = cap::web::openPageSpeaker(page);

    cap::web::BlobStore storage("SCARE");
    storage.offerOnPage([](std::span<const std::uint8_t> bytes) {
        return cap::ScoreStore::resultsIn(bytes).value_or(-1);
    });
    cap::ScoreStore scores(storage);
    storage.onLoaded([&scores] { scores.storedChanged(); });

    // The unfinished game, beside the table; kept only by the tab that holds it.
    cap::web::BlobStore journalStorage("journal");
    cap::StoreJournal journal(journalStorage);
    const bool holds = cap::web::holdsTheGame();
    cap::ResumableGames::Setup setup;
    setup.seed = seed.value;
    setup.version = CAPITALIUM_VERSION;
    setup.table = "the page's SCARE";
    setup.sink = holds ? &journal : nullptr;
    setup.commentary = &page;
    auto games = std::make_unique<cap::ResumableGames>(screen, keyboard, *speaker, clock, scores,
                                                       std::move(setup));
    if (!holds)
        games->recorder().noticeAtNextWait(
            "ANOTHER TAB PLAYS THE UNFINISHED GAME: THIS ONE IS NOT KEPT");
    // The page's keyboard never closes: the game goes on until the page does.
    games->playForever();
}
