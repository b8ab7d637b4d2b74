// SPDX-License-Identifier: MIT
#include "engine/render/Renderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/render/UiOverlay.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace engine {

namespace {

// Art direction: a bright day, a warm sun from behind the player's shoulder, a blue sky.
const Vector3 kSkyColor(0.431f, 0.776f, 0.961f);
const Vector3 kHorizonColor(0.847f, 0.945f, 1.0f);
// The grass as it looks far off in the haze: what the sky shows below the horizon, so that the
// world never ends in a bare strip whichever way the camera looks.
const Vector3 kFarGrassColor(0.72f, 0.88f, 0.78f);
const Vector3 kSunColor(1.0f, 0.95f, 0.85f);
const Vector3 kAmbientSky(0.55f, 0.62f, 0.72f);
const Vector3 kAmbientGround(0.42f, 0.36f, 0.30f);
// Looking further down than this, the sky is all far grass (the sky shader's 0.08).
constexpr float kSkyGroundBelow = 0.08f;
// The haze thickens from this far off to that far off, in metres from the camera.
constexpr float kFogStart = 45.0f;
constexpr float kFogEnd = 160.0f;

// Every lit mesh in the game is low-poly and flat-faced, so the sun and sky light are worked out per
// vertex; a pixel only adds what changes with its own distance across the road's few big faces: the
// rim and the haze.
// The rim and the haze, from the way to the eye and how squarely the face meets it.
constexpr const char* kHaze = R"(
uniform vec3 uFogColor;
uniform vec2 uFog;   // where the haze starts, and 1 over the distance it takes to thicken
vec3 Hazed(vec3 lit, vec3 toEye, float facing) {
    float square = dot(toEye, toEye);
    float inverse = inversesqrt(square);
    float distance = square * inverse;
    // A soft rim keeps dark sides from going muddy on a small screen.
    float edge = 1.0 - max(facing * inverse, 0.0);
    float rim = edge * edge * edge * 0.15;
    float fog = clamp((distance - uFog.x) * uFog.y, 0.0, 1.0);
    return mix(lit + rim, uFogColor, fog * 0.7);
}
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aPaint;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec3 vLit;
out vec3 vToEye;
out float vFacing;
#ifdef FIELD_CELLS
out vec2 vCell;
#endif
void main() {
#ifdef FIELD_CELLS
    vCell = (aPosition.xz + 0.5) * float(FIELD_CELLS);
#endif
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vToEye = uCameraPosition - world.xyz;
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 base = mix(aPaint.rgb, aPaint.rgb * uColor.rgb, aPaint.a);
    vLit = base * (ambient + uSunColor * sun * 0.75) + uEmissive;
    // Faces are flat, so how squarely one faces the eye, unnormalised, is linear across it.
    vFacing = dot(n, vToEye);
#ifdef VERTEX_HAZE
    vLit = Hazed(vLit, vToEye, vFacing);
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vLit;
in vec3 vToEye;
in float vFacing;
uniform vec4 uColor;
out vec4 fragColor;
#ifdef FIELD_CELLS
// A field's darker patches are picked per cell here, not painted on thousands of little faces.
in vec2 vCell;
uniform vec3 uEmissive;
uniform vec3 uPatchTint;
uint Hash(uint x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
#endif
void main() {
#ifdef VERTEX_HAZE
    fragColor = vec4(vLit, uColor.a);
#else
    vec3 lit = vLit;
#ifdef FIELD_CELLS
    ivec2 cell = clamp(ivec2(floor(vCell)), ivec2(0), ivec2(FIELD_CELLS - 1));
    if (Hash(uint(cell.x * FIELD_CELLS + cell.y)) % 5u == 0u) {
        lit = uEmissive + (vLit - uEmissive) * uPatchTint;
    }
#endif
    fragColor = vec4(Hazed(lit, vToEye, vFacing), uColor.a);
#endif
}
)";

// Stretches the quad over the ground plane by the two radii, and lifts it 0.02 above the given
// height so that it does not lie in the same plane as the ground.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aShadow;   // centre x, centre z, radius x, radius z
layout(location = 2) in vec2 aHeight;   // ground height, strength
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
    vLocal = aCorner;
    vStrength = aHeight.y;
    vec3 world = vec3(aShadow.x + aCorner.x * aShadow.z, aHeight.x + 0.02, aShadow.y + aCorner.y * aShadow.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full darkness reaches out to 0.35 of the radius and fades to nothing at 1. The quad's corners
// lie at about 1.41, so they come out fully transparent and the square never shows.
constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * 0.38 * vStrength;
    fragColor = vec4(0.12, 0.08, 0.05, a);
}
)";

// Corners run from -1 to 1, hence the half: a size of 0.1 gives a square 0.1 wide. vLocal keeps
// the unturned corner, because the round mask is measured in the square's own frame.
constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;   // xyz, size
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
    float c = cos(aRotation);
    float s = sin(aRotation);
    vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vLocal = aCorner;
    vColor = aColor;
    vec3 world = aCentre.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * aCentre.w * 0.5;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A round particle that starts at full alpha would be drawn as a square until it fades to 0.99 or
// below, so the alpha of a particle effect also chooses its shape.
constexpr const char* kBillboardFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // Soft round particles; confetti pieces are squares, told apart by their full alpha.
    float r = length(vLocal);
    float edge = vColor.a > 0.99 ? 1.0 : 1.0 - smoothstep(0.6, 1.0, r);
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

// The ribbon passes its own colour for each layer; no light or fog is applied.
constexpr const char* kFlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The sky is coloured by where each pixel looks, not by its height on the screen, so that it
// stays right however the camera turns: blue overhead, pale at the horizon, hazy grass below.
// It lies on the far plane and is drawn after the opaque world, so only pixels nothing else
// covered are shaded for it. Well under the horizon it is one flat colour, the frame's clear
// colour, so it is drawn only over the rows that look higher than that.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uBand;   // the rows it covers, bottom and top, from -1 to 1
out vec3 vDirection;
void main() {
    vec2 corner = vec2(aCorner.x, aCorner.y < 0.0 ? uBand.x : uBand.y);
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The direction's y is the sine of the viewing angle above the horizon. Full sky blue is reached
// at 0.45, about 27 degrees up, while the ground colour takes over by 0.08, under 5 degrees down.
// Both sides start from uHorizon at zero, so there is no seam.
constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    vec3 above = mix(uHorizon, uSky, smoothstep(0.0, 0.45, up));
    vec3 below = mix(uHorizon, uGround, smoothstep(0.0, 0.08, -up));
    fragColor = vec4(up >= 0.0 ? above : below, 1.0);
}
)";

