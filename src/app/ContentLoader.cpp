// SPDX-License-Identifier: MIT
#include "app/ContentLoader.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"

#include <stdexcept>
#include <string>

namespace Pellworth {

ContentLoader::ContentLoader(const ctx& context) : _levels(context.prefabs->levels), _prefabs(context.prefabs) {}

std::shared_ptr<const LevelContainer> ContentLoader::GetLevelContainer(int levelIndex) {
    // A negative index (a damaged save) counts as out of range and is mapped into the list.
    if (levelIndex >= 0 && levelIndex < GetLevelCount()) {
        const auto& level = _levels[static_cast<std::size_t>(levelIndex)];
        LoadScene(*level);
        return level;
    }
    const int wrapped = CalcLevel(levelIndex);
    engine::Log::Info(std::to_string(wrapped));
    const auto& level = _levels.at(static_cast<std::size_t>(wrapped));
    LoadScene(*level);
    return level;
}

ContentLoader::TemplatePtr ContentLoader::GetObstacle(ObstacleType type) const {
    return _prefabs->obstacles.at(static_cast<std::size_t>(type));
}

void ContentLoader::reBuildLevels() {
    // One removal at each of the first four positions, each shifting the rest down: the levels
    // that stood at 0, 2, 4 and 6 leave the rotation. The content check guarantees seven levels.
    for (std::size_t position = 0; position < 4 && position < _levels.size(); ++position) {
        _levels.erase(_levels.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

int ContentLoader::CalcLevel(int i) const {
    const int count = GetLevelCount();
    if (count == 0) {
        return i;
    }
    const int remainder = i % count;
    return remainder < 0 ? remainder + count : remainder;
}

void ContentLoader::LoadScene(const LevelContainer& level) const {
    engine::Scene::Current().sceneManager().LoadSceneAdditive(level.sceneNum);
}

}  // namespace Pellworth
