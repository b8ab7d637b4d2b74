// SPDX-License-Identifier: MIT
// The game as a player sees it: real frames drawn by the GL renderer on a (virtual) display.

#include "../engine/platform/TempFolder.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PngFile.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Scenery.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::PngFile;
using engine::Vector3;
using engine::test::TempFolder;

// A hidden window of this size, for a picture the test draws itself.
std::unique_ptr<engine::Window> HiddenWindow(int width, int height) {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    return engine::Window::Open(options);
}

// The camera a test's scene is seen through.
engine::GameObject& AddCamera(engine::Scene& scene, Vector3 position, engine::Quaternion rotation) {
    engine::GameObject& eye = scene.CreateGameObject("Camera");
    eye.transform().SetPositionAndRotation(position, rotation);
    eye.AddComponent<engine::Camera>();
    return eye;
}

Vector3 ColorAt(const PngFile& png, int x, int y) {
    const std::uint8_t* p = png.At(x, y);
    return Vector3(p[0], p[1], p[2]) / 255.0f;
}

// The hue of a colour without its brightness, so a lit and a shaded side of one paint agree.
Vector3 Chroma(Vector3 c) { return c / std::max(c.r + c.g + c.b, 1e-3f); }

Vector3 TemplateColor(const std::string& templateFile, const std::string& meshName) {
    std::ifstream in(std::string(CONVOY_SOURCE_CONTENT_DIR) + "/templates/" + templateFile);
    std::stringstream text;
    text << in.rdbuf();
    const engine::JsonDocument json = engine::Json::Parse(text.str());
    std::vector<const engine::JsonDocument*> open{&json};
    while (!open.empty()) {
        const engine::JsonDocument* node = open.back();
        open.pop_back();
        for (const auto& component : node->value("components", engine::JsonDocument::array())) {
            if (component.value("type", "") == "MeshRenderer" && component.value("mesh", "") == meshName) {
                const auto& c = component["color"];
                return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
            }
        }
        if (node->contains("children")) {
            for (const auto& child : (*node)["children"]) {
                open.push_back(&child);
            }
        }
    }
    ADD_FAILURE() << "no " << meshName << " in " << templateFile;
    return Vector3(0.0f);
}

// The game's exit code; what it printed goes to this test's output when it fails.
int RunConvoy(const std::vector<std::string>& arguments) {
    const Pellworth::test::GameProcess::Result run = Pellworth::test::GameProcess().Run(arguments);
    if (run.exitCode != 0) {
        std::cerr << run.err;
    }
    return run.exitCode;
}

class Level1Frame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>();
        const auto shot = *folder / "level1.png";
        exitCode = RunConvoy({"--data-dir", folder->path().string(), "--size", "540x960", "--windowed", "--mute",
                              "--frames", "40", "--screenshot", shot.string()});
        if (exitCode == 0) {
            png = PngFile::Read(shot);
        }
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override {
        ASSERT_EQ(exitCode, 0) << "convoy could not take the screenshot";
        ASSERT_EQ(png.width, 540);
        ASSERT_EQ(png.height, 960);
    }

    static inline std::unique_ptr<TempFolder> folder;
    static inline int exitCode = -1;
    static inline PngFile png;
};

TEST_F(Level1Frame, TheGroundFillsTheRoadInItsOwnColour) {
    const Vector3 ground = Chroma(TemplateColor("ground.json", "box"));
    int matching = 0;
    int total = 0;
    // Between the start home and the first gate there is nothing but road.
    for (int y = png.height * 30 / 100; y < png.height * 45 / 100; y += 3) {
        for (int x = png.width * 10 / 100; x < png.width * 90 / 100; x += 3) {
            const Vector3 c = ColorAt(png, x, y);
            ++total;
            if (glm::length(Chroma(c) - ground) < 0.03f && c.r + c.g + c.b > 0.3f) {
                ++matching;
            }
        }
    }
    EXPECT_GT(matching, total * 6 / 10) << matching << " of " << total << " pixels are road";
}

TEST_F(Level1Frame, TheLeaderCarShowsInItsPaint) {
    const Vector3 paint = Chroma(TemplateColor("car.json", "car"));
    int carPixels = 0;
    for (int y = png.height / 2; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const Vector3 c = ColorAt(png, x, y);
            // The drawing view stands far enough back to keep the finish clear of the top bar, so
            // the paint is lightly hazed by the distance fog.
            if (glm::length(Chroma(c) - paint) < 0.1f && c.r + c.g + c.b > 0.35f) {
                ++carPixels;
            }
        }
    }
    // The drawing view shows the whole width of the road, so the leader is about 24 × 48 pixels of
    // this 540 × 960 frame (48 reference points wide); nothing may cover most of its paint.
    EXPECT_GT(carPixels, 150) << "the car at the start should be plainly visible";
}

