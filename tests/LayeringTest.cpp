// SPDX-License-Identifier: MIT
// Folders depend one way, bottom to top: every include of every file under src/ is checked against
// the table of what each folder may include, and a library's headers against the one place that
// wraps it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder with the folders below it that it may include (besides itself).
struct Folder {
    std::string_view name;
    // Written out in full, since the check does not follow the table from folder to folder: a
    // folder missing here is refused even if one listed here may include it.
    std::vector<std::string_view> below;
};

const std::vector<Folder> kEngineFolders = {
    {"core", {}},
    {"time", {"core"}},
    {"rx", {"core"}},
    {"input", {"core"}},
    {"scene", {"core", "time", "rx", "input"}},
    {"physics", {"core", "time", "rx", "input", "scene"}},
    {"ui", {"core", "time", "rx", "input", "scene", "physics"}},
    {"render", {"core", "time", "rx", "input", "scene", "physics", "ui"}},
    {"platform", {"core", "time", "rx", "input", "scene", "physics", "ui", "render"}},
};

// The game's folders sit on the framework, from the bottom up, each with the game folders below it
// that it may include (besides itself, the engine and the framework). The plain types and
// interfaces are the floor; the game's shapes and effects stand on it, named by whatever is above;
// analytics and the camera stand side by side on them; the cars may switch the orbit camera, the
// track knows the cars, the game builds a level of all of them, the screens show the game, the app
// wires it all, and run starts it.
const std::vector<Folder> kGameFolders = {
    {"model", {}},
    {"art", {"model"}},
    {"analytics", {"model", "art"}},
    {"camera", {"model", "art"}},
    {"vehicles", {"model", "art", "camera"}},
    {"track", {"model", "art", "camera", "vehicles"}},
    {"game", {"model", "art", "analytics", "camera", "vehicles", "track"}},
    {"ui", {"model", "art", "analytics", "camera", "vehicles", "track", "game"}},
    {"app", {"model", "art", "analytics", "camera", "vehicles", "track", "game", "ui"}},
    {"run", {"model", "art", "analytics", "camera", "vehicles", "track", "game", "ui", "app"}},
};

// A library's headers appear only where the engine wraps it: a file, or a folder ending in '/'.
struct LibraryHome {
    // Compared with the start of the include path, so "imgui" covers imgui.h and imgui_internal.h
    // alike, and "bt" claims any <...> header whose path begins with those letters.
    std::string_view headerPrefix;
    std::vector<std::string_view> places;
};

// A library without a row is free to be included anywhere, as fmt is in the cases below.
const std::vector<LibraryHome> kLibraryHomes = {
    {"epoxy/", {"engine/render/Gl.cpp"}},         // GL: one bridge
    {"GL/", {"engine/render/Gl.cpp"}},            // GL by its system headers
    {"bt", {"engine/physics/"}},                  // Bullet
    {"SDL", {"engine/platform/"}},                // the window, events and sound
    {"imgui", {"engine/ui/", "engine/render/"}},  // Dear ImGui
};

bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const Folder* FindFolder(const std::vector<Folder>& table, std::string_view name) {
    const auto found =
        std::find_if(table.begin(), table.end(), [name](const Folder& folder) { return folder.name == name; });
    return found == table.end() ? nullptr : &*found;
}

// The folders of a path "a/b/c.hpp" ("a", "b"), without its file name.
std::vector<std::string_view> FoldersOf(std::string_view path) {
    std::vector<std::string_view> folders;
    // Cuts one folder off the front per turn: "engine/core/Log.hpp" gives "engine", then "core",
    // and the remaining "Log.hpp" has no slash and ends the loop. The results are views into the
    // caller's text, which must outlive them.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
        folders.push_back(path.substr(0, slash));
        path.remove_prefix(slash + 1);
    }
    return folders;
}

// An empty view stands for "no folder this deep", so callers can compare names without checking
// the size first. No table holds an empty name, so it matches nothing.
std::string_view FolderAt(const std::vector<std::string_view>& folders, std::size_t depth) {
    return depth < folders.size() ? folders[depth] : std::string_view{};
}

std::string List(const std::vector<std::string_view>& names) {
    std::string joined;
    for (std::string_view name : names) {
        joined += joined.empty() ? "" : ", ";
        joined += name;
    }
    return joined;
}

