#include "engine/render/ProceduralMeshes.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <memory>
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
            if (flat && axis == 1) {
                continue;
            }
            // Car bodies share the car's box so any of them drives the same road; a low one
            // stands on its floor and leaves its top empty.
            const auto bodies = ProceduralMeshes::CarBodies();
            const bool carBody = std::find(bodies.begin(), bodies.end(), name) != bodies.end();
            if (carBody && axis == 1) {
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
            const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (glm::length(face) < 1e-9f) {
                continue;
            }
            const Vector3 faceNormal = glm::normalize(face);
            for (int k = 0; k < 3; ++k) {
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
    for (const Vector4& paint : car->colors()) {
        (paint.a > 0.5f ? tinted : ownColour)++;
    }
    EXPECT_GT(tinted, 0) << "the body takes the material's colour";
    EXPECT_GT(ownColour, 0) << "tyres, glass and lights keep theirs";
}

// The field's darker patches are scattered: about one cell in five, in every row and column, and
// a shade darker than the rest.
TEST(ProceduralMeshes, GrassPatchesAreAFewCellsScatteredOverTheWholeField) {
    constexpr int n = ProceduralMeshes::kGrassCells;
    int patches = 0;
    int emptyRows = 0;
    int emptyColumns = 0;
    for (int i = 0; i < n; ++i) {
        int inRow = 0;
        int inColumn = 0;
        for (int j = 0; j < n; ++j) {
            inRow += ProceduralMeshes::GrassPatch(i, j) ? 1 : 0;
            inColumn += ProceduralMeshes::GrassPatch(j, i) ? 1 : 0;
        }
        patches += inRow;
        emptyRows += inRow == 0 ? 1 : 0;
        emptyColumns += inColumn == 0 ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(patches) / (n * n), 0.2, 0.03);
    EXPECT_EQ(emptyRows, 0);
    EXPECT_EQ(emptyColumns, 0);
    const Vector3 tint = ProceduralMeshes::GrassPatchTint();
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(tint[c], 0.8f);
        EXPECT_LT(tint[c], 0.95f);
    }
}

TEST(Mesh, ColoursFollowTheVerticesAndAreChecked) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(mesh.colors().size(), 3u);
    EXPECT_EQ(mesh.colors()[0], Vector4(1.0f));
    const auto before = mesh.version();
    mesh.SetColors({Vector4(0.5f), Vector4(0.5f), Vector4(0.5f)});
    EXPECT_GT(mesh.version(), before);
    EXPECT_THROW(mesh.SetColors({Vector4(1.0f)}), std::invalid_argument);
}

// A triangle of the shape it stands for, counting how often it is made.
Mesh::Maker CountedTriangle(int& makes) {
    return [&makes] {
        ++makes;
        Mesh made;
        made.SetVertices({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}});
        made.SetTriangles({0, 1, 2});
        return made;
    };
}

