// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace engine {

class PathsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folders the game keeps its files in: saved preferences in data, the log and analytics in
// state, settings in config.
struct Paths {
    using GetEnv = std::function<const char*(const char*)>;

    std::filesystem::path data;
    std::filesystem::path state;
    std::filesystem::path config;

    std::filesystem::path PreferencesFile() const { return data / "prefs.sqlite3"; }
    std::filesystem::path LogFile() const { return state / "convoy.log"; }
    std::filesystem::path SettingsFile() const { return config / "settings.json"; }

    // The usual desktop folders under $XDG_DATA_HOME, $XDG_STATE_HOME and $XDG_CONFIG_HOME, each
    // falling back to its place under $HOME when the variable is unset, empty or relative.
    // Throws PathsError when a fallback is needed and HOME is not an absolute path.
    static Paths FromEnvironment(const GetEnv& getEnv = [](const char* name) -> const char* {
        return std::getenv(name);
    });
    // --data-dir: everything in one folder, which keeps test runs and tools self-contained.
    static Paths InDirectory(const std::filesystem::path& dir);

    // Throws PathsError naming the folder and the reason when one cannot be created.
    void CreateAll() const;

    bool operator==(const Paths&) const = default;
};

}  // namespace engine
