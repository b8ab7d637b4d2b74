// SPDX-License-Identifier: MIT
// Content is written by hand and shipped in a folder anyone can edit, so the content check must stop
// every wrong file with one ContentError before the game starts. This program puts arbitrary text
// in place of one file of an otherwise valid copy of the shipped content and runs the check as the
// game does at start. A ContentError is an expected outcome; a crash, a leak, undefined behaviour,
// any other exception, or content let through that breaks the check's own promises is a fault.
// Content the check lets through is then played, as the game plays it headless: a tap, a short
// stroke from the leader and a few frames, so that a number that loads but breaks play is found too.
//
// Which file the text replaces depends on how it starts (JSON never starts with '#'):
//   "#template\n..."  the rest is one more template, templates/fuzzed.json
//   "#scene\n..."     the rest replaces the level scene scenes/Level1.json
//   anything else     the whole text replaces the first level, levels/level01.json
#include "FuzzReport.hpp"
#include "app/ContentFolder.hpp"
#include "app/GameContent.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneAsset.hpp"
#include "engine/scene/Template.hpp"
#include "model/LevelContainer.hpp"
#include "model/PrefabsInfo.hpp"
#include "run/GameApp.hpp"
#include "run/GameComponents.hpp"
#include "run/LaunchOptions.hpp"

#include <unistd.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Pellworth::ContentFolder;

// A private copy of the shipped content, made once per run so that inputs never touch the
// repository's files and each input pays only for writing the one file it replaces.
class ContentCopy final {
public:
    ContentCopy() : _folder(fs::temp_directory_path() / ("convoy-fuzz-content-" + std::to_string(::getpid()))) {
        fs::remove_all(_folder);
        fs::copy(CONVOY_SOURCE_CONTENT_DIR, _folder, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const fs::path& path() const { return _folder; }

    static ContentCopy& Shared() {
        static ContentCopy copy;
        return copy;
    }

private:
    fs::path _folder;
};

// The first level played for about thirty frames from a fresh start: the tap that starts it, a short
// route drawn from the leader across the road, and a few frames of driving.
constexpr std::string_view kPlayScript = R"({"steps": [
    {"until": {"state": "START", "max_frames": 5}},
    {"tap": true},
    {"stroke": {"from": "leader", "world": [[0, 5], [3, 12], [-3, 20]], "step": 2}},
    {"wait": 12}
]})";

std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// One file of the copy holds the input for as long as this lives; then the shipped text (or no
// file, for one that was not shipped) is back, so the next input meets the same folder. A file
// that cannot be put back ends the run (the throw leaves a destructor), as every later input would
// meet other content.
class ReplacedFile final {
public:
    ReplacedFile(const fs::path& file, std::string_view text) : _file(file), _original(ReadText(file)) {
        WriteText(_file, text);
    }
    ~ReplacedFile() {
        if (_original) {
            WriteText(_file, *_original);
        } else {
            fs::remove(_file);
        }
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

private:
    fs::path _file;
    std::optional<std::string> _original;
};

std::pair<std::string, std::string_view> Slot(std::string_view input) {
    const std::pair<std::string_view, const char*> marked[] = {
        {"#template\n", "templates/fuzzed.json"},
        {"#scene\n", "scenes/Level1.json"},
    };
    for (const auto& [marker, file] : marked) {
        if (input.starts_with(marker)) {
            return {file, input.substr(marker.size())};
        }
    }
    return {"levels/level01.json", input};
}

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool UnitRotation(engine::Quaternion q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::abs(glm::length(q) - 1.0f) < 1e-3f;
}

// What the content check promises the rest of the game about everything it lets through.
class ContentPromises final {
public:
    explicit ContentPromises(std::string_view input) : _input(input) {}

    void Check(const Pellworth::GameContent& content, engine::Scene& scene) const {
        const Pellworth::PrefabsInfo& prefabs = *content.prefabs;
        for (const auto& level : prefabs.levels) {
            CheckLevel(*level, prefabs.maxSpawnedCars, content.scenes.size());
        }
        for (const auto& asset : content.scenes) {
            std::vector<const engine::TemplateNode*> roots;
            for (const auto& root : asset->objects()) {
                roots.push_back(&root);
            }
            CheckNodes(std::move(roots), asset->file());
        }
        if (const auto fuzzed = scene.assets().Find<engine::Template>("fuzzed")) {
            CheckNodes({&fuzzed->root()}, fuzzed->file());
        }
    }

private:
    [[noreturn]] void Broken(const std::string& promise) const {
        Pellworth::fuzz::FuzzReport::Broken("the content check let through " + promise, _input);
    }

    void CheckOnField(engine::Vector3 position, const std::string& what) const {
        if (!Finite(position) || position.x < ContentFolder::kFieldMinX || position.x > ContentFolder::kFieldMaxX ||
            position.y < ContentFolder::kFieldMinY || position.y > ContentFolder::kFieldMaxY ||
            position.z < ContentFolder::kFieldMinZ || position.z > ContentFolder::kFieldMaxZ) {
            Broken(what + " off the ground or not finite");
        }
    }