// A mesh as the GPU holds it: its vertices with normals and paint, its triangles, and the vertex
// array that also reads the shared instance buffer.
struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    Vector2 halfFootprint{0.0f};  // half its local extent along x and z
    Vector3 largestFace{0.0f};    // the most any one triangle spans along x, y and z
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    int indexCount = 0;
};

// The world is drawn multisampled, then resolved straight into the window's back buffer, where the
// user interface goes on top. A copy of the finished frame is kept only when asked for, so that a
// screenshot can still be read after the buffers swapped.
struct FrameTargets {
    int width = 0;
    int height = 0;
    GlRenderbuffer msaaColor;
    GlRenderbuffer msaaDepth;
    GlFramebuffer msaa;
    GlRenderbuffer keptColor;
    GlFramebuffer kept;

    FrameTargets(int targetWidth, int targetHeight, int samples, bool keepFrame)
        : width(targetWidth), height(targetHeight) {
        Gl::RenderbufferStorage(msaaColor, Gl::WindowColorFormat(), samples, width, height);
        Gl::RenderbufferStorage(msaaDepth, GlPixelFormat::Depth24, samples, width, height);
        Gl::BindFramebuffer(GlFramebufferTarget::ReadAndDraw, msaa);
        Gl::AttachRenderbuffer(GlAttachment::Color, msaaColor);
        Gl::AttachRenderbuffer(GlAttachment::Depth, msaaDepth);

        if (keepFrame) {
            Gl::RenderbufferStorage(keptColor, GlPixelFormat::Rgba8, 0, width, height);
            Gl::BindFramebuffer(GlFramebufferTarget::ReadAndDraw, kept);
            Gl::AttachRenderbuffer(GlAttachment::Color, keptColor);
        }
        Gl::BindDefaultFramebuffer(GlFramebufferTarget::ReadAndDraw);
    }
};

// Each shader with the uniforms it is fed, found once when it links.
struct LitShader {
    // Where the rim and haze are worked out: at each pixel, or at the corners of faces small
    // enough that no one could tell; a field also paints its darker patches, field cells across.
    enum class Haze : std::uint8_t { PerPixel, PerVertex };

    explicit LitShader(Haze haze, int fieldCells = 0)
        : patched(fieldCells > 0),
          program(patched ? "field" : haze == Haze::PerVertex ? "lit corners" : "lit",
                  Defines(haze, fieldCells) + kHaze + kLitVertex, Defines(haze, fieldCells) + kHaze + kLitFragment) {}

    static std::string Defines(Haze haze, int fieldCells) {
        std::string defines = haze == Haze::PerVertex ? "#define VERTEX_HAZE\n" : "";
        if (fieldCells > 0) {
            defines += fmt::format("precision highp int;\n#define FIELD_CELLS {}\n", fieldCells);
        }
        return defines;
    }

    bool patched;
    GlProgram program;
    GlUniform viewProjection = program.Uniform("uViewProjection");
    GlUniform color = program.Uniform("uColor");
    GlUniform emissive = program.Uniform("uEmissive");
    GlUniform sunDirection = program.Uniform("uSunDirection");
    GlUniform sunColor = program.Uniform("uSunColor");
    GlUniform ambientSky = program.Uniform("uAmbientSky");
    GlUniform ambientGround = program.Uniform("uAmbientGround");
    GlUniform fogColor = program.Uniform("uFogColor");
    GlUniform cameraPosition = program.Uniform("uCameraPosition");
    GlUniform fog = program.Uniform("uFog");
    GlUniform patchTint = patched ? program.Uniform("uPatchTint") : GlUniform();
};

struct ShadowShader {
    GlProgram program{"shadow", kShadowVertex, kShadowFragment};
    GlUniform viewProjection = program.Uniform("uViewProjection");
};

