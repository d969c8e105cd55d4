/*
 * Declares the byte helpers and builds fixture paths, so every test finds its score tables in one
 * folder.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/scripted_services.h"
#include "support/watching_services.h"

namespace cap::test {

inline std::string fixture(const std::string& name) {
    // For example, fixture("full.in") gives CAPITALIUM_FIXTURES followed by "/scores/full.in".
    return std::string(CAPITALIUM_FIXTURES) + "/scores/" + name;
}

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace cap::test