    // The level lifecycle spawns, places and turns what the level names without checking again.
    void CheckLevel(const Pellworth::LevelContainer& level, int maxSpawnedCars, std::size_t sceneCount) const {
        const std::string name = level.file + ": ";
        if (maxSpawnedCars < 1 || maxSpawnedCars > ContentFolder::kMaxSpawnedCarsLimit || level.startCarCount < 0 ||
            level.startCarCount > maxSpawnedCars || level.needCarCount < 0 || level.needCarCount > maxSpawnedCars) {
            Broken(name + "a car count below 0 or above maxSpawnedCars");
        }
        if (level.sceneNum < 1 || static_cast<std::size_t>(level.sceneNum) >= sceneCount) {
            Broken(name + "a sceneNum that is not the build index of a level scene");
        }
        CheckOnField(level.homePosition, name + "a home");
        CheckOnField(level.finishPosition, name + "a finish");
        for (const auto& gate : level.countChangers) {
            CheckOnField(gate->position, name + "a gate");
            if (gate->value < -ContentFolder::kMaxGateValue || gate->value > ContentFolder::kMaxGateValue) {
                Broken(name + "a gate value past its bound");
            }
            if (!UnitRotation(gate->rotation)) {
                Broken(name + "a gate turned by a rotation that is not a finite unit quaternion");
            }
        }
        for (const auto& obstacle : level.obstacles) {
            CheckOnField(obstacle->position, name + "an obstacle");
            if (obstacle->move) {
                CheckOnField(obstacle->move->to, name + "an obstacle's move");
            }
            if (!UnitRotation(obstacle->rotation)) {
                Broken(name + "an obstacle turned by a rotation that is not a finite unit quaternion");
            }
        }
        for (const auto& coin : level.coinObjects) {
            CheckOnField(coin->position, name + "a coin");
        }
    }

    // Every object of a template or scene is placed with finite numbers. Walked with a list rather
    // than by recursion, so that deep nesting the reader accepts cannot overflow this check's stack.
    void CheckNodes(std::vector<const engine::TemplateNode*> pending, const std::string& file) const {
        while (!pending.empty()) {
            const engine::TemplateNode& node = *pending.back();
            pending.pop_back();
            const auto within = [](engine::Vector3 v, float low, float high) {
                return Finite(v) && std::abs(v.x) >= low && std::abs(v.y) >= low && std::abs(v.z) >= low &&
                       std::abs(v.x) <= high && std::abs(v.y) <= high && std::abs(v.z) <= high;
            };
            if (!within(node.position, 0.0f, engine::Template::kMaxPosition) ||
                !within(node.scale, engine::Template::kMinScale, engine::Template::kMaxScale) ||
                !UnitRotation(node.rotation)) {
                Broken(file + ": " + node.location + ": an object placed with numbers past their bounds");
            }
            for (const auto& child : node.children) {
                pending.push_back(&child);
            }
        }
    }

    std::string_view _input;
};

// The game, started headless in this process on the content the check let through, with a data
// folder emptied for every play so that each starts from the first level.
class ShortPlay final {
public:
    ShortPlay()
        : _folder(fs::temp_directory_path() / ("convoy-fuzz-play-" + std::to_string(::getpid()))),
          _script(_folder / "script.json"),
          _data(_folder / "data") {
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        WriteText(_script, kPlayScript);
    }
    ~ShortPlay() {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    ShortPlay(const ShortPlay&) = delete;
    ShortPlay& operator=(const ShortPlay&) = delete;

    static ShortPlay& Shared() {
        static ShortPlay play;
        return play;
    }

    // The game's exit code: anything but success on content the check let through is a fault.
    int Play(const fs::path& content) const {
        fs::remove_all(_data);
        Pellworth::LaunchOptions options;
        options.contentFolder = content;
        options.dataFolder = _data;
        options.script = _script;
        options.headless = true;
        // No player's settings from the environment: every play is the same.
        Pellworth::GameApp game(std::move(options), [](const char*) -> const char* { return nullptr; });
        return game.Run();
    }

private:
    fs::path _folder;
    fs::path _script;
    fs::path _data;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Pellworth::fuzz::FuzzReport::Open("fuzz_content_loader");
    ContentCopy::Shared();
    ShortPlay::Shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ContentCopy& copy = ContentCopy::Shared();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [file, text] = Slot(input);
    const ReplacedFile replaced(copy.path() / file, text);

    {
        // Gone before the game starts its own scene.
        engine::Scene scene;
        Pellworth::RegisterGameComponents(scene.componentRegistry());
        Pellworth::GameContent content;
        try {
            content = ContentFolder::Load(copy.path(), scene);
        } catch (const engine::ContentError&) {
            return 0;
        }
        ContentPromises(input).Check(content, scene);
    }
    if (const int exitCode = ShortPlay::Shared().Play(copy.path()); exitCode != Pellworth::GameApp::kExitSuccess) {
        Pellworth::fuzz::FuzzReport::Broken(
            "the content check let through content the game could not play (exit code " + std::to_string(exitCode) +
                ")",
            input);
    }
    return 0;
}