struct BillboardShader {
    GlProgram program{"billboard", kBillboardVertex, kBillboardFragment};
    GlUniform viewProjection = program.Uniform("uViewProjection");
    GlUniform cameraRight = program.Uniform("uCameraRight");
    GlUniform cameraUp = program.Uniform("uCameraUp");
};

struct FlatShader {
    GlProgram program{"ribbon", kFlatVertex, kFlatFragment};
    GlUniform viewProjection = program.Uniform("uViewProjection");
    GlUniform color = program.Uniform("uColor");
};

struct SkyShader {
    GlProgram program{"sky", kSkyVertex, kSkyFragment};
    GlUniform inverseViewProjection = program.Uniform("uInverseViewProjection");
    GlUniform cameraPosition = program.Uniform("uCameraPosition");
    GlUniform sky = program.Uniform("uSky");
    GlUniform horizon = program.Uniform("uHorizon");
    GlUniform ground = program.Uniform("uGround");
    GlUniform band = program.Uniform("uBand");
};

}  // namespace

struct Renderer::Impl {
    RendererOptions options;
    LitShader lit{LitShader::Haze::PerPixel};
    LitShader litCorners{LitShader::Haze::PerVertex};
    LitShader field{LitShader::Haze::PerPixel, ProceduralMeshes::kGrassCells};
    ShadowShader shadow;
    BillboardShader billboard;
    FlatShader flat;
    SkyShader sky;
    std::unique_ptr<UiOverlay> ui;

    std::map<const Mesh*, GpuMesh> meshes;
    GlBuffer instanceBuffer;
    // Small pieces drawn once each (a drawn route is dozens of two-triangle quads) go to the GPU
    // together: their corners moved into the world here, one draw for each look.
    GlVertexArray piecesVao;
    GlBuffer pieceVertices;
    GlBuffer pieceIndices;
    std::vector<std::uint32_t> pieceCorners;
    struct PieceGroup {
        const LitShader* shader = nullptr;
        Material material;
        std::vector<std::size_t> batches;
    };
    std::vector<PieceGroup> pieceGroups;
    std::vector<int> pieceGroupOf;  // by batch; -1 for a batch drawn on its own
    GlBuffer quadBuffer;
    GlVertexArray shadowVao;
    GlBuffer shadowBuffer;
    GlVertexArray billboardVao;
    GlBuffer billboardBuffer;
    GlVertexArray ribbonVao;
    GlBuffer ribbonBuffer;
    GlVertexArray skyVao;

    // Empty until the first Render, which is how ReadPixels knows there is no picture yet.
    std::optional<FrameTargets> targets;
    int samples = 1;

    RenderList list;
    FrameStats stats;
    bool reportedGlError = false;
    bool checkGlErrors = true;  // on the first frame at each size: asking waits on the GPU
    std::vector<float> scratch;
    // This frame's batches by how they are drawn: opaque ones by footprint, then the see-through.
    std::vector<std::pair<float, std::size_t>> opaque;
    std::vector<std::size_t> opaqueOrder;
    std::vector<std::size_t> transparent;

    explicit Impl(RendererOptions rendererOptions) : options(std::move(rendererOptions)) {
        ui = std::make_unique<UiOverlay>(options.fontFile);
        samples = std::clamp(options.msaaSamples, 1, std::max(1, Gl::MaxSamples()));

        // The unit quad, then one triangle that covers the whole screen (no seam shaded twice).
        const float quad[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f,
                              -1.0f, -1.0f, -1.0f, 3.0f, 3.0f,  -1.0f};
        Gl::BindBuffer(GlBufferTarget::Vertices, quadBuffer);
        Gl::BufferData(GlBufferTarget::Vertices, quad, GlBufferUsage::Static);

        // Sky, shadows and billboards all draw the unit quad: its corners are their attribute 0.
        const auto bindQuadCorners = [this] {
            Gl::BindBuffer(GlBufferTarget::Vertices, quadBuffer);
            Gl::VertexAttribute({.location = 0, .floats = 2, .stride = 2 * sizeof(float)});
        };
        Gl::BindVertexArray(skyVao);
        bindQuadCorners();

        Gl::BindVertexArray(shadowVao);
        bindQuadCorners();
        Gl::BindBuffer(GlBufferTarget::Vertices, shadowBuffer);
        Gl::VertexAttribute({.location = 1, .floats = 4, .stride = 6 * sizeof(float), .divisor = 1});
        Gl::VertexAttribute(
            {.location = 2, .floats = 2, .stride = 6 * sizeof(float), .offset = 4 * sizeof(float), .divisor = 1});

        Gl::BindVertexArray(billboardVao);
        bindQuadCorners();
        Gl::BindBuffer(GlBufferTarget::Vertices, billboardBuffer);
        Gl::VertexAttribute({.location = 1, .floats = 4, .stride = 9 * sizeof(float), .divisor = 1});
        Gl::VertexAttribute(
            {.location = 2, .floats = 4, .stride = 9 * sizeof(float), .offset = 4 * sizeof(float), .divisor = 1});
        Gl::VertexAttribute(
            {.location = 3, .floats = 1, .stride = 9 * sizeof(float), .offset = 8 * sizeof(float), .divisor = 1});

        Gl::BindVertexArray(ribbonVao);
        Gl::BindBuffer(GlBufferTarget::Vertices, ribbonBuffer);
        Gl::VertexAttribute({.location = 0, .floats = 3, .stride = 3 * sizeof(float)});

        Gl::BindVertexArray(piecesVao);
        BindMeshAttributes(pieceVertices, pieceIndices);
        Gl::UnbindVertexArray();
    }

