/*
 * Checks the built-in shapes as data, without drawing them, and the colour rules of Mesh itself.
 * ProceduralMeshes::Find turns a name into a shared mesh, and the geometric checks walk its index
 * list three corners at a time. A shape added to NameList is swept into the winding and size test
 * by itself, but the list of names that templates use is written out here and has to be extended
 * by hand.
 */
#include "engine/render/ProceduralMeshes.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    std::stringstream list(ProceduralMeshes::NameList());
    std::string name;
    while (std::getline(list, name, ',')) {
        // Cuts the spaces that follow a comma. A blank entry would make substr throw, because
        // find_first_not_of finds nothing in it.
        names.push_back(name.substr(name.find_first_not_of(' ')));
    }
    return names;
}

TEST(ProceduralMeshes, EveryNameTemplatesUseIsBuiltIn) {
    for (const char* name :
         {"box", "plane", "cylinder", "car", "gate_arch", "cone", "barrier", "pallet", "container", "wood_pile", "coin",
          "home", "finish_arch", "checker_strip", "road_markings", "grass_field", "tree", "rock", "bush"}) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name(), name);
        EXPECT_EQ(ProceduralMeshes::Find(name), mesh) << "made once and shared";
    }
    // An unknown name is answered with null, not with an exception.
    EXPECT_EQ(ProceduralMeshes::Find("spaceship"), nullptr);
}

// Culling and lighting both depend on it: each triangle's winding must agree with the normals its
// corners carry, and the normals must stay unit length after the shape is fitted to the unit cube.
TEST(ProceduralMeshes, WindingAgreesWithUnitNormalsAndShapesFitTheUnitCube) {
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        ASSERT_NE(mesh, nullptr);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->triangles();
        ASSERT_FALSE(t.empty());
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(mesh->colors().size(), v.size());
        // Both bounds start far outside the unit cube on the wrong side, so the first vertex
        // replaces them.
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
            // Flat shapes have no height to stretch to the cube, so y is skipped.
            if (flat && axis == 1) {
                continue;
            }
            EXPECT_NEAR(low[axis], -0.5f, 0.02f) << "axis " << axis;
            EXPECT_NEAR(high[axis], 0.5f, 0.02f) << "axis " << axis;
        }
        int disagreeing = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // A triangle without area has no direction, and normalising its near-zero cross
            // product would give noise or NaN.
            if (glm::length(face) < 1e-9f) {
                continue;
            }
            const Vector3 faceNormal = glm::normalize(face);
            for (int k = 0; k < 3; ++k) {
                // 0.999 is the cosine of about 2.6 degrees, so corners must carry the normal of
                // their own face; normals smoothed across faces at a sharp edge would fail.
                if (glm::dot(faceNormal, n[t[i + k]]) < 0.999f) {
                    ++disagreeing;
                }
            }
        }
        EXPECT_EQ(disagreeing, 0);
    }
}

// For the convex shapes "outward" can be checked from outside: every face looks away from the centre.
TEST(ProceduralMeshes, ConvexShapesFaceOutwards) {
    for (const char* name : {"box", "cylinder"}) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // The shapes are centred on the origin, so the triangle's middle doubles as the
            // outward direction.
            const Vector3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(ProceduralMeshes, TheCarKeepsItsTyresAndGlassOutOfTheMaterial) {
    const auto car = ProceduralMeshes::Find("car");
    int tinted = 0;
    int ownColour = 0;
    // Alpha works as a switch here: above 0.5 the corner takes the material's colour, otherwise it
    // keeps its own.
    for (const Vector4& paint : car->colors()) {
        (paint.a > 0.5f ? tinted : ownColour)++;
    }
    EXPECT_GT(tinted, 0) << "the body takes the material's colour";
    EXPECT_GT(ownColour, 0) << "tyres, glass and lights keep theirs";
}

TEST(Mesh, ColoursFollowTheVerticesAndAreChecked) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(mesh.colors().size(), 3u);
    // Vertices start out opaque white until colours are set.
    EXPECT_EQ(mesh.colors()[0], Vector4(1.0f));
    const auto before = mesh.version();
    mesh.SetColors({Vector4(0.5f), Vector4(0.5f), Vector4(0.5f)});
    EXPECT_GT(mesh.version(), before);
    // One colour for three vertices is refused, which keeps the two lists the same length.
    EXPECT_THROW(mesh.SetColors({Vector4(1.0f)}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
