#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/byte_store.h"

namespace cap::web {

// A file kept in the browser's storage under a name: read whole and replaced whole. The page
// can hand the file to the player and take one from them in its place (see offerOnPage).
class BlobStore final : public ByteStore {
  public:
    explicit BlobStore(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    StoredBytes load() override;
    // False when the browser refused the bytes (storage full or forbidden).
    bool replace(std::span<const std::uint8_t> bytes) override;

    // Shows the page's buttons for the file: one downloads it under its name, one loads a file
    // the player chooses in its place when `accepts` takes its bytes.
    using Check = std::function<bool(std::span<const std::uint8_t>)>;
    void offerOnPage(Check accepts);

  private:
    std::string name_;
};

}  // namespace cap::web
