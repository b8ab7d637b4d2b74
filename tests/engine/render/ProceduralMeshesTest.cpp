// SPDX-License-Identifier: MIT
#include "engine/render/ProceduralMeshes.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Checks how meshes are looked up by name, made and shared, and what the made shapes look like:
// outward faces, scattered grass patches and stripes. The later Mesh tests check the mesh class
// itself: colours, version, bounds and making on first use. A mesh can be built from a maker
// function that runs when its data is first needed, and CountedTriangle supplies such makers with
// a counter, so the tests can tell when and how often one ran. The name table is shared by the
// whole process, so a test that registers a shape uses a name of its own.
TEST(ProceduralMeshes, ThePlainShapesAreBuiltInMadeOnceAndShared) {
    for (const char* name : {"box", "plane", "cylinder"}) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name(), name);
        EXPECT_FALSE(mesh->triangles().empty());
        EXPECT_EQ(ProceduralMeshes::Find(name), mesh) << "made once and shared";
        EXPECT_NE(ProceduralMeshes::NameList().find(name), std::string::npos);
    }
    // An unknown name is answered with null, so callers have to check before they use the mesh.
    EXPECT_EQ(ProceduralMeshes::Find("spaceship"), nullptr);
}

// A triangle, counting how often it is made.
Mesh::Maker CountedTriangle(int& makes, float height = 2.0f) {
    // The counter is captured by reference and must still exist when the mesh is made, which can
    // be long after this returns. The height is copied.
    return [&makes, height] {
        ++makes;
        Mesh made;
        // Fills the box from (-1, 0, 0) to (1, height, 0). The tests that declare bounds repeat
        // these numbers for the default height of 2, and vertex 2 is the tip whose y shows the
        // height.
        made.SetVertices({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, height, 0.0f}});
        made.SetTriangles({0, 1, 2});
        return made;
    };
}

TEST(ProceduralMeshes, ARegisteredShapeIsFoundByItsNameAndMadeOnceWhenFirstAskedFor) {
    int makes = 0;
    ProceduralMeshes::Register("registered_triangle", CountedTriangle(makes));
    EXPECT_EQ(makes, 0) << "nothing is made before it is named";
    EXPECT_NE(ProceduralMeshes::NameList().find("registered_triangle"), std::string::npos) << "messages list it";
    const auto mesh = ProceduralMeshes::Find("registered_triangle");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), "registered_triangle");
    EXPECT_EQ(mesh->vertices().size(), 3u);
    EXPECT_EQ(ProceduralMeshes::Find("registered_triangle"), mesh);
    // Two lookups and a read of the vertices have run by now, and they share one making.
    EXPECT_EQ(makes, 1);
}

// A run without a window reads a large shape's box but never draws it: a shape that declares its
// box is made only when its triangles are first read.
TEST(ProceduralMeshes, AShapeThatDeclaresItsBoxIsMadeOnlyWhenDrawn) {
    int makes = 0;
    // The declared box has to match what the maker builds, because bounds are answered from it
    // while the shape is still unmade.
    ProceduralMeshes::Register("declared_triangle", CountedTriangle(makes),
                               Mesh::Bounds{.min = {-1.0f, 0.0f, 0.0f}, .max = {1.0f, 2.0f, 0.0f}});
    const auto mesh = ProceduralMeshes::Find("declared_triangle");
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->bounds());
    EXPECT_EQ(mesh->bounds()->max, Vector3(1.0f, 2.0f, 0.0f));
    // Checked after the bounds were read, to show that reading them did not run the maker.
    EXPECT_FALSE(mesh->made());
    EXPECT_EQ(makes, 0);
    // This first read of the triangles runs the maker.
    EXPECT_EQ(mesh->triangles().size(), 3u);
    EXPECT_EQ(makes, 1);
}

TEST(ProceduralMeshes, RegisteringANameAgainPutsTheNewShapeInPlaceOfTheOld) {
    int firstMakes = 0;
    int secondMakes = 0;
    ProceduralMeshes::Register("replaced_triangle", CountedTriangle(firstMakes, 2.0f));
    // Reading a vertex makes the first shape, so the test replaces one already in use and not
    // merely a waiting maker.
    ASSERT_EQ(ProceduralMeshes::Find("replaced_triangle")->vertices()[2].y, 2.0f);
    ProceduralMeshes::Register("replaced_triangle", CountedTriangle(secondMakes, 5.0f));
    EXPECT_EQ(ProceduralMeshes::Find("replaced_triangle")->vertices()[2].y, 5.0f);
    // Replacing a shape does not run the old maker a second time.
    EXPECT_EQ(firstMakes, 1);
    EXPECT_EQ(secondMakes, 1);
}

// For the convex shapes "outward" can be checked from outside: every face looks away from the centre.
TEST(ProceduralMeshes, ConvexShapesFaceOutwards) {
    for (const char* name : {"box", "cylinder"}) {
        SCOPED_TRACE(name);
        const auto mesh = ProceduralMeshes::Find(name);
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // These shapes are centred on the origin, so the vector to a triangle's centre also
            // points outward and can be compared with the face's direction.
            const Vector3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            // The direction follows from the order of the three corners. Swapping two indices
            // would turn it inward and make the dot product below negative.
            const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3;
        }
    }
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
            // One inner loop reads line i as a row, and the next statement reads it as a column by
            // swapping the arguments.
            inRow += ProceduralMeshes::GrassPatch(i, j) ? 1 : 0;
            inColumn += ProceduralMeshes::GrassPatch(j, i) ? 1 : 0;
        }
        // Only the row count is added, since the columns cover the same cells again.
        patches += inRow;
        emptyRows += inRow == 0 ? 1 : 0;
        emptyColumns += inColumn == 0 ? 1 : 0;
    }
    // Accepts a share from 0.17 to 0.23. The cast comes before the division, which would otherwise
    // be done in integers and give 0.
    EXPECT_NEAR(static_cast<double>(patches) / (n * n), 0.2, 0.03);
    EXPECT_EQ(emptyRows, 0);
    EXPECT_EQ(emptyColumns, 0);
    const Vector3 tint = ProceduralMeshes::GrassPatchTint();
    // Checked per channel: below 0.95 the patch is visibly darker, and above 0.8 it is still close
    // to the rest.
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(tint[c], 0.8f);
        EXPECT_LT(tint[c], 0.95f);
    }
}