    // A lit mesh's corners (position, normal, paint) and indices, with the per-instance matrices
    // from the shared instance buffer, into the vertex array bound.
    void BindMeshAttributes(const GlBuffer& vertices, const GlBuffer& indices) {
        Gl::BindBuffer(GlBufferTarget::Vertices, vertices);
        constexpr std::size_t kStride = 10 * sizeof(float);
        Gl::VertexAttribute({.location = 0, .floats = 3, .stride = kStride});
        Gl::VertexAttribute({.location = 1, .floats = 3, .stride = kStride, .offset = 3 * sizeof(float)});
        Gl::VertexAttribute({.location = 6, .floats = 4, .stride = kStride, .offset = 6 * sizeof(float)});
        Gl::BindBuffer(GlBufferTarget::Indices, indices);
        Gl::BindBuffer(GlBufferTarget::Vertices, instanceBuffer);
        for (unsigned int column = 0; column < 4; ++column) {
            Gl::VertexAttribute({.location = 2 + column,
                                 .floats = 4,
                                 .stride = sizeof(Matrix4),
                                 .offset = column * 4 * sizeof(float),
                                 .divisor = 1});
        }
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void EnsureTargets(int width, int height) {
        if (targets && targets->width == width && targets->height == height) {
            return;
        }
        targets.reset();  // the old size's memory goes before the new size's is taken
        targets.emplace(width, height, samples, options.keepFrame);
        checkGlErrors = true;
    }

    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh) {
        const auto known = meshes.find(mesh.get());
        if (known != meshes.end()) {
            if (known->second.mesh.lock() == mesh && known->second.version == mesh->version()) {
                return known->second;
            }
            meshes.erase(known);  // changed since, or another mesh at a freed one's address
        }
        GpuMesh& gpu = meshes[mesh.get()];
        gpu.mesh = mesh;
        gpu.version = mesh->version();
        scratch.clear();
        const auto& positions = mesh->vertices();
        const auto& normals = mesh->normals();
        const auto& colors = mesh->colors();
        Vector3 low(0.0f);
        Vector3 high(0.0f);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            low = i == 0 ? positions[i] : glm::min(low, positions[i]);
            high = i == 0 ? positions[i] : glm::max(high, positions[i]);
            const Vector4 paint = i < colors.size() ? colors[i] : Vector4(1.0f);
            scratch.insert(scratch.end(), {positions[i].x, positions[i].y, positions[i].z, normals[i].x, normals[i].y,
                                           normals[i].z, paint.r, paint.g, paint.b, paint.a});
        }
        gpu.halfFootprint = Vector2(high.x - low.x, high.z - low.z) * 0.5f;
        gpu.largestFace = Vector3(0.0f);
        const auto& corners = mesh->triangles();
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            const Vector3& a = positions[corners[i]];
            const Vector3& b = positions[corners[i + 1]];
            const Vector3& c = positions[corners[i + 2]];
            gpu.largestFace = glm::max(gpu.largestFace, glm::max(glm::max(a, b), c) - glm::min(glm::min(a, b), c));
        }
        Gl::BindVertexArray(gpu.vao);
        // The per-instance matrices come from the shared instance buffer, refilled for each draw.
        BindMeshAttributes(gpu.vertices, gpu.indices);
        Gl::BindBuffer(GlBufferTarget::Vertices, gpu.vertices);
        Gl::BufferData(GlBufferTarget::Vertices, scratch, GlBufferUsage::Static);
        const auto& triangles = mesh->triangles();
        Gl::BufferData(GlBufferTarget::Indices, triangles, GlBufferUsage::Static);
        gpu.indexCount = static_cast<int>(triangles.size());
        Gl::UnbindVertexArray();
        return gpu;
    }

    // Runs after the scene is collected. The batches hold shared pointers, so a mesh about to be
    // drawn cannot have expired here.
    void ForgetFreedMeshes() {
        std::erase_if(meshes, [](const auto& entry) { return entry.second.mesh.expired(); });
    }

    // The rows of the screen, from -1 at the bottom to 1 at the top, where a pixel looks higher
    // than the flat far grass; none when the camera looks down at the ground. Sampled over a grid
    // and widened by a step of it, so that no row in between is missed.
    static std::optional<Vector2> SkyBand(const Matrix4& inverseViewProjection, const Vector3& eye) {
        constexpr int kRows = 48;
        constexpr int kColumns = 8;
        constexpr float kMargin = 0.02f;
        const auto ndc = [](int i, int steps) { return -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(steps); };
        int low = kRows + 1;
        int high = -1;
        for (int row = 0; row <= kRows; ++row) {
            for (int column = 0; column <= kColumns; ++column) {
                const Vector4 far = inverseViewProjection * Vector4(ndc(column, kColumns), ndc(row, kRows), 1.0f, 1.0f);
                const Vector3 direction = glm::normalize(Vector3(far) / far.w - eye);
                if (direction.y > -kSkyGroundBelow - kMargin) {
                    low = std::min(low, row);
                    high = std::max(high, row);
                    break;
                }
            }
        }
        if (high < 0) {
            return std::nullopt;
        }
        return Vector2(ndc(std::max(low - 1, 0), kRows), ndc(std::min(high + 1, kRows), kRows));
    }

    // Where nothing opaque was drawn the depth is still the cleared far plane, and the sky passes.
    void DrawSky(const Camera& camera, const Matrix4& viewProjection) {
        const Matrix4 inverseViewProjection = glm::inverse(viewProjection);
        const std::optional<Vector2> band = SkyBand(inverseViewProjection, camera.transform().position());
        if (!band) {
            return;
        }
        Gl::DepthMask(false);
        sky.program.Use();
        sky.program.SetUniform(sky.inverseViewProjection, inverseViewProjection);
        sky.program.SetUniform(sky.band, *band);
        sky.program.SetUniform(sky.cameraPosition, camera.transform().position());
        sky.program.SetUniform(sky.sky, kSkyColor);
        sky.program.SetUniform(sky.horizon, kHorizonColor);
        sky.program.SetUniform(sky.ground, kFarGrassColor);
        Gl::BindVertexArray(skyVao);
        Gl::DrawArrays(GlPrimitive::Triangles, 0, 6);
        ++stats.drawCalls;
    }

    // The opaque batches nearest first, so that the depth test turns away the pixels they hide
    // before they are shaded. Everything stands on the ground and the road, so the smaller a
    // batch's footprint the nearer the camera it is: props and cars, then markings, the road,
    // and the wide grass field last.
    void SortBatches() {
        opaque.clear();
        transparent.clear();
        const auto& batches = list.batches();
        for (std::size_t i = 0; i < batches.size(); ++i) {
            const DrawBatch& batch = batches[i];
            if (batch.material.color.a < 0.999f) {
                transparent.push_back(i);
                continue;
            }
            const Vector2 half = Upload(batch.mesh).halfFootprint;
            float reach = 0.0f;
            for (const Matrix4& world : batch.instances) {
                reach = std::max(reach, glm::length(Vector3(world[0])) * half.x + glm::length(Vector3(world[2])) * half.y);
            }
            opaque.emplace_back(reach, i);
        }
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        opaqueOrder.clear();
        for (const auto& entry : opaque) {
            opaqueOrder.push_back(entry.second);
        }
    }

    void UseLit(const LitShader& shader, const Camera& camera, const Matrix4& viewProjection) {
        const GlProgram& program = shader.program;
        program.Use();
        program.SetUniform(shader.viewProjection, viewProjection);
        program.SetUniform(shader.sunDirection, glm::normalize(Vector3(-0.35f, 0.85f, -0.45f)));
        program.SetUniform(shader.sunColor, kSunColor);
        program.SetUniform(shader.ambientSky, kAmbientSky);
        program.SetUniform(shader.ambientGround, kAmbientGround);
        program.SetUniform(shader.fogColor, kHorizonColor);
        program.SetUniform(shader.cameraPosition, camera.transform().position());
        program.SetUniform(shader.fog, Vector2(kFogStart, 1.0f / (kFogEnd - kFogStart)));
        if (shader.patched) {
            program.SetUniform(shader.patchTint, ProceduralMeshes::GrassPatchTint());
        }
    }

    // Whether every face of every instance is small enough in the world to take its rim and
    // haze from its corners.
    static bool SmallFaces(const DrawBatch& batch, const GpuMesh& gpu) {
        constexpr float kSmallFace = 10.0f;  // metres
        for (const Matrix4& world : batch.instances) {
            const Vector3 span = glm::abs(Vector3(world[0])) * gpu.largestFace.x +
                                 glm::abs(Vector3(world[1])) * gpu.largestFace.y +
                                 glm::abs(Vector3(world[2])) * gpu.largestFace.z;
            if (std::max({span.x, span.y, span.z}) > kSmallFace) {
                return false;
            }
        }
        return true;
    }

    const LitShader& ShaderFor(const DrawBatch& batch, const GpuMesh& gpu) const {
        return batch.mesh->name() == "grass_field" ? field : SmallFaces(batch, gpu) ? litCorners : lit;
    }

    // Batches of one small piece each that look the same (one shader, one material) are drawn
    // as one; a group is drawn where its first piece comes in the order.
    void GroupPieces(const std::vector<std::size_t>& order) {
        constexpr int kPieceCorners = 24;
        pieceGroups.clear();
        pieceGroupOf.assign(list.batches().size(), -1);
        for (const std::size_t index : order) {
            const DrawBatch& batch = list.batches()[index];
            const GpuMesh& gpu = Upload(batch.mesh);
            if (batch.instances.size() != 1 || gpu.indexCount > kPieceCorners) {
                continue;
            }
            const LitShader* shader = &ShaderFor(batch, gpu);
            const auto same = std::find_if(pieceGroups.begin(), pieceGroups.end(), [&](const PieceGroup& group) {
                return group.shader == shader && group.material.color == batch.material.color &&
                       group.material.emissive == batch.material.emissive;
            });
            if (same != pieceGroups.end()) {
                same->batches.push_back(index);
            } else {
                pieceGroups.push_back(PieceGroup{.shader = shader, .material = batch.material, .batches = {index}});
            }
        }
        for (std::size_t g = 0; g < pieceGroups.size(); ++g) {
            if (pieceGroups[g].batches.size() < 2) {
                continue;  // a lone piece draws as it is
            }
            for (const std::size_t index : pieceGroups[g].batches) {
                pieceGroupOf[index] = static_cast<int>(g);
            }
        }
    }

    // The group's pieces in world space, drawn as one instance with no further move.
    void DrawPieces(const PieceGroup& group) {
        scratch.clear();
        pieceCorners.clear();
        for (const std::size_t index : group.batches) {
            const DrawBatch& batch = list.batches()[index];
            const Mesh& mesh = *batch.mesh;
            const Matrix4& world = batch.instances.front();
            const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(world)));
            const auto first = static_cast<std::uint32_t>(scratch.size() / 10);
            const auto& positions = mesh.vertices();
            const auto& normals = mesh.normals();
            const auto& colors = mesh.colors();
            for (std::size_t i = 0; i < positions.size(); ++i) {
                const Vector3 p = Vector3(world * Vector4(positions[i], 1.0f));
                const Vector3 n = turn * normals[i];
                const Vector4 paint = i < colors.size() ? colors[i] : Vector4(1.0f);
                scratch.insert(scratch.end(), {p.x, p.y, p.z, n.x, n.y, n.z, paint.r, paint.g, paint.b, paint.a});
            }
            for (const std::uint32_t corner : mesh.triangles()) {
                pieceCorners.push_back(first + corner);
            }
        }
        const Matrix4 identity(1.0f);
        Gl::BindBuffer(GlBufferTarget::Vertices, instanceBuffer);
        Gl::BufferData(GlBufferTarget::Vertices, std::span(&identity, 1), GlBufferUsage::Stream);
        Gl::BindVertexArray(piecesVao);
        Gl::BindBuffer(GlBufferTarget::Vertices, pieceVertices);
        Gl::BufferData(GlBufferTarget::Vertices, scratch, GlBufferUsage::Stream);
        Gl::BufferData(GlBufferTarget::Indices, pieceCorners, GlBufferUsage::Stream);
        Gl::DrawElementsInstanced(GlPrimitive::Triangles, static_cast<int>(pieceCorners.size()), 1);
        ++stats.drawCalls;
    }

    // See-through pieces keep their own draws: what is blended over what depends on their order.
    enum class Pieces : std::uint8_t { Grouped, EachOnItsOwn };

    void DrawBatches(const Camera& camera, const Matrix4& viewProjection, const std::vector<std::size_t>& order,
                     Pieces pieces) {
        GroupPieces(pieces == Pieces::Grouped ? order : std::vector<std::size_t>{});
        const LitShader* current = nullptr;
        for (const std::size_t index : order) {
            const DrawBatch& batch = list.batches()[index];
            GpuMesh& gpu = Upload(batch.mesh);
            const int groupIndex = pieceGroupOf[index];
            const PieceGroup* group = groupIndex < 0 ? nullptr : &pieceGroups[static_cast<std::size_t>(groupIndex)];
            if (group && group->batches.front() != index) {
                continue;  // drawn with the group's first piece
            }
            const LitShader& shader = ShaderFor(batch, gpu);
            if (current != &shader) {
                current = &shader;
                UseLit(shader, camera, viewProjection);
            }
            shader.program.SetUniform(shader.color, batch.material.color);
            shader.program.SetUniform(shader.emissive, batch.material.emissive);
            if (group) {
                DrawPieces(*group);
                continue;
            }
            Gl::BindBuffer(GlBufferTarget::Vertices, instanceBuffer);
            Gl::BufferData(GlBufferTarget::Vertices, batch.instances, GlBufferUsage::Stream);
            Gl::BindVertexArray(gpu.vao);
            Gl::DrawElementsInstanced(GlPrimitive::Triangles, gpu.indexCount, static_cast<int>(batch.instances.size()));
            ++stats.drawCalls;
        }
    }

    void DrawShadows(const Matrix4& viewProjection) {
        if (list.shadows().empty()) {
            return;
        }
        scratch.clear();
        for (const BlobShadow& s : list.shadows()) {
            // The height moves behind the radii, to match the two attributes the shader reads: x,
            // z and both radii first, then height and strength.
            scratch.insert(scratch.end(), {s.center.x, s.center.z, s.radius.x, s.radius.y, s.center.y, s.strength});
        }
        shadow.program.Use();
        shadow.program.SetUniform(shadow.viewProjection, viewProjection);
        Gl::BindBuffer(GlBufferTarget::Vertices, shadowBuffer);
        Gl::BufferData(GlBufferTarget::Vertices, scratch, GlBufferUsage::Stream);
        Gl::BindVertexArray(shadowVao);
        Gl::DrawArraysInstanced(GlPrimitive::Triangles, 0, 6, static_cast<int>(list.shadows().size()));
        ++stats.drawCalls;
    }

    void DrawRibbons(const Matrix4& viewProjection) {
        if (list.ribbons().empty()) {
            return;
        }
        flat.program.Use();
        flat.program.SetUniform(flat.viewProjection, viewProjection);
        Gl::BindVertexArray(ribbonVao);
        // BufferData fills whichever buffer is bound, and binding a vertex array does not bind its
        // vertex buffer, so this is needed for the uploads in the loop.
        Gl::BindBuffer(GlBufferTarget::Vertices, ribbonBuffer);
        for (const Ribbon& ribbon : list.ribbons()) {
            // A darker border of its own colour under it, so that a pale route still reads on a
            // pale ground and a dark one on a dark ground.
            const Vector4 border(Vector3(ribbon.color) * 0.45f, 0.85f * ribbon.color.a);
            // Depth writes are off here, so the border must come first for the line to paint over
            // it. For a width of 0.5 the border is 0.7 wide and shows 0.1 on each side, lying
            // 0.015 lower.
            const struct {
                float width;
                float lift;
                Vector4 color;
            } layers[] = {{ribbon.width * 1.4f, 0.035f, border}, {ribbon.width, 0.05f, ribbon.color}};
            for (const auto& layer : layers) {
                BuildStrip(ribbon.points, layer.width, layer.lift);
                Gl::BufferData(GlBufferTarget::Vertices, scratch, GlBufferUsage::Stream);
                flat.program.SetUniform(flat.color, layer.color);
                // Three floats per vertex and two vertices per point: 5 points give 30 floats and
                // 10 vertices. A ribbon with fewer than two points draws no triangle.
                Gl::DrawArrays(GlPrimitive::TriangleStrip, 0, static_cast<int>(scratch.size() / 3));
                ++stats.drawCalls;
            }
        }
    }

    // A flat strip along the points; each joint is as wide as the line on both sides of it.
    void BuildStrip(const std::vector<Vector3>& points, float width, float lift) {
        scratch.clear();
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            // An inner point takes its direction from the neighbour before to the one after, which
            // evens out the bend. The first and last points stand in for the neighbour they lack
            // and so follow their only segment.
            const Vector3 before = points[i > 0 ? i - 1 : i];
            const Vector3 after = points[i + 1 < n ? i + 1 : i];
            Vector3 along = after - before;
            along.y = 0.0f;
            // Coinciding points, or ones straight above each other, leave no horizontal direction,
            // and normalising a zero vector would give NaN. Such a joint faces world z instead.
            if (glm::dot(along, along) < 1e-10f) {
                along = Vector3(0.0f, 0.0f, 1.0f);
            }
            along = glm::normalize(along);
            // A quarter turn in the ground plane. Going along +z with a width of 0.5, side is
            // (0.25, 0, 0), so left lies at x - 0.25 and right at x + 0.25.
            const Vector3 side = Vector3(along.z, 0.0f, -along.x) * (width * 0.5f);
            const Vector3 p = points[i] + Vector3(0.0f, lift, 0.0f);
            const Vector3 left = p - side;
            const Vector3 right = p + side;
            scratch.insert(scratch.end(), {left.x, left.y, left.z, right.x, right.y, right.z});
        }
    }

    // Draws all particles as instances of the quad in one call. The camera's right and up axes
    // span each square, which keeps it parallel to the screen.
    void DrawBillboards(const Camera& camera, const Matrix4& viewProjection) {
        if (list.billboards().empty()) {
            return;
        }
        scratch.clear();
        for (const Billboard& b : list.billboards()) {
            scratch.insert(scratch.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r, b.color.g,
                                           b.color.b, b.color.a, b.rotation});
        }
        billboard.program.Use();
        billboard.program.SetUniform(billboard.viewProjection, viewProjection);
        billboard.program.SetUniform(billboard.cameraRight, camera.transform().right());
        billboard.program.SetUniform(billboard.cameraUp, camera.transform().up());
        Gl::BindBuffer(GlBufferTarget::Vertices, billboardBuffer);
        Gl::BufferData(GlBufferTarget::Vertices, scratch, GlBufferUsage::Stream);
        Gl::BindVertexArray(billboardVao);
        Gl::DrawArraysInstanced(GlPrimitive::Triangles, 0, 6, static_cast<int>(list.billboards().size()));
        ++stats.drawCalls;
    }

    void Render(const Scene& scene, int width, int height) {
        stats = FrameStats{};
        width = std::max(width, 1);
        height = std::max(height, 1);
        EnsureTargets(width, height);
        const float time = Time::HasCurrent() ? Time::time() : 0.0f;
        list.Collect(scene, time);
        ForgetFreedMeshes();

        Gl::BindFramebuffer(GlFramebufferTarget::ReadAndDraw, targets->msaa);
        Gl::Viewport(0, 0, width, height);
        Gl::DepthMask(true);
        const Camera* camera = Camera::main();
        // With a camera the clear is the sky's far grass, and the sky is drawn only above it.
        const Vector3 clear = camera ? kFarGrassColor : kSkyColor;
        Gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
        Gl::Clear(GlClearTarget::ColorAndDepth);

        if (camera) {
            const Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
            SortBatches();
            Gl::Enable(GlCapability::DepthTest);
            // Drawn nearest first, a mark lying flat on what is under it (the route on the road's
            // markings) keeps a tie: the smaller thing stays on top.
            Gl::DepthFunc(GlCompare::Less);
            // The world is left-handed (x right, y up, z forward): outward faces turn clockwise on screen.
            Gl::Enable(GlCapability::CullFace);
            Gl::CullFace(GlFace::Back);
            Gl::FrontFace(GlWinding::Clockwise);
            Gl::Disable(GlCapability::Blend);
            DrawBatches(*camera, viewProjection, opaqueOrder, Pieces::Grouped);
            Gl::Disable(GlCapability::CullFace);
            Gl::DepthFunc(GlCompare::LessOrEqual);
            DrawSky(*camera, viewProjection);

            Gl::Enable(GlCapability::Blend);
            Gl::BlendFuncSeparate(GlBlendFactor::SrcAlpha, GlBlendFactor::OneMinusSrcAlpha, GlBlendFactor::One,
                                  GlBlendFactor::OneMinusSrcAlpha);
            Gl::Enable(GlCapability::PolygonOffsetFill);
            Gl::PolygonOffset(-1.0f, -4.0f);
            DrawShadows(viewProjection);
            DrawRibbons(viewProjection);
            Gl::Disable(GlCapability::PolygonOffsetFill);
            DrawBatches(*camera, viewProjection, transparent, Pieces::EachOnItsOwn);
            DrawBillboards(*camera, viewProjection);
            Gl::DepthMask(true);
            Gl::Disable(GlCapability::Blend);
        }
        stats.instances = list.instanceCount();
        stats.shadows = list.shadows().size();
        stats.billboards = list.billboards().size();

        // One resolve, straight into the window; labels and the user interface go on top of it
        // there (ImGui smooths its own edges).
        Gl::BindFramebuffer(GlFramebufferTarget::Read, targets->msaa);
        Gl::BindDefaultFramebuffer(GlFramebufferTarget::Draw);
        Gl::BlitColor(width, height);
        Gl::BindDefaultFramebuffer(GlFramebufferTarget::ReadAndDraw);
        Gl::Disable(GlCapability::DepthTest);
        stats.uiDrawCalls = ui->Draw(scene, camera, list.labels(), width, height);

        if (options.keepFrame) {
            Gl::BindDefaultFramebuffer(GlFramebufferTarget::Read);
            Gl::BindFramebuffer(GlFramebufferTarget::Draw, targets->kept);
            Gl::BlitColor(width, height);
        }
        Gl::BindDefaultFramebuffer(GlFramebufferTarget::ReadAndDraw);
        ReportGlErrors();
    }

    // A GL error means a call the driver refused; said once, not sixty times a second.
    void ReportGlErrors() {
        if (!std::exchange(checkGlErrors, false)) {
            return;
        }
        const unsigned int error = Gl::TakeErrors();
        if (error == 0 || reportedGlError) {
            return;
        }
        reportedGlError = true;
        Log::Warning(fmt::format("OpenGL refused a call while drawing a frame (error 0x{:04x}).", error));
    }
};

