// SPDX-License-Identifier: MIT
// What scripts/gallery.sh needs besides the game to make docs/gallery.png:
//
//     convoy_gallery progress DATA_DIR JSON
//         saves JSON as the game's progress into a data folder, so that a run starts at its level;
//     convoy_gallery garage DATA_DIR JSON
//         saves JSON as the garage's record ({"owned":[0,3],"chosen":3}), so that a run drives that car;
//     convoy_gallery montage OUT.png COLUMNS CELL_WIDTH IN.png...
//         lays the screenshots out in a grid of thumbnails, row by row, into one PNG;
//     convoy_gallery hint LEVEL.json
//         prints the level's hint route, the route a run draws to win it.

#include "engine/core/Json.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/PngFile.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kGap = 12;
// The heads-up display's panel colour, so the grid reads as part of the game.
constexpr std::uint8_t kBackground[4] = {0x1F, 0x2A, 0x38, 0xFF};

// Each thumbnail pixel is the mean of the source pixels it covers, so thin lines and text stay
// soft instead of breaking up as with nearest sampling.
engine::PngFile Shrink(const engine::PngFile& source, int width, int height) {
    engine::PngFile out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        const int y0 = y * source.height / height;
        const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = source.At(sx, sy);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                }
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* q = out.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                q[c] = static_cast<std::uint8_t>(sum[c] / count);
            }
        }
    }
    return out;
}

constexpr const char* kUsage =
    "usage: convoy_gallery progress DATA_DIR JSON\n"
    "       convoy_gallery garage DATA_DIR JSON\n"
    "       convoy_gallery montage OUT.png COLUMNS CELL_WIDTH IN.png...\n"
    "       convoy_gallery hint LEVEL.json\n";

// The file and the key the game keeps its progress under.
int SaveProgress(const std::filesystem::path& dataDir, const std::string& json) {
    std::filesystem::create_directories(dataDir);
    engine::PreferenceStore::Open(dataDir / "prefs.sqlite3")->SetString("saved", json);
    return 0;
}

int SaveGarage(const std::filesystem::path& dataDir, const std::string& json) {
    std::filesystem::create_directories(dataDir);
    engine::PreferenceStore::Open(dataDir / "prefs.sqlite3")->SetString("garage", json);
    return 0;
}

int PrintHint(const std::filesystem::path& levelFile) {
    const auto level = engine::Json::Parse(engine::Json::ReadFile(levelFile));
    const auto hint = level.find("hintRoute");
    if (hint == level.end() || !hint->is_array() || hint->empty()) {
        std::fprintf(stderr, "convoy_gallery: %s has no hint route\n", levelFile.c_str());
        return 1;
    }
    std::puts(hint->dump().c_str());
    return 0;
}

int Montage(int argc, char** argv) {
    const int columns = std::stoi(argv[2]);
    const int cellWidth = std::stoi(argv[3]);
    if (columns < 1 || cellWidth < 1) {
        std::fprintf(stderr, "convoy_gallery: COLUMNS and CELL_WIDTH must be at least 1\n");
        return 2;
    }
    std::vector<engine::PngFile> pictures;
    int cellHeight = 1;
    for (int i = 4; i < argc; ++i) {
        pictures.push_back(engine::PngFile::Read(argv[i]));
        const engine::PngFile& p = pictures.back();
        cellHeight = std::max(cellHeight, cellWidth * p.height / std::max(1, p.width));
    }
    const int count = static_cast<int>(pictures.size());
    const int rows = (count + columns - 1) / columns;
    engine::PngFile sheet;
    sheet.width = kGap + columns * (cellWidth + kGap);
    sheet.height = kGap + rows * (cellHeight + kGap);
    sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * sheet.height * 4);
    for (std::size_t i = 0; i < sheet.rgba.size(); ++i) {
        sheet.rgba[i] = kBackground[i % 4];
    }
    for (int i = 0; i < count; ++i) {
        const engine::PngFile& p = pictures[static_cast<std::size_t>(i)];
        // Fitted into the cell whole, centred in it.
        const int height = std::min(cellHeight, cellWidth * p.height / std::max(1, p.width));
        const int width = std::min(cellWidth, height * p.width / std::max(1, p.height));
        const engine::PngFile thumb = Shrink(p, std::max(1, width), std::max(1, height));
        const int left = kGap + (i % columns) * (cellWidth + kGap) + (cellWidth - thumb.width) / 2;
        const int top = kGap + (i / columns) * (cellHeight + kGap) + (cellHeight - thumb.height) / 2;
        for (int y = 0; y < thumb.height; ++y) {
            std::copy_n(thumb.At(0, y), static_cast<std::size_t>(thumb.width) * 4,
                        sheet.rgba.data() + (static_cast<std::size_t>(top + y) * sheet.width + left) * 4);
        }
    }
    sheet.Write(argv[1]);
    return 0;
}

int Run(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "progress" && argc == 4) {
        return SaveProgress(argv[2], argv[3]);
    }
    if (command == "garage" && argc == 4) {
        return SaveGarage(argv[2], argv[3]);
    }
    if (command == "hint" && argc == 3) {
        return PrintHint(argv[2]);
    }
    if (command == "montage" && argc >= 6) {
        return Montage(argc - 1, argv + 1);
    }
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "convoy_gallery: %s\n", error.what());
        return 1;
    }
}
