#include "engine/render/Renderer.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/UiOverlay.hpp"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

namespace engine {

namespace {

// Art direction: a bright day, a warm sun from behind the player's shoulder, a blue sky.
const Vector3 kSkyColor(0.53f, 0.78f, 0.96f);
const Vector3 kHorizonColor(0.86f, 0.93f, 0.98f);
const Vector3 kSunColor(1.0f, 0.95f, 0.85f);
const Vector3 kAmbientSky(0.55f, 0.62f, 0.72f);
const Vector3 kAmbientGround(0.42f, 0.36f, 0.30f);

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aPaint;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vPaint;
void main() {
    vPaint = aPaint;
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vPaint;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // A soft rim keeps dark sides from going muddy on a small screen.
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.15;
    vec3 base = mix(vPaint.rgb, vPaint.rgb * uColor.rgb, vPaint.a);
    vec3 lit = base * (ambient + uSunColor * sun * 0.75) + rim + uEmissive;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog * 0.7), uColor.a);
}
)";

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

constexpr const char* kFlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
out float vHeight;
void main() {
    vHeight = aCorner.y * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.9999, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uSky;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHorizon, uSky, smoothstep(0.2, 1.0, vHeight)), 1.0); }
)";

struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
};

void SetVec3(const GlProgram& program, const char* name, Vector3 v) {
    glUniform3f(program.Uniform(name), v.x, v.y, v.z);
}

void SetMatrix(const GlProgram& program, const char* name, const Matrix4& m) {
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, &m[0][0]);
}

}  // namespace

struct Renderer::Impl {
    RendererOptions options;
    GlProgram lit{"lit", kLitVertex, kLitFragment};
    GlProgram shadow{"shadow", kShadowVertex, kShadowFragment};
    GlProgram billboard{"billboard", kBillboardVertex, kBillboardFragment};
    GlProgram flat{"ribbon", kFlatVertex, kFlatFragment};
    GlProgram sky{"sky", kSkyVertex, kSkyFragment};
    std::unique_ptr<UiOverlay> ui;

    std::map<const Mesh*, GpuMesh> meshes;
    GLuint instanceBuffer = 0;
    GLuint quadBuffer = 0;
    GLuint shadowVao = 0;
    GLuint shadowBuffer = 0;
    GLuint billboardVao = 0;
    GLuint billboardBuffer = 0;
    GLuint ribbonVao = 0;
    GLuint ribbonBuffer = 0;
    GLuint skyVao = 0;

    // The frame is drawn multisampled, then resolved into a plain target that the screen and
    // screenshots both read.
    GLuint msaaFramebuffer = 0;
    GLuint msaaColor = 0;
    GLuint msaaDepth = 0;
    GLuint resolveFramebuffer = 0;
    GLuint resolveColor = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    int samples = 1;

    RenderList list;
    FrameStats stats;
    bool reportedGlError = false;
    std::vector<float> scratch;

    explicit Impl(RendererOptions rendererOptions) : options(std::move(rendererOptions)) {
        ui = std::make_unique<UiOverlay>(options.fontFile);
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::clamp(options.msaaSamples, 1, std::max(1, static_cast<int>(maxSamples)));

        glGenBuffers(1, &instanceBuffer);
        const float quad[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f};
        glGenBuffers(1, &quadBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);

        // Sky, shadows and billboards all draw the unit quad: its corners are their attribute 0.
        const auto bindQuadCorners = [this] {
            glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        };
        glGenVertexArrays(1, &skyVao);
        glBindVertexArray(skyVao);
        bindQuadCorners();

        glGenBuffers(1, &shadowBuffer);
        glGenVertexArrays(1, &shadowVao);
        glBindVertexArray(shadowVao);
        bindQuadCorners();
        glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(4));
        glVertexAttribDivisor(2, 1);

