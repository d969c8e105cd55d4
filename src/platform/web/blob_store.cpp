#include "platform/web/blob_store.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <vector>

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, capPageBlobSize, (const char* name), { return capPage.blobSize(UTF8ToString(name)); });
EM_JS(int, capPageBlobRead, (const char* name, std::uint8_t* bytes, int size),
      { return capPage.blobRead(UTF8ToString(name), HEAPU8.subarray(bytes, bytes + size)); });
EM_JS(int, capPageBlobWrite, (const char* name, const std::uint8_t* bytes, int size),
      { return capPage.blobWrite(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)) ? 1 : 0; });
EM_ASYNC_JS(int, capPageLockBlob, (const char* name),
            { return await capPage.lockBlob(UTF8ToString(name)); });
EM_JS(void, capPageUnlockBlob, (), { capPage.unlockBlob(); });
EM_JS(void, capPageOfferBlob, (const char* name), { capPage.offerBlob(UTF8ToString(name)); });
// clang-format on

namespace {

// A file the player chose, on its way to the check of the offered store, and what to do once
// one is loaded. The page calls in here while the program waits, never while it runs.
struct Offer {
    cap::web::BlobStore::Results results;
    std::vector<std::uint8_t> chosen;
    std::function<void()> loaded;
};
Offer offer;

}  // namespace

extern "C" {

// Room in the program's memory for a chosen file of `size` bytes, for the page to copy it into.
EMSCRIPTEN_KEEPALIVE std::uint8_t* capPageChosenBytes(int size) {
    offer.chosen.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0);
    return offer.chosen.data();
}

// The results in the chosen bytes, or -1 when they cannot take the offered file's place.
EMSCRIPTEN_KEEPALIVE int capPageResultsInChosen() {
    const int results = offer.results ? offer.results(offer.chosen) : -1;
    offer.chosen.clear();
    return results;
}

// 1 when a screen was drawn again from the file just loaded.
EMSCRIPTEN_KEEPALIVE int capPageStoredChanged() {
    if (!offer.loaded) return 0;
    offer.loaded();
    return 1;
}
}

namespace cap::web {
namespace {

// The size the page reports for a name with nothing stored; other sizes below 0 mean storage
// that cannot be read.
constexpr int nothingStored = -1;

}  // namespace

StoredBytes BlobStore::load() {
    StoredBytes result;
    const int size = capPageBlobSize(name_.c_str());
    if (size == nothingStored) return result;
    result.found = true;
    if (size < 0) {
        result.access = StoreAccess::Unreadable;
        return result;
    }
    if (static_cast<std::size_t>(size) > largestStoredBytes) {
        result.access = StoreAccess::TooLarge;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    // The stored bytes cannot change between the two calls: the page runs nothing in between.
    if (capPageBlobRead(name_.c_str(), result.bytes.data(), size) != size) {
        result.access = StoreAccess::Unreadable;
        result.bytes.clear();
    }
    return result;
}

bool BlobStore::replace(std::span<const std::uint8_t> bytes) {
    return capPageBlobWrite(name_.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 1;
}

void BlobStore::createIfMissing() {
    const StoredBytes stored = load();
    if (stored.access == StoreAccess::Replaceable && !stored.found) (void)replace({});
}

UpdateResult BlobStore::update(const Change& change) {
    // The read, the change and the write run with no wait between them: no other code of this
    // page runs meanwhile, and the lock keeps the other tabs out.
    const int held = capPageLockBlob(name_.c_str());
    if (held == 0) return UpdateResult::Busy;
    const std::optional<std::vector<std::uint8_t>> bytes = change(load());
    UpdateResult result = UpdateResult::Unchanged;
    if (bytes) result = replace(*bytes) ? UpdateResult::Replaced : UpdateResult::Failed;
    if (held == 1) capPageUnlockBlob();
    return result;
}

void BlobStore::offerOnPage(Results results) {
    offer.results = std::move(results);
    capPageOfferBlob(name_.c_str());
}

void BlobStore::onLoaded(std::function<void()> changed) {
    offer.loaded = std::move(changed);
}

}  // namespace cap::web