TEST(Mesh, ColoursFollowTheVerticesAndAreChecked) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(mesh.colors().size(), 3u);
    // Setting vertices alone gives each of them the colour white.
    EXPECT_EQ(mesh.colors()[0], Vector4(1.0f));
    const auto before = mesh.version();
    mesh.SetColors({Vector4(0.5f), Vector4(0.5f), Vector4(0.5f)});
    // A higher version is how a change to the mesh shows from outside.
    EXPECT_GT(mesh.version(), before);
    // One colour for three vertices is refused; the counts must agree.
    EXPECT_THROW(mesh.SetColors({Vector4(1.0f)}), std::invalid_argument);
}

TEST(Mesh, AMeshMadeOnFirstUseIsMadeOnceWhenItsTrianglesAreFirstRead) {
    int makes = 0;
    // The mesh is const, yet reading its triangles still makes it: making counts as part of
    // reading, not as a change.
    const Mesh mesh("triangle", {.min = {-1.0f, 0.0f, 0.0f}, .max = {1.0f, 2.0f, 0.0f}}, CountedTriangle(makes));
    const auto version = mesh.version();
    // What a run that never draws asks of it costs nothing.
    EXPECT_EQ(mesh.name(), "triangle");
    // Answered without running the maker, so a mesh that is still to be made does not pass for an
    // empty one.
    EXPECT_FALSE(mesh.empty());
    ASSERT_TRUE(mesh.bounds());
    EXPECT_EQ(mesh.bounds()->max, Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_FALSE(mesh.made());
    EXPECT_EQ(makes, 0);

    // The first read of the geometry. The vertices and colours read next come from the same
    // making.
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
    // The shape has to be made before the colours are stored. Otherwise there would be no three
    // vertices to check them against, and a later making could overwrite them.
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
    // The new vertices replace the old ones, so the box shrinks to the single point and does not
    // grow to take it in.
    EXPECT_EQ(mesh.bounds()->min, Vector3(5.0f));
}

// Area of the mesh's triangles painted `paint` (any paint when none), and whether every face
// keeps the winding its normal says.
float PaintedArea(const Mesh& mesh, const Vector4* paint, bool& windingAgrees) {
    float area = 0.0f;
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    // Stops before an incomplete triple at the end, so no index is read past the list.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 cross = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The flag can only go from true to false, so callers set it to true first and may carry
        // it through several calls. The normal of the triangle's first corner stands for the whole
        // face.
        windingAgrees = windingAgrees && glm::dot(cross, mesh.normals()[t[i]]) > 0.0f;
        // The first corner's colour decides for the whole triangle and is compared exactly, so a
        // triangle must not blend two paints.
        if (!paint || mesh.colors()[t[i]] == *paint) {
            // The cross product's length is the area of the parallelogram, twice that of the
            // triangle.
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
        const std::shared_ptr<const Mesh> box = ProceduralMeshes::Find("box");
        // The limits from and to are heights in the mesh's own coordinates, where the box runs
        // from -0.5 to 0.5.
        const Mesh striped = ProceduralMeshes::Striped(*box, {.shownSize = {4.0f, 1.0f, 0.8f},
                                                              .width = 0.45f,
                                                              .from = c.from,
                                                              .to = c.to,
                                                              .first = yellow,
                                                              .second = dark});
        // Passed through all four area calls, so one reversed face in the plain or the striped box
        // fails the check below.
        bool windingAgrees = true;
        const float whole = PaintedArea(*box, nullptr, windingAgrees);
        // Cutting faces into stripes must neither lose nor double any surface. The tolerance is a
        // ten-thousandth of the area, for rounding at the cuts.
        EXPECT_NEAR(PaintedArea(striped, nullptr, windingAgrees), whole, whole * 1e-4f) << "the same outline";
        const float yellowArea = PaintedArea(striped, &yellow, windingAgrees);
        const float darkArea = PaintedArea(striped, &dark, windingAgrees);
        EXPECT_TRUE(windingAgrees);
        EXPECT_GT(yellowArea, 0.0f);
        // The stripes need not divide the faces evenly, so the ratio may lie between 0.7 and 1.3.
        EXPECT_NEAR(yellowArea / darkArea, 1.0f, 0.3f) << "as much of one paint as of the other";
        for (std::size_t i = 0; i < striped.vertices().size(); ++i) {
            const Vector4 paint = striped.colors()[i];
            if (paint == yellow || paint == dark) {
                // A triangle crossing the edge of the band has to be cut there, or a painted
                // corner would lie outside it.
                EXPECT_GE(striped.vertices()[i].y, c.from - 1e-5f);
                EXPECT_LE(striped.vertices()[i].y, c.to + 1e-5f);
            }
        }
        // The band is 0.4 high and takes this branch. The whole shape is exactly 1 high and skips
        // it, as nothing there is left unpainted.
        if (c.to - c.from < 1.0f) {
            EXPECT_LT(yellowArea + darkArea, whole * 0.9f) << "the rest keeps its own paint";
        }
    }
}

}  // namespace
}  // namespace engine