Renderer::Renderer(RendererOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

// Defined here because deleting Impl through the unique_ptr needs its full type, which the header
// does not have.
Renderer::~Renderer() = default;

// Paints the window directly and uses neither the off-screen targets nor Impl, so ReadPixels does
// not see its result.
void Renderer::ClearToSky(int pixelWidth, int pixelHeight) {
    Gl::BindDefaultFramebuffer(GlFramebufferTarget::ReadAndDraw);
    Gl::Viewport(0, 0, pixelWidth, pixelHeight);
    Gl::ClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
    Gl::Clear(GlClearTarget::ColorAndDepth);
}

void Renderer::Render(const Scene& scene, int pixelWidth, int pixelHeight) {
    _impl->Render(scene, pixelWidth, pixelHeight);
}

// This reference and the one from lastList stay valid as long as the renderer, but the next Render
// overwrites what they refer to.
const FrameStats& Renderer::lastFrame() const noexcept { return _impl->stats; }

const RenderList& Renderer::lastList() const noexcept { return _impl->list; }

std::vector<std::uint8_t> Renderer::ReadPixels(int& width, int& height) const {
    const auto& targets = _impl->targets;
    width = targets ? targets->width : 0;
    height = targets ? targets->height : 0;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (pixels.empty()) {
        return pixels;
    }
    if (_impl->options.keepFrame) {
        Gl::BindFramebuffer(GlFramebufferTarget::Read, targets->kept);
    } else {
        Gl::BindDefaultFramebuffer(GlFramebufferTarget::Read);
    }
    Gl::ReadPixels(width, height, pixels);
    Gl::BindDefaultFramebuffer(GlFramebufferTarget::Read);
    // GL's rows run bottom up; pictures run top down.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> line(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(top, top + row, line.data());
        std::copy(bottom, bottom + row, top);
        std::copy(line.data(), line.data() + row, bottom);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;  // the frame is opaque whatever alpha the blending left behind
    }
    return pixels;
}

}  // namespace engine
