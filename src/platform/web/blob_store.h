#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/byte_store.h"

namespace cap::web {

// A file kept in the browser's storage under a name: read whole and replaced whole, under a
// lock that the page's other tabs take too. When the browser will not store it (full or
// forbidden), the page keeps it for as long as it is open. The page can hand the file to the
// player and take one from them in its place (see offerOnPage).
class BlobStore final : public ByteStore {
  public:
    explicit BlobStore(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    StoredBytes load() override;
    void createIfMissing() override;
    UpdateResult update(const Change& change) override;

    // Shows the page's buttons for the file: one downloads it under its name, one loads a file
    // the player chooses in its place. `results` tells how many results a file holds, or -1
    // for bytes that cannot take the file's place; the player is asked before a file with
    // fewer results than the stored one replaces it.
    using Results = std::function<int(std::span<const std::uint8_t>)>;
    void offerOnPage(Results results);

    // Called when the player loads a file in place of this one while the program waits, so
    // that a screen showing it can be drawn again; nothing to stop.
    void onLoaded(std::function<void()> changed);

  private:
    bool replace(std::span<const std::uint8_t> bytes);

    std::string name_;
};

}  // namespace cap::web
