// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace Pellworth {

// What the player changes while playing in the window, kept in player-settings.json in the
// settings folder: the sound and its volume, full screen, the window's size, whether losing the
// focus pauses, whether the camera keeps its motion down (no shake, cuts instead of glides) and
// the language.
// A missing file means the defaults; a broken one means the defaults too, with one log line.
struct PlayerSettings {
    static constexpr const char* kFileName = "player-settings.json";
    // The window's size where the screen cannot be measured and none was kept.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr int kSmallestSide = 160;
    static constexpr int kLargestSide = 16384;
    // The settings screen moves the volume by tenths, from silent to full.
    static constexpr int kVolumeSteps = 10;
    static constexpr std::size_t kLongestLanguage = 16;

    bool muted = false;
    bool fullscreen = false;
    // 0 x 0 until the player sizes the window: until then it opens as large as the screen holds.
    int windowWidth = 0;
    int windowHeight = 0;
    bool pauseOnFocusLoss = true;
    bool reducedMotion = false;
    double volume = 1.0;  // 0 is silent, yet the sound stays on
    // The language the player chose on the settings screen ("de", "pt-BR"); empty follows the system.
    std::string language;

    static std::filesystem::path FileIn(const std::filesystem::path& settingsFolder) {
        return settingsFolder / kFileName;
    }
    bool HasWindowSize() const { return windowWidth > 0 && windowHeight > 0; }

    static PlayerSettings Load(const std::filesystem::path& file);
    std::string ToJson() const;

    // The volume one step up or down (`steps` tenths), held from 0 to 1 and on a step.
    static double SteppedVolume(double volume, int steps);
    // The volume as the screen shows it: 0 to 100.
    static int VolumePercent(double volume);

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace Pellworth