TEST_F(Level1Frame, TheHudPromptIsWrittenInTheLowerScreen) {
    // Text is drawn white with a dark outline: bright pixels right next to dark ones.
    int edges = 0;
    for (int y = png.height * 60 / 100; y < png.height * 90 / 100; ++y) {
        for (int x = 0; x + 3 < png.width; ++x) {
            const Vector3 a = ColorAt(png, x, y);
            const Vector3 b = ColorAt(png, x + 3, y);
            const auto bright = [](Vector3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
            const auto dark = [](Vector3 c) { return c.r + c.g + c.b < 0.9f; };
            if ((bright(a) && dark(b)) || (dark(a) && bright(b))) {
                ++edges;
            }
        }
    }
    EXPECT_GT(edges, 300) << "no outlined text found where the prompt goes";
}

// The scenery around the road at the start of level 1, in a tall and in a wide window.
class SceneryFrame : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const TempFolder folder;
        const auto shot = folder / "scenery.png";
        ASSERT_EQ(RunConvoy({"--data-dir", folder.path().string(), "--size", GetParam(), "--windowed", "--mute",
                             "--frames", "40", "--screenshot", shot.string()}),
                  0);
        png = PngFile::Read(shot);
        ASSERT_GT(png.width, 0);
    }

    // Grass is plainly green; the sky and the haze are blue before they are green.
    static bool Grass(Vector3 c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; }
    static bool Sky(Vector3 c) { return c.b > c.r + 0.1f && c.b + 0.02f > c.g; }
    // The edge lines are thin far off, so their pixels are white blended a little with the road.
    static bool White(Vector3 c) { return c.r > 0.78f && c.g > 0.78f && c.b > 0.76f && std::abs(c.r - c.b) < 0.1f; }

    PngFile png;
};

