// SPDX-License-Identifier: MIT
#include "art/CarMeshes.hpp"
#include "art/GameArt.hpp"
#include "engine/render/ParticleEffects.hpp"
#include "engine/render/ProceduralMeshes.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::Billboard;
using engine::Mesh;
using engine::ParticleEffects;
using engine::ProceduralMeshes;
using engine::Vector3;
using engine::Vector4;

// Every shape there is once the game's are registered, the plain ones included.
std::vector<std::string> AllNames() {
    // Registering here lets any test that asks for the names run first or alone. Doing it again is
    // harmless.
    RegisterGameArt();
    std::vector<std::string> names;
    std::stringstream list(ProceduralMeshes::NameList());
    std::string name;
    while (std::getline(list, name, ',')) {
        // The names are parted by a comma that may be followed by a space, so " cone" is cut down
        // to "cone". Each piece must hold something besides spaces: for a blank one
        // find_first_not_of gives npos and substr throws std::out_of_range.
        names.push_back(name.substr(name.find_first_not_of(' ')));
    }
    return names;
}

// The names are listed by hand, so one that is renamed or dropped from the registration fails here
// by name.
TEST(GameArt, EveryShapeNameTemplatesUseIsRegistered) {
    RegisterGameArt();
    for (const char* name : {"car",         "car_pickup",    "car_van",          "car_sports",  "car_bus",
                             "car_jeep",    "gate_arch",     "gate_arch_remove", "cone",        "barrier",
                             "pallet",      "container",     "wood_pile",        "coin",        "home",
                             "finish_arch", "checker_strip", "road_markings",    "grass_field", "tree",
                             "rock",        "bush"}) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        // The assert leaves the test before the next line reads through a null pointer, so the
        // names after a missing one go unchecked.
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name(), name);
        // This compares the pointers and not the shapes: a second mesh with equal vertices would
        // fail.
        EXPECT_EQ(ProceduralMeshes::Find(name), mesh) << "made once and shared";
    }
    RegisterGameArt();
    EXPECT_EQ(ProceduralMeshes::Find("car"), ProceduralMeshes::Find("car")) << "a second registration changes nothing";
    // An unknown shape gives null, unlike an unknown effect, which still draws a puff.
    EXPECT_EQ(ProceduralMeshes::Find("spaceship"), nullptr);
}

// Culling and lighting both depend on it: each triangle's winding must agree with the normals its
// corners carry, and the normals must stay unit length after the shape is fitted to the unit cube.
TEST(GameArt, WindingAgreesWithUnitNormalsAndShapesFitTheUnitCube) {
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        ASSERT_NE(mesh, nullptr);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->triangles();
        ASSERT_FALSE(t.empty());
        // Normals and colours are read with a vertex's index, so each list must be exactly as long
        // as the vertices.
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(mesh->colors().size(), v.size());
        // Both corners start far beyond any shape, so the first vertex replaces them. Starting
        // from zero would hide a shape that lies wholly to one side, as one from 0.1 to 0.5 would
        // seem to begin at 0.
        Vector3 low(1e9f);
        Vector3 high(-1e9f);
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(glm::length(n[i]), 1.0f, 1e-4f) << "vertex " << i;
            low = glm::min(low, v[i]);
            high = glm::max(high, v[i]);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // Markings and fields lie flat on the ground.
            const bool flat =
                name == "plane" || name == "checker_strip" || name == "road_markings" || name == "grass_field";
            // Only the height is passed over for flat shapes; their x and z must still reach from
            // -0.5 to 0.5.
            if (flat && axis == 1) {
                continue;
            }
            // Car bodies share the car's box so any of them drives the same road; a low one
            // stands on its floor and leaves its top empty.
            const auto bodies = CarMeshes::Bodies();
            const bool carBody = std::find(bodies.begin(), bodies.end(), name) != bodies.end();
            if (carBody && axis == 1) {
                // A body's floor is held to the box's floor, but its top may lie anywhere above 0
                // and up to 0.5. A top at 0.2 passes, while one at 0.6 or -0.1 fails.
                EXPECT_NEAR(low[axis], -0.5f, 0.02f);
                EXPECT_LE(high[axis], 0.5f + 1e-4f);
                EXPECT_GT(high[axis], 0.0f) << "a body lower than half the car's box";
                continue;
            }
            EXPECT_NEAR(low[axis], -0.5f, 0.02f) << "axis " << axis;
            EXPECT_NEAR(high[axis], 0.5f, 0.02f) << "axis " << axis;
        }
        int disagreeing = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // The cross product of two edges from the first corner points to the side the winding
            // faces, and swapping two corners turns it round. Its length is twice the triangle's
            // area.
            const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // A triangle with next to no area faces nowhere, and normalizing its zero vector would
            // divide by zero.
            if (glm::length(face) < 1e-9f) {
                continue;
            }
            const Vector3 faceNormal = glm::normalize(face);
            for (int k = 0; k < 3; ++k) {
                // A cosine of 0.999 allows about 2.6 degrees, so the corners need the face's own
                // normal, and normals smoothed across an edge would fail. A triangle wound
                // backwards gives about -1 at each corner.
                if (glm::dot(faceNormal, n[t[i + k]]) < 0.999f) {
                    ++disagreeing;
                }
            }
        }
        EXPECT_EQ(disagreeing, 0);
    }
}