        glGenBuffers(1, &billboardBuffer);
        glGenVertexArrays(1, &billboardVao);
        glBindVertexArray(billboardVao);
        bindQuadCorners();
        glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), Offset(4));
        glVertexAttribDivisor(2, 1);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, 9 * sizeof(float), Offset(8));
        glVertexAttribDivisor(3, 1);

        glGenBuffers(1, &ribbonBuffer);
        glGenVertexArrays(1, &ribbonVao);
        glBindVertexArray(ribbonVao);
        glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }

    ~Impl() {
        for (auto& [key, mesh] : meshes) {
            Release(mesh);
        }
        ReleaseTargets();
        const GLuint buffers[] = {instanceBuffer, quadBuffer, shadowBuffer, billboardBuffer, ribbonBuffer};
        glDeleteBuffers(5, buffers);
        const GLuint arrays[] = {shadowVao, billboardVao, ribbonVao, skyVao};
        glDeleteVertexArrays(4, arrays);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    static const void* Offset(std::size_t floats) {
        return reinterpret_cast<const void*>(floats * sizeof(float));  // GL takes offsets as pointers
    }

    static void Release(GpuMesh& mesh) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        mesh = GpuMesh{};
    }

    void ReleaseTargets() {
        glDeleteFramebuffers(1, &msaaFramebuffer);
        glDeleteFramebuffers(1, &resolveFramebuffer);
        const GLuint renderbuffers[] = {msaaColor, msaaDepth, resolveColor};
        glDeleteRenderbuffers(3, renderbuffers);
        msaaFramebuffer = resolveFramebuffer = msaaColor = msaaDepth = resolveColor = 0;
        targetWidth = targetHeight = 0;
    }

    void EnsureTargets(int width, int height) {
        if (width == targetWidth && height == targetHeight && msaaFramebuffer != 0) {
            return;
        }
        ReleaseTargets();
        targetWidth = width;
        targetHeight = height;
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);

        glGenRenderbuffers(1, &resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh) {
        GpuMesh& gpu = meshes[mesh.get()];
        if (gpu.vao != 0 && gpu.mesh.lock() == mesh && gpu.version == mesh->version()) {
            return gpu;
        }
        if (gpu.vao != 0) {
            Release(gpu);
        }
        gpu.mesh = mesh;
        gpu.version = mesh->version();
        scratch.clear();
        const auto& positions = mesh->vertices();
        const auto& normals = mesh->normals();
        const auto& colors = mesh->colors();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vector4 paint = i < colors.size() ? colors[i] : Vector4(1.0f);
            scratch.insert(scratch.end(), {positions[i].x, positions[i].y, positions[i].z, normals[i].x, normals[i].y,
                                           normals[i].z, paint.r, paint.g, paint.b, paint.a});
        }
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STATIC_DRAW);
        constexpr GLsizei kStride = 10 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, Offset(3));
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kStride, Offset(6));
        glGenBuffers(1, &gpu.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        const auto& triangles = mesh->triangles();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)),
                     triangles.data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(triangles.size());
        // The per-instance matrices come from the shared instance buffer, refilled for each draw.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4), Offset(column * 4));
            glVertexAttribDivisor(2 + column, 1);
        }
        glBindVertexArray(0);
        return gpu;
    }

    void ForgetFreedMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.mesh.expired()) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void DrawSky() {
        glDisable(GL_DEPTH_TEST);
        sky.Use();
        SetVec3(sky, "uSky", kSkyColor);
        SetVec3(sky, "uHorizon", kHorizonColor);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats.drawCalls;
        glEnable(GL_DEPTH_TEST);
    }

    void DrawBatches(const Camera& camera, const Matrix4& viewProjection, bool transparent) {
        lit.Use();
        SetMatrix(lit, "uViewProjection", viewProjection);
        SetVec3(lit, "uSunDirection", glm::normalize(Vector3(-0.35f, 0.85f, -0.45f)));
        SetVec3(lit, "uSunColor", kSunColor);
        SetVec3(lit, "uAmbientSky", kAmbientSky);
        SetVec3(lit, "uAmbientGround", kAmbientGround);
        SetVec3(lit, "uFogColor", kHorizonColor);
        SetVec3(lit, "uCameraPosition", camera.transform().position());
        glUniform2f(lit.Uniform("uFog"), 45.0f, 160.0f);
        for (const DrawBatch& batch : list.batches()) {
            if ((batch.material.color.a < 0.999f) != transparent) {
                continue;
            }
            GpuMesh& gpu = Upload(batch.mesh);
            const Vector4& c = batch.material.color;
            glUniform4f(lit.Uniform("uColor"), c.r, c.g, c.b, c.a);
            SetVec3(lit, "uEmissive", batch.material.emissive);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(Matrix4)),
                         batch.instances.data(), GL_STREAM_DRAW);
            glBindVertexArray(gpu.vao);
            glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.instances.size()));
            ++stats.drawCalls;
        }
    }

    void DrawShadows(const Matrix4& viewProjection) {
        if (list.shadows().empty()) {
            return;
        }
        scratch.clear();
        for (const BlobShadow& s : list.shadows()) {
            scratch.insert(scratch.end(), {s.center.x, s.center.z, s.radius.x, s.radius.y, s.center.y, s.strength});
        }
        shadow.Use();
        SetMatrix(shadow, "uViewProjection", viewProjection);
        glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(shadowVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.shadows().size()));
        ++stats.drawCalls;
    }

    void DrawRibbons(const Matrix4& viewProjection) {
        if (list.ribbons().empty()) {
            return;
        }
        flat.Use();
        SetMatrix(flat, "uViewProjection", viewProjection);
        glBindVertexArray(ribbonVao);
        glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer);
        for (const Ribbon& ribbon : list.ribbons()) {
            // A darker border of its own colour under it, so that a pale route still reads on a
            // pale ground and a dark one on a dark ground.
            const Vector4 border(Vector3(ribbon.color) * 0.45f, 0.85f * ribbon.color.a);
            const struct {
                float width;
                float lift;
                Vector4 color;
            } layers[] = {{ribbon.width * 1.4f, 0.035f, border}, {ribbon.width, 0.05f, ribbon.color}};
            for (const auto& layer : layers) {
                BuildStrip(ribbon.points, layer.width, layer.lift);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                             GL_STREAM_DRAW);
                glUniform4f(flat.Uniform("uColor"), layer.color.r, layer.color.g, layer.color.b, layer.color.a);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(scratch.size() / 3));
                ++stats.drawCalls;
            }
        }
    }

    // A flat strip along the points; each joint is as wide as the line on both sides of it.
    void BuildStrip(const std::vector<Vector3>& points, float width, float lift) {
        scratch.clear();
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 before = points[i > 0 ? i - 1 : i];
            const Vector3 after = points[i + 1 < n ? i + 1 : i];
            Vector3 along = after - before;
            along.y = 0.0f;
            if (glm::dot(along, along) < 1e-10f) {
                along = Vector3(0.0f, 0.0f, 1.0f);
            }
            along = glm::normalize(along);
            const Vector3 side = Vector3(along.z, 0.0f, -along.x) * (width * 0.5f);
            const Vector3 p = points[i] + Vector3(0.0f, lift, 0.0f);
            const Vector3 left = p - side;
            const Vector3 right = p + side;
            scratch.insert(scratch.end(), {left.x, left.y, left.z, right.x, right.y, right.z});
        }
    }

    void DrawBillboards(const Camera& camera, const Matrix4& viewProjection) {
        if (list.billboards().empty()) {
            return;
        }
        scratch.clear();
        for (const Billboard& b : list.billboards()) {
            scratch.insert(scratch.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r, b.color.g,
                                           b.color.b, b.color.a, b.rotation});
        }
        billboard.Use();
        SetMatrix(billboard, "uViewProjection", viewProjection);
        SetVec3(billboard, "uCameraRight", camera.transform().right());
        SetVec3(billboard, "uCameraUp", camera.transform().up());
        glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(billboardVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.billboards().size()));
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

        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawSky();

        const Camera* camera = Camera::main();
        if (camera) {
            const Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            // The world is left-handed (x right, y up, z forward): outward faces turn clockwise on screen.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);
            glDisable(GL_BLEND);
            DrawBatches(*camera, viewProjection, false);

            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
            DrawShadows(viewProjection);
            DrawRibbons(viewProjection);
            glDisable(GL_POLYGON_OFFSET_FILL);
            DrawBatches(*camera, viewProjection, true);
            DrawBillboards(*camera, viewProjection);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        stats.instances = list.instanceCount();
        stats.shadows = list.shadows().size();
        stats.billboards = list.billboards().size();

        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);

        // Labels and the user interface go on the resolved picture: ImGui smooths its own edges.
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        glDisable(GL_DEPTH_TEST);
        stats.uiDrawCalls = ui->Draw(scene, camera, list.labels(), width, height);

        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ReportGlErrors();
    }

    // A GL error means a call the driver refused; said once, not sixty times a second.
    void ReportGlErrors() {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            return;
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        if (!reportedGlError) {
            reportedGlError = true;
            Log::Warning(fmt::format("OpenGL refused a call while drawing a frame (error 0x{:04x}).", error));
        }
    }
};

Renderer::Renderer(RendererOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

Renderer::~Renderer() = default;

void Renderer::Render(const Scene& scene, int pixelWidth, int pixelHeight) {
    _impl->Render(scene, pixelWidth, pixelHeight);
}

const FrameStats& Renderer::lastFrame() const noexcept { return _impl->stats; }

const RenderList& Renderer::lastList() const noexcept { return _impl->list; }

std::vector<std::uint8_t> Renderer::ReadPixels(int& width, int& height) const {
    width = _impl->targetWidth;
    height = _impl->targetHeight;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (pixels.empty()) {
        return pixels;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _impl->resolveFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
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