TEST(Mesh, AMeshMadeOnFirstUseIsMadeOnceWhenItsTrianglesAreFirstRead) {
    int makes = 0;
    const Mesh mesh("triangle", {.min = {-1.0f, 0.0f, 0.0f}, .max = {1.0f, 2.0f, 0.0f}}, CountedTriangle(makes));
    const auto version = mesh.version();
    // What a run that never draws asks of it costs nothing.
    EXPECT_EQ(mesh.name(), "triangle");
    EXPECT_FALSE(mesh.empty());
    ASSERT_TRUE(mesh.bounds());
    EXPECT_EQ(mesh.bounds()->max, Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_FALSE(mesh.made());
    EXPECT_EQ(makes, 0);

    EXPECT_EQ(mesh.triangles(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.vertices().size(), 3u);
    EXPECT_EQ(mesh.colors().size(), 3u);
    EXPECT_TRUE(mesh.made());
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(mesh.version(), version) << "made is no change a renderer must upload again";
    EXPECT_EQ(mesh.bounds()->min, Vector3(-1.0f, 0.0f, 0.0f));
}

TEST(Mesh, AChangeToAMeshNotMadeYetIsMadeOnTheShapeNotLostToIt) {
    int makes = 0;
    Mesh mesh("triangle", {.min = {-1.0f, 0.0f, 0.0f}, .max = {1.0f, 2.0f, 0.0f}}, CountedTriangle(makes));
    mesh.SetColors({Vector4(0.5f), Vector4(0.5f), Vector4(0.5f)});
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(mesh.colors()[2], Vector4(0.5f));
    EXPECT_EQ(mesh.triangles().size(), 3u);
    EXPECT_EQ(makes, 1);
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh mesh;
    EXPECT_FALSE(mesh.bounds()) << "no vertices, no box";
    EXPECT_TRUE(mesh.empty());
    mesh.SetVertices({{0, 0, 0}, {1, 3, 0}, {0, 0, -2}});
    ASSERT_TRUE(mesh.bounds());
    EXPECT_EQ(mesh.bounds()->min, Vector3(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(mesh.bounds()->max, Vector3(1.0f, 3.0f, 0.0f));
    mesh.SetVertices({{5, 5, 5}});
    EXPECT_EQ(mesh.bounds()->min, Vector3(5.0f));
}

// The layout of a run without a window reads shapes' boxes; a shape made only when drawn must
// give the box it will fill.
TEST(ProceduralMeshes, EveryShapeKnowsTheBoxItsVerticesFillBeforeItIsMade) {
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        ASSERT_NE(mesh, nullptr);
        const auto told = mesh->bounds();
        ASSERT_TRUE(told);
        Vector3 low(1e9f);
        Vector3 high(-1e9f);
        for (const Vector3& v : mesh->vertices()) {
            low = glm::min(low, v);
            high = glm::max(high, v);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(told->min[axis], low[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(told->max[axis], high[axis], 1e-5f) << "axis " << axis;
        }
    }
}

// Area of the mesh's triangles painted `paint` (any paint when none), and whether every face
// keeps the winding its normal says.
float PaintedArea(const Mesh& mesh, const Vector4* paint, bool& windingAgrees) {
    float area = 0.0f;
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 cross = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        windingAgrees = windingAgrees && glm::dot(cross, mesh.normals()[t[i]]) > 0.0f;
        if (!paint || mesh.colors()[t[i]] == *paint) {
            area += glm::length(cross) * 0.5f;
        }
    }
    return area;
}

TEST(ProceduralMeshes, StripesCoverTheShapeInTwoPaintsWithinTheirHeightsOnly) {
    const Vector4 yellow{1.0f, 0.8f, 0.2f, 0.0f};
    const Vector4 dark{0.1f, 0.1f, 0.1f, 0.0f};
    struct Case {
        const char* name;
        float from;
        float to;
    };
    for (const Case& c : {Case{"whole shape", -0.5f, 0.5f}, Case{"a band round the middle", -0.2f, 0.2f}}) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<const Mesh> barrier = ProceduralMeshes::Find("barrier");
        const Mesh striped = ProceduralMeshes::Striped(*barrier, {.shownSize = {4.0f, 1.0f, 0.8f},
                                                                  .width = 0.45f,
                                                                  .from = c.from,
                                                                  .to = c.to,
                                                                  .first = yellow,
                                                                  .second = dark});
        bool windingAgrees = true;
        const float whole = PaintedArea(*barrier, nullptr, windingAgrees);
        EXPECT_NEAR(PaintedArea(striped, nullptr, windingAgrees), whole, whole * 1e-4f) << "the same outline";
        const float yellowArea = PaintedArea(striped, &yellow, windingAgrees);
        const float darkArea = PaintedArea(striped, &dark, windingAgrees);
        EXPECT_TRUE(windingAgrees);
        EXPECT_GT(yellowArea, 0.0f);
        EXPECT_NEAR(yellowArea / darkArea, 1.0f, 0.3f) << "as much of one paint as of the other";
        for (std::size_t i = 0; i < striped.vertices().size(); ++i) {
            const Vector4 paint = striped.colors()[i];
            if (paint == yellow || paint == dark) {
                EXPECT_GE(striped.vertices()[i].y, c.from - 1e-5f);
                EXPECT_LE(striped.vertices()[i].y, c.to + 1e-5f);
            }
        }
        if (c.to - c.from < 1.0f) {
            EXPECT_LT(yellowArea + darkArea, whole * 0.9f) << "the rest keeps its own paint";
        }
    }
}

}  // namespace
}  // namespace engine
