// SPDX-License-Identifier: MIT
#include "engine/platform/Paths.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

// Works out the data, state and config folders, either from environment variables or from one
// given directory, and creates them on request. Variables are read through the caller's getEnv,
// with HOME as the fallback, and nothing is created on disk until CreateAll runs. A folder that
// cannot be found or created ends in a PathsError.
constexpr std::string_view kAppFolder = "convoy";

// Only an absolute path is usable: a relative one would depend on where the game was started.
std::filesystem::path AbsoluteOrEmpty(const Paths::GetEnv& getEnv, const char* name) {
    const char* value = getEnv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

// HOME is read only when the variable gives no usable path, so a missing HOME does no harm while
// all three variables are absolute.
std::filesystem::path BaseFolder(const Paths::GetEnv& getEnv, const char* variable,
                                 const std::filesystem::path& fallbackUnderHome) {
    if (auto base = AbsoluteOrEmpty(getEnv, variable); !base.empty()) {
        return base;
    }
    const auto home = AbsoluteOrEmpty(getEnv, "HOME");
    if (home.empty()) {
        throw PathsError(
            fmt::format("Cannot find the game's folders: {} is not set to an absolute path and HOME, "
                        "its fallback, is unset, empty or relative; set HOME or use --data-dir",
                        variable));
    }
    return home / fallbackUnderHome;
}

void CreateFolder(const std::filesystem::path& folder, const std::string_view role) {
    std::error_code error;
    // Makes missing parents too, and a folder that already exists is no error, so CreateAll can be
    // repeated, also when all three paths are the same.
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw PathsError(fmt::format("Cannot create the {} folder '{}': {}", role, folder.string(), error.message()));
    }
}

}  // namespace

Paths Paths::FromEnvironment(const GetEnv& getEnv) {
    // With HOME=/home/a and XDG_DATA_HOME=data, the relative value is passed over and data becomes
    // /home/a/.local/share/convoy.
    return Paths{
        .data = BaseFolder(getEnv, "XDG_DATA_HOME", ".local/share") / kAppFolder,
        .state = BaseFolder(getEnv, "XDG_STATE_HOME", ".local/state") / kAppFolder,
        .config = BaseFolder(getEnv, "XDG_CONFIG_HOME", ".config") / kAppFolder,
    };
}

Paths Paths::InDirectory(const std::filesystem::path& dir) { return Paths{.data = dir, .state = dir, .config = dir}; }

void Paths::CreateAll() const {
    CreateFolder(data, "data");
    CreateFolder(state, "state");
    CreateFolder(config, "config");
}

}  // namespace engine
