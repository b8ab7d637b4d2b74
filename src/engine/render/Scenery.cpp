// SPDX-License-Identifier: MIT
#include "engine/render/Scenery.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"

#include <string>
#include <vector>

namespace engine {

namespace {

// A small generator of our own (splitmix), so that a seed places the props alike with every
// compiler and standard library.
class SeededDice {
public:
    // The constant makes the product 64-bit before it can overflow a 32-bit seed, and the + 1
    // starts seed 0 from state 1 instead of 0.
    explicit SeededDice(std::uint32_t seed) : _state(seed * 0x9e3779b97f4a7c15ull + 1u) {}

    // Each call advances the state one step, so a value depends on how many draws came before it.
    float Range(float low, float high) {
        _state += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = _state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        // Keeps the top 24 bits, which a float holds exactly, so unit runs from 0 up to just below
        // 1.
        const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
        return low + (high - low) * unit;
    }

private:
    std::uint64_t _state;
};

struct PropKind {
    const char* mesh;
    int count;
    Vector4 color;
    float minScale;
    float maxScale;
    Vector3 size;  // the mesh's modelled size, so that the unit mesh stands at its own proportions
    float spacing;
};

}  // namespace

void Scenery::Deserialize(SettingsReader& settings) {
    // The seed is unsigned but passes through an int here, so a setting of -1 becomes 4294967295,
    // which seeds the dice as well as any other number.
    int seedSetting = static_cast<int>(seed);
    settings.Read("seed", seedSetting);
    seed = static_cast<std::uint32_t>(seedSetting);
    settings.Read("trees", trees);
    settings.Read("rocks", rocks);
    settings.Read("bushes", bushes);
    settings.Read("clearance", clearance);
    settings.Read("reach", reach);
    settings.Read("from", from);
    settings.Read("to", to);
    settings.Read("height", height);
    settings.ReadColor("treeColor", treeColor);
    settings.ReadColor("rockColor", rockColor);
    settings.ReadColor("bushColor", bushColor);
}

// All kinds draw from one dice and share one taken list, in the order tree, rock, bush. A changed
// tree count therefore also moves the rocks and bushes. A prop whose tries all fail is left out,
// so fewer may stand than were asked for.
void Scenery::Awake() {
    const PropKind kinds[] = {
        {"tree", trees, treeColor, 0.8f, 1.3f, {2.2f, 4.0f, 2.2f}, 3.0f},
        {"rock", rocks, rockColor, 0.7f, 1.4f, {1.4f, 0.8f, 1.1f}, 1.8f},
        {"bush", bushes, bushColor, 0.8f, 1.3f, {1.8f, 0.9f, 1.2f}, 1.8f},
    };
    SeededDice dice(seed);
    std::vector<Vector3> taken;  // x, z and the room each prop keeps around it
    constexpr int kTriesEach = 24;
    for (const PropKind& kind : kinds) {
        const auto mesh = ProceduralMeshes::Find(kind.mesh);
        for (int i = 0; i < kind.count; ++i) {
            for (int attempt = 0; attempt < kTriesEach; ++attempt) {
                // An attempt makes all its draws before the spacing test. Adding, dropping or
                // reordering one rearranges the props for every seed.
                const float side = dice.Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
                const float x = side * dice.Range(clearance, clearance + reach);
                const float z = dice.Range(from, to);
                const float scale = dice.Range(kind.minScale, kind.maxScale);
                const float turn = dice.Range(0.0f, 360.0f);
                // Room grows with scale: a tree at 1.3 keeps 3.9 and a rock at 1.0 keeps 1.8, so
                // their centres stand at least 5.7 apart.
                const float room = kind.spacing * scale;
                bool clear = true;
                for (const Vector3& other : taken) {
                    // The y of a taken entry holds the world z, and its z holds the room.
                    const Vector2 apart(x - other.x, z - other.y);
                    clear = clear && glm::length(apart) >= room + other.z;
                }
                if (!clear) {
                    continue;
                }
                taken.emplace_back(x, z, room);
                GameObject& prop =
                    gameObject().scene().CreateGameObject(std::string(kind.mesh) + std::to_string(i), &transform());
                const Vector3 size = kind.size * scale;
                // Raised by half its height so that a mesh centred on its origin rests on the
                // grass: a tree at scale 1 is 4 high, so with height -0.45 its centre sits at
                // 1.55.
                prop.transform().SetPosition({x, height + size.y * 0.5f, z});
                prop.transform().SetLocalRotation(Euler(0.0f, turn, 0.0f));
                prop.transform().SetLocalScale(size);
                auto& renderer = prop.AddComponent<MeshRenderer>();
                renderer.SetMesh(mesh);
                renderer.SetMaterial(Material{.color = kind.color});
                ++_placed;
                break;
            }
        }
    }
}

}  // namespace engine