TEST(CarMeshes, TheCarKeepsItsTyresAndGlassOutOfTheMaterial) {
    const auto car = ProceduralMeshes::Find("car");
    // The alpha of a vertex's colour decides its side: above 0.5 it counts as tinted by the
    // material, otherwise as keeping its own colour. Both counts must end above zero, so a car
    // painted all one way fails.
    int tinted = 0;
    int ownColour = 0;
    for (const Vector4& paint : car->colors()) {
        (paint.a > 0.5f ? tinted : ownColour)++;
    }
    EXPECT_GT(tinted, 0) << "the body takes the material's colour";
    EXPECT_GT(ownColour, 0) << "tyres, glass and lights keep theirs";
}

// The layout of a run without a window reads shapes' boxes; a shape made only when drawn must
// give the box it will fill.
TEST(GameArt, EveryShapeKnowsTheBoxItsVerticesFillBeforeItIsMade) {
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        ASSERT_NE(mesh, nullptr);
        // The box is asked for before the vertices, in the order a run without a window would need
        // it. Reading the vertices first could let the box be taken from the finished shape.
        const auto told = mesh->bounds();
        ASSERT_TRUE(told);
        Vector3 low(1e9f);
        Vector3 high(-1e9f);
        for (const Vector3& v : mesh->vertices()) {
            low = glm::min(low, v);
            high = glm::max(high, v);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // The tolerance is far tighter than the 0.02 allowed for fitting the unit cube,
            // because the box must match the shape's real extent, even for a low car body or a
            // flat field.
            EXPECT_NEAR(told->min[axis], low[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(told->max[axis], high[axis], 1e-5f) << "axis " << axis;
        }
    }
}

// The position and the 7u are the same in every call, so two results can differ only through the
// effect, age, duration or loop passed in.
std::vector<Billboard> Emitted(std::string_view effect, float age, float duration, bool loop) {
    std::vector<Billboard> out;
    ParticleEffects::Emit(effect, Vector3(0.0f), age, duration, loop, 7u, out);
    return out;
}

// Billboards are matched by index, so the same places in another order count as different, and
// colours and sizes are not looked at. The size check comes first because std::equal reads as many
// from b as a holds. Two empty lists count as the same.
bool SamePositions(const std::vector<Billboard>& a, const std::vector<Billboard>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return glm::length(x.position - y.position) < 1e-5f;
           });
}

TEST(GameEffects, EveryEffectTemplatesNameIsRegisteredAndDrawsItsOwnParticles) {
    RegisterGameArt();
    // This is what Emit draws for a name it does not know, so an effect that lost its registration
    // would match it.
    const std::vector<Billboard> puff = Emitted("puff", 0.3f, 1.0f, false);
    for (const char* name : {"fire", "confetti", "burst", "sparkle"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(ParticleEffects::Named(name), nullptr);
        EXPECT_EQ(*ParticleEffects::Named(name), name);
        EXPECT_EQ(ParticleEffects::Named(name), ParticleEffects::Named(name)) << "one fixed name per effect";
        // The list holds the names in quotes. Searching with the quotes keeps a short name from
        // being found inside a longer one.
        EXPECT_NE(ParticleEffects::NameList().find(std::string("\"") + name + "\""), std::string::npos);
        const std::vector<Billboard> drawn = Emitted(name, 0.3f, 1.0f, false);
        EXPECT_FALSE(drawn.empty());
        EXPECT_FALSE(SamePositions(drawn, puff)) << "not the stand-in puff";
        EXPECT_TRUE(SamePositions(drawn, Emitted(name, 0.3f, 1.0f, false))) << "the same age draws the same";
    }
    EXPECT_EQ(ParticleEffects::Named("smoke"), nullptr);
    EXPECT_TRUE(SamePositions(Emitted("smoke", 0.3f, 1.0f, false), puff)) << "a name that is none draws a puff";
}

// A looping sparkle starts over every duration; a fire burns on, its flames restarting on their own.
TEST(GameEffects, ALoopingEffectStartsOverUnlessItBurnsOnByItself) {
    RegisterGameArt();
    // With a duration of 1, age 1.3 wraps round to 0.3 for the sparkle. The fire gets the same two
    // ages and must differ, so its looping cannot rest on the wrapped age alone.
    EXPECT_TRUE(SamePositions(Emitted("sparkle", 1.3f, 1.0f, true), Emitted("sparkle", 0.3f, 1.0f, true)));
    EXPECT_FALSE(SamePositions(Emitted("fire", 1.3f, 1.0f, true), Emitted("fire", 0.3f, 1.0f, true)));
}

}  // namespace
}  // namespace Pellworth