TEST_P(SceneryFrame, GrassLinesTheRoadOnBothSidesAndNoSkyShowsUnderOrBesideIt) {
    const int w = png.width;
    const int h = png.height;
    const auto count = [this](int x0, int x1, int y0, int y1, bool (*test)(Vector3)) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += test(ColorAt(png, x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    const int column = std::max(w / 50, 4);
    const int band = h * 30 / 100;
    EXPECT_GT(count(0, column, h / 2, h / 2 + band / 3, Grass), column * band / 6) << "grass at the left edge";
    EXPECT_GT(count(w - column, w, h / 2, h / 2 + band / 3, Grass), column * band / 6) << "grass at the right edge";
    // Under the road and beside it, down to the frame's edges (the top bar is the heads-up display's).
    const int row = std::max(h / 25, 4);
    EXPECT_EQ(count(0, w / 5, h - row, h, Sky) + count(w - w / 5, w, h - row, h, Sky), 0) << "a strip under the road";
    EXPECT_EQ(count(0, column, h / 8, h, Sky) + count(w - column, w, h / 8, h, Sky), 0) << "a strip beside the road";
    if (w < h) {
        // The white edge lines run between road and grass on both sides, a little below the middle.
        EXPECT_GT(count(0, w * 40 / 100, h * 58 / 100 - 6, h * 58 / 100 + 6, White), 0) << "the left edge line";
        EXPECT_GT(count(w * 60 / 100, w, h * 58 / 100 - 6, h * 58 / 100 + 6, White), 0) << "the right edge line";
    } else {
        // A wide window sees the road run across from the home to the finish: its edge lines lie
        // above and below, clear of the lane dashes nearer the middle.
        EXPECT_GT(count(w * 20 / 100, w * 30 / 100, h / 8, h * 38 / 100, White), 0) << "the far edge line";
        EXPECT_GT(count(w * 20 / 100, w * 30 / 100, h * 75 / 100, h, White), 0) << "the near edge line";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SceneryFrame, ::testing::Values("540x960", "960x540"),
                         [](const auto& shape) { return std::string(shape.index == 0 ? "Portrait" : "Landscape"); });

// Whichever way the camera looks, the sky fills what the world does not: blue overhead and hazy
// grass under the horizon, never a bare pale band, in a tall and in a wide frame.
TEST(Renderer, TheSkyIsBlueOverheadAndHazyGrassBelowTheHorizon) {
    const auto window = HiddenWindow(480, 480);
    engine::Renderer renderer;
    engine::Scene scene;
    AddCamera(scene, {0.0f, 10.0f, -20.0f}, engine::Euler(2.0f, 180.0f, 0.0f));
    scene.Tick();
    for (const auto& [width, height] : {std::pair{270, 480}, std::pair{480, 270}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        engine::Screen::SetResolution(width, height);
        renderer.Render(scene, width, height);
        int w = 0;
        int h = 0;
        const auto pixels = renderer.ReadPixels(w, h);
        ASSERT_EQ(w, width);
        const auto at = [&](int x, int y) {
            const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            return Vector3(p[0], p[1], p[2]) / 255.0f;
        };
        for (const int x : {0, w / 2, w - 1}) {
            const Vector3 top = at(x, 0);
            const Vector3 bottom = at(x, h - 1);
            EXPECT_GT(top.b, top.r + 0.3f) << "sky blue at the top, column " << x;
            EXPECT_GT(bottom.g, bottom.b) << "grass under the horizon, column " << x;
        }
    }
}

// Looking down at an empty world, every pixel is the hazy far grass, and looking up every pixel
// is sky: the frame's clear and the sky's band meet without a seam.
TEST(Renderer, AnEmptyWorldIsFarGrassLookingDownAndSkyLookingUp) {
    const auto window = HiddenWindow(270, 480);
    engine::Renderer renderer;
    engine::Scene scene;
    engine::GameObject& eye = scene.CreateGameObject("Camera");
    eye.AddComponent<engine::Camera>();
    scene.Tick();
    engine::Screen::SetResolution(270, 480);
    const struct {
        float pitch;
        bool sky;
    } views[] = {{60.0f, false}, {90.0f, false}, {-60.0f, true}};
    for (const auto& view : views) {
        SCOPED_TRACE(testing::Message() << "pitch " << view.pitch);
        eye.transform().SetPositionAndRotation({0.0f, 10.0f, 0.0f}, engine::Euler(view.pitch, 0.0f, 0.0f));
        renderer.Render(scene, 270, 480);
        int w = 0;
        int h = 0;
        const auto pixels = renderer.ReadPixels(w, h);
        ASSERT_EQ(w, 270);
        int wrong = 0;
        for (int y = 0; y < h; y += 8) {
            for (int x = 0; x < w; x += 8) {
                const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
                const bool blue = p[2] > p[0] + 60 && p[2] > p[1];
                const bool grass = p[1] > p[2] && p[1] > p[0];
                wrong += (view.sky ? blue : grass) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The grass field shows its darker patches: seen from overhead, two greens, the darker one
// covering a few cells in ten, never most of the field.
TEST(Renderer, TheGrassFieldShowsAFewDarkerPatches) {
    const auto window = HiddenWindow(240, 240);
    engine::Renderer renderer;
    engine::Scene scene;
    AddCamera(scene, {100.0f, 40.0f, 100.0f}, engine::Euler(90.0f, 0.0f, 0.0f));
    engine::GameObject& field = scene.CreateGameObject("grass");
    field.transform().SetLocalScale({900.0f, 1.0f, 900.0f});
    auto& shape = field.AddComponent<engine::MeshRenderer>();
    shape.SetMesh(engine::ProceduralMeshes::Find("grass_field"));
    shape.SetMaterial({{0.42f, 0.65f, 0.34f, 1.0f}, {0.0f, 0.0f, 0.0f}});
    scene.Tick();
    engine::Screen::SetResolution(240, 240);
    renderer.Render(scene, 240, 240);
    int w = 0;
    int h = 0;
    const auto pixels = renderer.ReadPixels(w, h);
    ASSERT_EQ(w, 240);
    int brightest = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        brightest = std::max<int>(brightest, pixels[i + 1]);
    }
    int darker = 0;
    int total = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        ++total;
        darker += pixels[i + 1] < brightest - 8 ? 1 : 0;
    }
    EXPECT_GT(darker, total / 20) << "some cells are darker patches";
    EXPECT_LT(darker, total / 2) << "the plain grass is most of the field";
}

// A thousand cars cost the same draws as one: they are one mesh with one material.
TEST(Renderer, DrawCallsStayFlatFromOneCarToAThousand) {
    const auto window = HiddenWindow(270, 480);
    const engine::LogCapture log;
    engine::Renderer renderer;
    engine::Scene scene;
    engine::Screen::SetResolution(window->pixelWidth(), window->pixelHeight());
    AddCamera(scene, {0.0f, 14.0f, -14.0f}, engine::Euler(40.0f, 0.0f, 0.0f));
    const auto addCar = [&scene](float x, float z) {
        engine::GameObject& car = scene.CreateGameObject("Car");
        car.transform().SetPosition({x, 0.685f, z});
        car.transform().SetLocalScale({1.41f, 1.37f, 2.64f});
        auto& mesh = car.AddComponent<engine::MeshRenderer>();
        mesh.SetMesh(engine::ProceduralMeshes::Find("car"));
        mesh.SetMaterial({{0.9f, 0.2f, 0.15f, 1.0f}, {0.0f, 0.0f, 0.0f}});
    };
    // The scenery round the road: a grass field, the road's markings and the props beside it.
    const auto addFlat = [&scene](const char* mesh, Vector3 scale, engine::Vector4 color) {
        engine::GameObject& flat = scene.CreateGameObject(mesh);
        flat.transform().SetLocalScale(scale);
        auto& shape = flat.AddComponent<engine::MeshRenderer>();
        shape.SetMesh(engine::ProceduralMeshes::Find(mesh));
        shape.SetMaterial({color, {0.0f, 0.0f, 0.0f}});
    };
    addFlat("grass_field", {900.0f, 1.0f, 900.0f}, {0.42f, 0.65f, 0.34f, 1.0f});
    addFlat("road_markings", {30.0f, 1.0f, 70.0f}, {0.96f, 0.95f, 0.92f, 1.0f});
    const int props = scene.CreateGameObject("Decoration").AddComponent<engine::Scenery>().propCount();
    scene.Tick();
    addCar(0.0f, 0.0f);
    renderer.Render(scene, window->pixelWidth(), window->pixelHeight());
    const engine::FrameStats one = renderer.lastFrame();
    for (int i = 1; i < 1000; ++i) {
        addCar(static_cast<float>(i % 20 - 10) * 2.0f, static_cast<float>(i / 20) * 3.5f);
    }
    renderer.Render(scene, window->pixelWidth(), window->pixelHeight());
    const engine::FrameStats thousand = renderer.lastFrame();
    ASSERT_GT(props, 10);
    const auto scenery = static_cast<std::size_t>(props + 2);
    EXPECT_EQ(one.instances, 1u + scenery);
    EXPECT_EQ(thousand.instances, 1000u + scenery);
    EXPECT_EQ(thousand.drawCalls, one.drawCalls);
    EXPECT_LE(thousand.drawCalls, 8) << "sky, cars, shadows, grass, markings, trees, rocks, bushes";

    int width = 0;
    int height = 0;
    const auto pixels = renderer.ReadPixels(width, height);
    ASSERT_EQ(width, window->pixelWidth());
    const std::uint8_t* centre = pixels.data() + (static_cast<std::size_t>(height / 2) * width + width / 2) * 4;
    EXPECT_GT(centre[0], centre[2] + 40) << "the middle of the picture is full of red cars";
    EXPECT_EQ(log.Count("OpenGL refused"), 0u) << "every GL call is one the driver takes";
}

// A drawn route is dozens of little quads, each its own object: they cost one draw, and look
// exactly as the same quads in one mesh do.
TEST(Renderer, ARouteOfSmallPiecesIsOneDrawAndLooksAsOneMesh) {
    const auto window = HiddenWindow(270, 480);
    const engine::LogCapture log;
    const engine::Material paint{{0.2f, 0.6f, 0.95f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    const auto quad = [](const std::vector<Vector3>& corners, std::vector<std::uint32_t> triangles) {
        auto mesh = std::make_shared<engine::Mesh>("piece");
        mesh->SetVertices(corners);
        mesh->SetNormals(std::vector<Vector3>(corners.size(), Vector3(0.0f, 1.0f, 0.0f)));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    };
    // One piece's corners about its own origin, and where each piece stands and how it turns.
    const std::vector<Vector3> corners{
        {-0.4f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f}, {-0.4f, 0.0f, 0.5f}, {0.4f, 0.0f, 0.5f}};
    const std::vector<std::uint32_t> triangles{0, 2, 1, 2, 3, 1};
    constexpr int kPieces = 40;
    const auto pose = [](int i) {
        const float t = static_cast<float>(i);
        return std::pair(Vector3(std::sin(t * 0.3f) * 2.0f, 0.05f, t * 0.5f), engine::Euler(0.0f, t * 3.0f, 0.0f));
    };
    const auto frame = [&](bool pieces, engine::FrameStats& stats) {
        engine::Renderer renderer;
        engine::Scene scene;
        engine::Screen::SetResolution(window->pixelWidth(), window->pixelHeight());
        engine::GameObject& eye = scene.CreateGameObject("Camera");
        eye.transform().SetPositionAndRotation({0.0f, 14.0f, -6.0f}, engine::Euler(50.0f, 0.0f, 0.0f));
        eye.AddComponent<engine::Camera>();
        std::vector<Vector3> all;
        std::vector<std::uint32_t> allTriangles;
        for (int i = 0; i < kPieces; ++i) {
            engine::GameObject& piece = scene.CreateGameObject("Line");
            const auto [at, turn] = pose(i);
            piece.transform().SetPositionAndRotation(at, turn);
            if (pieces) {
                auto& shape = piece.AddComponent<engine::MeshRenderer>();
                shape.SetMesh(quad(corners, triangles));
                shape.SetMaterial(paint);
                continue;
            }
            for (const std::uint32_t corner : triangles) {
                allTriangles.push_back(static_cast<std::uint32_t>(all.size()) + corner);
            }
            for (const Vector3& corner : corners) {
                all.push_back(piece.transform().TransformPoint(corner));
            }
        }
        if (!pieces) {
            auto& shape = scene.CreateGameObject("Route").AddComponent<engine::MeshRenderer>();
            shape.SetMesh(quad(all, allTriangles));
            shape.SetMaterial(paint);
        }
        scene.Tick();
        renderer.Render(scene, window->pixelWidth(), window->pixelHeight());
        stats = renderer.lastFrame();
        int width = 0;
        int height = 0;
        return renderer.ReadPixels(width, height);
    };
    engine::FrameStats separate;
    engine::FrameStats merged;
    const std::vector<std::uint8_t> piecesPicture = frame(true, separate);
    const std::vector<std::uint8_t> meshPicture = frame(false, merged);
    EXPECT_EQ(separate.drawCalls, merged.drawCalls) << "forty pieces of one paint draw as one";
    ASSERT_EQ(piecesPicture.size(), meshPicture.size());
    std::size_t blue = 0;
    std::size_t unlike = 0;
    for (std::size_t i = 0; i < piecesPicture.size(); i += 4) {
        blue += piecesPicture[i + 2] > piecesPicture[i] + 60 ? 1 : 0;
        for (std::size_t c = 0; c < 3; ++c) {
            unlike += std::abs(piecesPicture[i + c] - meshPicture[i + c]) > 2 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, piecesPicture.size() / 4 / 100) << "the route shows";
    EXPECT_LE(unlike, piecesPicture.size() / 4 / 500) << "pixels the pieces draw unlike the one mesh";
    EXPECT_EQ(log.Count("OpenGL refused"), 0u);
}

// The whole renderer, user interface included, on an OpenGL ES 3.0 context: the GL the game uses is
// what a phone has, so a phone build is a build change.
TEST(Renderer, DrawsTheSameOnOpenGlEs) {
    engine::WindowOptions options;
    options.width = 270;
    options.height = 480;
    options.hidden = true;
    options.openGlEs = true;
    std::unique_ptr<engine::Window> window;
    try {
        window = engine::Window::Open(options);
    } catch (const engine::WindowError& error) {
        // Mesa has had ES contexts for years; their absence is a broken machine, not a pass.
        FAIL() << error.what();
    }
    const engine::LogCapture log;
    engine::Renderer renderer;
    engine::Scene scene;
    engine::Screen::SetResolution(window->pixelWidth(), window->pixelHeight());
    AddCamera(scene, {0.0f, 3.0f, -6.0f}, engine::Euler(20.0f, 0.0f, 0.0f));
    engine::GameObject& car = scene.CreateGameObject("Car");
    car.transform().SetPosition({0.0f, 0.685f, 0.0f});
    car.transform().SetLocalScale({1.41f, 1.37f, 2.64f});
    auto& mesh = car.AddComponent<engine::MeshRenderer>();
    mesh.SetMesh(engine::ProceduralMeshes::Find("car"));
    mesh.SetMaterial({{0.9f, 0.2f, 0.15f, 1.0f}, {0.0f, 0.0f, 0.0f}});
    engine::GameObject& label = scene.CreateGameObject("label");
    label.transform().SetPosition({0.0f, 2.5f, 0.0f});
    label.AddComponent<engine::Text>().SetText("+3");
    scene.Tick();
    renderer.Render(scene, window->pixelWidth(), window->pixelHeight());
    EXPECT_GT(renderer.lastFrame().uiDrawCalls, 0) << "the label went through the user interface";
    int width = 0;
    int height = 0;
    const auto pixels = renderer.ReadPixels(width, height);
    int red = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        red += pixels[i] > pixels[i + 2] + 60 && pixels[i] > pixels[i + 1] + 40 ? 1 : 0;
    }
    EXPECT_GT(red, 500) << "the car shows";
    EXPECT_EQ(log.Count("OpenGL refused"), 0u);
}

}  // namespace