// Why a project include ("...") of a file under src/ breaks the layers, or nothing when it keeps them.
std::optional<std::string> ProjectIncludeViolation(std::string_view file, std::string_view include) {
    const std::vector<std::string_view> fileFolders = FoldersOf(file);
    const std::vector<std::string_view> includeFolders = FoldersOf(include);
    const std::string_view fileTop = FolderAt(fileFolders, 0);
    const std::string_view includeTop = FolderAt(includeFolders, 0);
    if (fileTop.empty()) {
        return std::nullopt;  // src/main.cpp and its kind stand above every folder
    }
    if (fileTop == "engine") {
        const Folder* own = FindFolder(kEngineFolders, FolderAt(fileFolders, 1));
        if (!own) {
            return "src/engine/" + std::string(FolderAt(fileFolders, 1)) + " has no place in the engine's layers";
        }
        if (includeTop != "engine") {
            return "the engine includes only its own folders, never the framework or the game";
        }
        const std::string_view target = FolderAt(includeFolders, 1);
        if (target == own->name || Contains(own->below, target)) {
            return std::nullopt;
        }
        std::vector<std::string_view> allowed = own->below;
        allowed.push_back(own->name);
        return "engine/" + std::string(own->name) + " may include only " + List(allowed);
    }
    if (fileTop == "framework") {
        if (includeTop == "engine" || includeTop == "framework") {
            return std::nullopt;
        }
        return "the framework may include only the engine and itself";
    }
    if (const Folder* own = FindFolder(kGameFolders, fileTop)) {
        if (includeTop == "engine" || includeTop == "framework" || includeTop == own->name ||
            Contains(own->below, includeTop)) {
            return std::nullopt;
        }
        std::vector<std::string_view> allowed = {"engine", "framework"};
        allowed.insert(allowed.end(), own->below.begin(), own->below.end());
        allowed.push_back(own->name);
        return std::string(own->name) + " may include only " + List(allowed);
    }
    return "src/" + std::string(fileTop) + " has no place in the layers";
}

// Why a library include (<...>) of a file under src/ is out of its library's place, or nothing.
std::optional<std::string> LibraryIncludeViolation(std::string_view file, std::string_view include) {
    for (const LibraryHome& home : kLibraryHomes) {
        // The search goes on after a match that is at home, so a header that fits several prefixes
        // has to satisfy each of them.
        if (!include.starts_with(home.headerPrefix)) {
            continue;
        }
        // The closing slash keeps a folder place from matching a longer name: "engine/ui/" does
        // not accept engine/uikit/X.cpp. A place without it must equal the whole file path.
        const bool atHome = std::any_of(home.places.begin(), home.places.end(), [file](std::string_view place) {
            return place.ends_with('/') ? file.starts_with(place) : file == place;
        });
        if (!atHome) {
            return "this library's headers belong in " + List(home.places) + " only";
        }
    }
    return std::nullopt;
}

struct Include {
    // Counted from 1, as editors do, so that a failure message can be followed to its line.
    int line = 0;
    bool project = false;  // "..." rather than <...>
    std::string path;
};

std::vector<Include> ReadIncludes(const fs::path& file) {
    // Group 1 is the opening quote or bracket and group 2 the path between the delimiters. The
    // anchor at the line start passes over an include behind //, but one inside a block comment or
    // a disabled #if branch still counts. Static, so the pattern is compiled once for all files.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> includes;
    // A file that cannot be opened gives no lines and therefore an empty list, not an error.
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (std::regex_search(text, match, kInclude)) {
            includes.push_back({line, match[1] == "\"", match[2]});
        }
    }
    return includes;
}

// Other extensions are passed over by the scan, so a new kind of source file has to be added here
// to be checked.
bool IsSource(const fs::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".hpp" || extension == ".cpp" || extension == ".h" || extension == ".inl";
}

// Must name the src folder itself: file paths are taken relative to it and have to begin with
// engine/, framework/ or a game folder for the rules to recognise them.
const fs::path kSourceDir = CONVOY_SOURCE_DIR;

TEST(Layering, FoldersOnlyLookDownTheirTable) {
    // Every folder a layer may include is listed before it, so a table can never hold a cycle.
    for (const std::vector<Folder>* table : {&kEngineFolders, &kGameFolders}) {
        std::vector<std::string_view> seen;
        for (const Folder& folder : *table) {
            SCOPED_TRACE(folder.name);
            for (std::string_view below : folder.below) {
                EXPECT_TRUE(Contains(seen, below)) << below << " is not below it";
            }
            seen.push_back(folder.name);
        }
    }
}

// The folders directly under `dir`, sorted.
std::vector<std::string> FoldersOnDisk(const fs::path& dir) {
    std::vector<std::string> onDisk;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.is_directory()) {
            onDisk.push_back(entry.path().filename().string());
        }
    }
    std::sort(onDisk.begin(), onDisk.end());
    return onDisk;
}

