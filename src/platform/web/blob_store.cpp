#include "platform/web/blob_store.h"

#include <emscripten/emscripten.h>

#include <vector>

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, capPageBlobSize, (const char* name), { return capPage.blobSize(UTF8ToString(name)); });
EM_JS(int, capPageBlobRead, (const char* name, std::uint8_t* bytes, int size),
      { return capPage.blobRead(UTF8ToString(name), HEAPU8.subarray(bytes, bytes + size)); });
EM_JS(int, capPageBlobWrite, (const char* name, const std::uint8_t* bytes, int size),
      { return capPage.blobWrite(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)) ? 1 : 0; });
EM_JS(void, capPageOfferBlob, (const char* name), { capPage.offerBlob(UTF8ToString(name)); });
// clang-format on

namespace {

// A file the player chose, on its way to the check of the offered store. The page calls in
// here while the program waits, never while it runs.
struct Offer {
    cap::web::BlobStore::Check accepts;
    std::vector<std::uint8_t> chosen;
};
Offer offer;

}  // namespace

extern "C" {

// Room in the program's memory for a chosen file of `size` bytes, for the page to copy it into.
EMSCRIPTEN_KEEPALIVE std::uint8_t* capPageChosenBytes(int size) {
    offer.chosen.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0);
    return offer.chosen.data();
}

// 1 when the offered store takes the chosen file in place of its own.
EMSCRIPTEN_KEEPALIVE int capPageAcceptsChosen() {
    const bool accepted = offer.accepts && offer.accepts(offer.chosen);
    offer.chosen.clear();
    return accepted ? 1 : 0;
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
        result.readable = false;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    // The stored bytes cannot change between the two calls: the page runs nothing in between.
    result.readable = capPageBlobRead(name_.c_str(), result.bytes.data(), size) == size;
    if (!result.readable) result.bytes.clear();
    return result;
}

bool BlobStore::replace(std::span<const std::uint8_t> bytes) {
    return capPageBlobWrite(name_.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 1;
}

void BlobStore::offerOnPage(Check accepts) {
    offer.accepts = std::move(accepts);
    capPageOfferBlob(name_.c_str());
}

}  // namespace cap::web
