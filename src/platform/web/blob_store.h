#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cap::web {

// What the storage held under a name.
struct BlobRead {
    std::vector<std::uint8_t> bytes;
    bool found = false;    // something is stored under the name
    bool readable = true;  // false when the browser's storage cannot be read at all
};

// A file kept in the browser's storage under a name: read whole and replaced whole, so a reader
// sees either the old bytes or the new ones. The page can hand the file to the player and take
// one from them in its place (see offerOnPage).
class BlobStore {
  public:
    explicit BlobStore(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    BlobRead load() const;
    // False when the browser refused the bytes (storage full or forbidden); what was stored
    // before is then left as it was.
    bool save(std::span<const std::uint8_t> bytes) const;

    // Shows the page's buttons for the file: one downloads it under its name, one loads a file
    // the player chooses in its place.
    void offerOnPage() const;

  private:
    std::string name_;
};

}  // namespace cap::web