std::vector<std::string> SortedNames(const std::vector<Folder>& table, std::vector<std::string> names = {}) {
    for (const Folder& folder : table) {
        names.emplace_back(folder.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Layering, TheTablesNameEveryFolder) {
    ASSERT_TRUE(fs::is_directory(kSourceDir / "engine")) << kSourceDir;
    EXPECT_EQ(FoldersOnDisk(kSourceDir / "engine"), SortedNames(kEngineFolders));
    EXPECT_EQ(FoldersOnDisk(kSourceDir), SortedNames(kGameFolders, {"engine", "framework"}));
}

TEST(Layering, RulesTellAllowedIncludesFromForbiddenOnes) {
    struct Case {
        std::string_view file;
        std::string_view include;
        bool project;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/core/Log.cpp", "engine/core/Log.hpp", true, true},
        {"engine/core/Json.hpp", "engine/scene/Scene.hpp", true, false},
        {"engine/time/Task.cpp", "engine/core/Log.hpp", true, true},
        {"engine/rx/EveryUpdate.cpp", "engine/scene/Scene.hpp", true, false},
        {"engine/rx/Subject.hpp", "engine/time/Time.hpp", true, false},
        {"engine/input/Input.cpp", "engine/rx/Subject.hpp", true, false},
        {"engine/scene/Scene.cpp", "engine/input/Input.hpp", true, true},
        {"engine/scene/Scene.cpp", "engine/physics/Physics.hpp", true, false},
        {"engine/scene/Services.cpp", "engine/platform/RecordingHaptics.hpp", true, false},
        {"engine/physics/Physics.cpp", "engine/scene/Scene.hpp", true, true},
        {"engine/ui/Canvas.hpp", "engine/scene/Camera.hpp", true, true},
        {"engine/ui/Canvas.hpp", "engine/render/Camera.hpp", true, false},
        {"engine/render/RenderList.cpp", "engine/ui/Canvas.hpp", true, true},
        {"engine/platform/AppLoop.cpp", "engine/render/Renderer.hpp", true, true},
        {"engine/platform/Window.cpp", "framework/BaseDisposable.hpp", true, false},
        {"engine/render/Renderer.cpp", "ui/GameInfoView.hpp", true, false},
        {"engine/audio/Mixer.cpp", "engine/core/Log.hpp", true, false},
        {"framework/BaseDisposable.cpp", "engine/core/IDisposable.hpp", true, true},
        {"framework/BaseDisposable.cpp", "app/Root.hpp", true, false},
        {"run/GameComponents.cpp", "vehicles/CarView.hpp", true, true},
        {"ui/GameInfoView.cpp", "game/LevelPm.hpp", true, true},
        {"game/GameInput.cpp", "ui/MenuScreen.hpp", true, false},
        {"model/Level.hpp", "app/RootEntity.hpp", true, false},
        {"model/Level.hpp", "model/LevelContainer.hpp", true, true},
        {"vehicles/Ground.cpp", "camera/CameraOrbit.hpp", true, true},
        {"camera/CameraOrbit.cpp", "vehicles/Ground.hpp", true, false},
        {"analytics/Analytics.cpp", "camera/CameraOrbit.hpp", true, false},
        {"track/CoinsView.cpp", "ui/CoinsCounterView.hpp", true, false},
        {"app/RootEntity.cpp", "run/TraceWriter.hpp", true, false},
        {"camera/CameraOrbit.cpp", "framework/BaseDisposable.hpp", true, true},
        {"tools/Dump.cpp", "engine/core/Log.hpp", true, false},
        {"main.cpp", "run/GameApp.hpp", true, true},
        {"engine/render/Gl.cpp", "epoxy/gl.h", false, true},
        {"engine/render/Renderer.cpp", "epoxy/gl.h", false, false},
        {"engine/platform/Window.cpp", "epoxy/gl.h", false, false},
        {"engine/physics/Physics.cpp", "btBulletCollisionCommon.h", false, true},
        {"engine/scene/Scene.cpp", "btBulletCollisionCommon.h", false, false},
        {"engine/platform/Window.cpp", "SDL.h", false, true},
        {"run/GameApp.cpp", "SDL.h", false, false},
        {"engine/render/UiOverlay.cpp", "imgui.h", false, true},
        {"game/LevelPm.cpp", "imgui.h", false, false},
        {"game/LevelPm.cpp", "fmt/format.h", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + std::string(c.include));
        const std::optional<std::string> violation =
            c.project ? ProjectIncludeViolation(c.file, c.include) : LibraryIncludeViolation(c.file, c.include);
        EXPECT_EQ(!violation.has_value(), c.allowed) << violation.value_or("");
    }
}

TEST(Layering, EveryFileUnderSrcKeepsTheLayers) {
    // Stops the test here, since the recursive iterator would throw on a folder that is not there.
    ASSERT_TRUE(fs::is_directory(kSourceDir)) << kSourceDir;
    int engineFiles = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSourceDir)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) {
            continue;
        }
        // generic_string puts forward slashes on every platform, which the folder splitting and
        // the library places depend on.
        const std::string file = entry.path().lexically_relative(kSourceDir).generic_string();
        engineFiles += file.starts_with("engine/") ? 1 : 0;
        for (const Include& include : ReadIncludes(entry.path())) {
            const std::optional<std::string> violation = include.project ? ProjectIncludeViolation(file, include.path)
                                                                         : LibraryIncludeViolation(file, include.path);
            if (violation) {
                const char open = include.project ? '"' : '<';
                const char close = include.project ? '"' : '>';
                // Records the failure and carries on, so one run lists every offending include
                // with its file and line.
                ADD_FAILURE() << "src/" << file << ":" << include.line << ": #include " << open << include.path << close
                              << ": " << *violation;
            }
        }
    }
    // Guards against an empty pass: a wrong root with no engine sources would otherwise find no
    // violation and succeed.
    EXPECT_GT(engineFiles, 0) << "no engine sources under " << kSourceDir;
}

}  // namespace
