// SPDX-License-Identifier: MIT
#include "engine/platform/TempFolder.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::test {
namespace {

// Gives each test a folder named after it plus 64 random bits, and deletes that folder with its
// contents on destruction. The constructor tries up to ten names and throws if none is free. The
// static file helpers work on any path and throw on failure, so a broken setup stops the test.
std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test info outside a running test.
    std::string name = info != nullptr ? fmt::format("{}.{}", info->test_suite_name(), info->name()) : "no-test";
    // Parameterised tests have slashes in their names.
    for (auto& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

}  // namespace

TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               fmt::format("convoy-{}-{:08x}{:08x}", CurrentTestName(), random(), random());
        // False means the directory already exists, so the next attempt draws new numbers; other
        // errors throw from here.
        if (std::filesystem::create_directory(candidate)) {
            _path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    // The overload with an error code reports failure without throwing, which would end the
    // program in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void TempFolder::WriteFile(const std::filesystem::path& file, const std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open shows here too, as writing to a failed stream does nothing.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string TempFolder::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace engine::test
