#include "engine/render/ProceduralMeshes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Maker = std::function<Mesh()>;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Paints: alpha 1 takes the material's colour, alpha 0 keeps its own.
const Vector4 kTinted(1.0f, 1.0f, 1.0f, 1.0f);
const Vector4 kTyre(0.13f, 0.13f, 0.15f, 0.0f);
const Vector4 kRim(0.75f, 0.76f, 0.8f, 0.0f);
const Vector4 kGlass(0.33f, 0.48f, 0.6f, 0.0f);
const Vector4 kHeadlight(1.0f, 0.96f, 0.78f, 0.0f);
const Vector4 kTaillight(0.85f, 0.12f, 0.1f, 0.0f);
const Vector4 kBumper(0.22f, 0.22f, 0.25f, 0.0f);
const Vector4 kWhite(0.97f, 0.97f, 0.97f, 0.0f);
const Vector4 kBlack(0.1f, 0.1f, 0.12f, 0.0f);
const Vector4 kCutWood(0.86f, 0.7f, 0.47f, 0.0f);
const Vector4 kDarker(0.72f, 0.72f, 0.72f, 1.0f);
const Vector4 kPost(0.92f, 0.92f, 0.9f, 0.0f);
const Vector4 kTrunk(0.5f, 0.34f, 0.22f, 0.0f);
// Darker patches of grass keep a wide field from looking like a flat sheet.
const Vector4 kGrassPatch(0.87f, 0.9f, 0.87f, 1.0f);

// A small fixed hash, so that a pattern comes out the same on every platform.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Collects flat-shaded faces. Each face is turned so that its normal, and the winding that the
// renderer culls by, point away from the part's inside: callers say where outside is.
class Builder {
public:
    Vector4 paint = kTinted;

    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        Vector3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        if (length < 1e-12f) {
            return;  // a sliver adds nothing but trouble
        }
        normal /= length;
        if (glm::dot(normal, outward) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        const auto first = static_cast<std::uint32_t>(_vertices.size());
        for (const Vector3& p : {a, b, c}) {
            _vertices.push_back(p);
            _normals.push_back(normal);
            _colors.push_back(paint);
        }
        _triangles.insert(_triangles.end(), {first, first + 1, first + 2});
    }

    // A planar convex quad, corners in order around it.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }

    // Six corners' worth of box between two heights, its top and bottom rectangles given by
    // their x and z ranges, so that it may taper.
    void Frustum(float y0, float y1, Vector2 xBottom, Vector2 zBottom, Vector2 xTop, Vector2 zTop,
                 bool withBottom = true) {
        const Vector3 b[4] = {{xBottom.x, y0, zBottom.x},
                              {xBottom.y, y0, zBottom.x},
                              {xBottom.y, y0, zBottom.y},
                              {xBottom.x, y0, zBottom.y}};
        const Vector3 t[4] = {{xTop.x, y1, zTop.x}, {xTop.y, y1, zTop.x}, {xTop.y, y1, zTop.y}, {xTop.x, y1, zTop.y}};
        Vector3 centre(0.0f);
        for (int i = 0; i < 4; ++i) {
            centre += b[i] + t[i];
        }
        centre /= 8.0f;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            const Vector3 faceCentre = (b[i] + b[j] + t[i] + t[j]) * 0.25f;
            Quad(b[i], b[j], t[j], t[i], faceCentre - centre);
        }
        Quad(t[0], t[1], t[2], t[3], Vector3(0.0f, 1.0f, 0.0f));
        if (withBottom) {
            Quad(b[0], b[1], b[2], b[3], Vector3(0.0f, -1.0f, 0.0f));
        }
    }

    void Box(Vector3 centre, Vector3 size, bool withBottom = true) {
        const Vector3 h = size * 0.5f;
        Frustum(centre.y - h.y, centre.y + h.y, {centre.x - h.x, centre.x + h.x}, {centre.z - h.z, centre.z + h.z},
                {centre.x - h.x, centre.x + h.x}, {centre.z - h.z, centre.z + h.z}, withBottom);
    }

    // A prism along one axis (0 x, 1 y, 2 z) with a round section; the caps may have their own paint.
    void Cylinder(Vector3 centre, float radius, float halfLength, int axis, int segments, Vector4 capPaint,
                  float endRadius = -1.0f) {
        const float r1 = endRadius < 0.0f ? radius : endRadius;
        const auto place = [axis, centre](float along, float u, float v) {
            Vector3 p(0.0f);
            p[axis] = along;
            p[(axis + 1) % 3] = u;
            p[(axis + 2) % 3] = v;
            return centre + p;
        };
        Vector3 direction(0.0f);
        direction[axis] = 1.0f;
        const Vector4 sidePaint = paint;
        for (int i = 0; i < segments; ++i) {
            const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            const Vector3 p00 = place(-halfLength, radius * std::cos(a0), radius * std::sin(a0));
            const Vector3 p01 = place(-halfLength, radius * std::cos(a1), radius * std::sin(a1));
            const Vector3 p10 = place(halfLength, r1 * std::cos(a0), r1 * std::sin(a0));
            const Vector3 p11 = place(halfLength, r1 * std::cos(a1), r1 * std::sin(a1));
            const float mid = (a0 + a1) * 0.5f;
            const Vector3 out = place(0.0f, std::cos(mid), std::sin(mid)) - centre;
            paint = sidePaint;
            Quad(p00, p01, p11, p10, out);
            paint = capPaint;
            Triangle(place(-halfLength, 0.0f, 0.0f), p00, p01, -direction);
            if (r1 > 1e-6f) {
                Triangle(place(halfLength, 0.0f, 0.0f), p10, p11, direction);
            }
        }
        paint = sidePaint;
    }

    // Fits the shape, modelled at `size` around the origin, into the unit cube.
    Mesh Finish(Vector3 size) {
        const Vector3 inverse = 1.0f / size;
        for (Vector3& v : _vertices) {
            v *= inverse;
        }
        for (Vector3& n : _normals) {
            n = glm::normalize(n * size);  // normals scale by the inverse transpose
        }
        Mesh mesh;
        mesh.SetVertices(std::move(_vertices));
        mesh.SetNormals(std::move(_normals));
        mesh.SetColors(std::move(_colors));
        mesh.SetTriangles(std::move(_triangles));
        return mesh;
    }

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector4> _colors;
    std::vector<std::uint32_t> _triangles;
};

using Polygon = std::vector<std::pair<Vector3, Vector3>>;  // shown position, unit position

// The part of a convex polygon where dot(position, along) is at least `limit` (keepAbove) or at
// most `limit`; corners keep their order, so the winding stays.
Polygon Clip(const Polygon& polygon, Vector3 along, float limit, bool keepAbove) {
    Polygon kept;
    const auto side = [&](const Vector3& p) {
        const float d = glm::dot(p, along) - limit;
        return keepAbove ? d : -d;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a.first);
        const float sb = side(b.first);
        if (sa >= 0.0f) {
            kept.push_back(a);
        }
        if ((sa < 0.0f) != (sb < 0.0f)) {
            const float t = sa / (sa - sb);
            kept.emplace_back(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t);
        }
    }
    return kept;
}

const std::map<std::string, Maker, std::less<>>& Makers() {
    static const std::map<std::string, Maker, std::less<>> makers{
        {"box", [] { return ProceduralMeshes::Box(); }},
        {"plane", [] { return ProceduralMeshes::Plane(1.0f, 1.0f); }},
        {"cylinder", [] { return ProceduralMeshes::Cylinder(); }},
        {"car", [] { return ProceduralMeshes::Car(); }},
        {"car_pickup", [] { return ProceduralMeshes::Pickup(); }},
        {"car_van", [] { return ProceduralMeshes::Van(); }},
        {"car_sports", [] { return ProceduralMeshes::SportsCar(); }},
        {"car_bus", [] { return ProceduralMeshes::Bus(); }},
        {"car_jeep", [] { return ProceduralMeshes::Jeep(); }},
        {"gate_arch", [] { return ProceduralMeshes::GateArch(); }},
        {"gate_arch_remove", [] { return ProceduralMeshes::GateArchRemove(); }},
        {"cone", [] { return ProceduralMeshes::Cone(); }},
        {"barrier", [] { return ProceduralMeshes::Barrier(); }},
        {"pallet", [] { return ProceduralMeshes::Pallet(); }},
        {"container", [] { return ProceduralMeshes::Container(); }},
        {"wood_pile", [] { return ProceduralMeshes::WoodPile(); }},
        {"coin", [] { return ProceduralMeshes::Coin(); }},
        {"home", [] { return ProceduralMeshes::Home(); }},
        {"finish_arch", [] { return ProceduralMeshes::FinishArch(); }},
        {"checker_strip", [] { return ProceduralMeshes::CheckerStrip(); }},
        {"road_markings", [] { return ProceduralMeshes::RoadMarkings(); }},
        {"grass_field", [] { return ProceduralMeshes::GrassField(); }},
        {"tree", [] { return ProceduralMeshes::Tree(); }},
        {"rock", [] { return ProceduralMeshes::Rock(); }},
        {"bush", [] { return ProceduralMeshes::Bush(); }},
    };
    return makers;
}

// The shapes too large to make where nothing is drawn (a run without a window makes one per level
// it plays), with the box they fill: they are made when first drawn.
std::optional<Mesh::Bounds> DeclaredBounds(const std::string_view name) {
    if (name == "grass_field") {
        return Mesh::Bounds{.min = {-0.5f, 0.0f, -0.5f}, .max = {0.5f, 0.0f, 0.5f}};
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<const Mesh> ProceduralMeshes::Find(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> made;
    if (const auto it = made.find(name); it != made.end()) {
        return it->second;
    }
    const auto maker = Makers().find(name);
    if (maker == Makers().end()) {
        return nullptr;
    }
    std::shared_ptr<Mesh> mesh;
    if (const auto bounds = DeclaredBounds(name)) {
        mesh = std::make_shared<Mesh>(std::string(name), *bounds, maker->second);
    } else {
        mesh = std::make_shared<Mesh>(maker->second());
        mesh->SetName(std::string(name));
    }
    made.emplace(std::string(name), mesh);
    return mesh;
}

std::string ProceduralMeshes::NameList() {
    std::string list;
    for (const auto& [name, maker] : Makers()) {
        list += list.empty() ? name : ", " + name;
    }
    return list;
}

Mesh ProceduralMeshes::Box() {
    // Each face is cut into a grid, so that even stretched to the road's 30 x 70 metres no face is
    // so big that its haze and rim, worked out at its corners, would show the difference.
    constexpr int kCuts = 8;
    Builder builder;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float side : {-0.5f, 0.5f}) {
            Vector3 outward(0.0f);
            outward[axis] = side;
            const auto corner = [&](int i, int j) {
                Vector3 p = outward;
                p[u] = -0.5f + static_cast<float>(i) / static_cast<float>(kCuts);
                p[v] = -0.5f + static_cast<float>(j) / static_cast<float>(kCuts);
                return p;
            };
            for (int i = 0; i < kCuts; ++i) {
                for (int j = 0; j < kCuts; ++j) {
                    builder.Quad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1), outward);
                }
            }
        }
    }
    return builder.Finish(Vector3(1.0f));
}

Mesh ProceduralMeshes::Plane(float width, float depth) {
    Mesh mesh;
    const float x = width / 2.0f;
    const float z = depth / 2.0f;
    mesh.SetVertices({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

Mesh ProceduralMeshes::Cylinder(int segments) {
    Builder builder;
    builder.Cylinder(Vector3(0.0f), 0.5f, 0.5f, 1, segments < 3 ? 3 : segments, kTinted);
    return builder.Finish(Vector3(1.0f));
}

Mesh ProceduralMeshes::Car() {
    const Vector3 size(1.41f, 1.37f, 2.64f);
    const float bottom = -size.y / 2.0f;
    Builder b;
    // Body: a low slab, a little narrower at its shoulders.
    b.Frustum(bottom + 0.16f, bottom + 0.62f, {-0.64f, 0.64f}, {-1.3f, 1.3f}, {-0.6f, 0.6f}, {-1.24f, 1.26f});
    b.Frustum(bottom + 0.62f, bottom + 0.74f, {-0.6f, 0.6f}, {-1.24f, 1.26f}, {-0.56f, 0.56f}, {-1.18f, 1.2f}, false);
    // Cabin: a tinted sill, glass, a tinted roof, set back from the bonnet.
    const float sill = bottom + 0.74f;
    b.Frustum(sill, sill + 0.08f, {-0.55f, 0.55f}, {-0.8f, 0.45f}, {-0.53f, 0.53f}, {-0.76f, 0.38f}, false);
    b.paint = kGlass;
    b.Frustum(sill + 0.08f, sill + 0.46f, {-0.53f, 0.53f}, {-0.76f, 0.38f}, {-0.45f, 0.45f}, {-0.6f, 0.12f}, false);
    b.paint = kTinted;
    b.Frustum(sill + 0.46f, size.y / 2.0f, {-0.45f, 0.45f}, {-0.6f, 0.12f}, {-0.42f, 0.42f}, {-0.55f, 0.06f}, false);
    // Lights and bumpers; the car faces +z.
    b.paint = kHeadlight;
    b.Box({-0.4f, bottom + 0.48f, 1.3f}, {0.28f, 0.12f, 0.04f});
    b.Box({0.4f, bottom + 0.48f, 1.3f}, {0.28f, 0.12f, 0.04f});
    b.paint = kTaillight;
    b.Box({-0.42f, bottom + 0.5f, -1.3f}, {0.24f, 0.1f, 0.04f});
    b.Box({0.42f, bottom + 0.5f, -1.3f}, {0.24f, 0.1f, 0.04f});
    b.paint = kBumper;
    b.Box({0.0f, bottom + 0.24f, 1.3f}, {1.22f, 0.14f, 0.08f});
    b.Box({0.0f, bottom + 0.24f, -1.3f}, {1.22f, 0.14f, 0.08f});
    // Wheels: tyres with pale hubs, set into the body's sides.
    const float radius = 0.3f;
    for (const float x : {-0.57f, 0.57f}) {
        for (const float z : {-0.82f, 0.86f}) {
            b.paint = kTyre;
            b.Cylinder({x, bottom + radius, z}, radius, 0.13f, 0, 10, kRim);
        }
    }
    return b.Finish(size);
}

namespace {

const Vector3 kCarSize(1.41f, 1.37f, 2.64f);
constexpr float kCarBottom = -1.37f / 2.0f;
constexpr float kCarTop = 1.37f / 2.0f;

// Tyres with pale hubs at the four corners, set into the body's sides.
void CarWheels(Builder& b, const float radius, const float rear, const float front, const float x = 0.57f) {
    for (const float side : {-x, x}) {
        for (const float z : {rear, front}) {
            b.paint = kTyre;
            b.Cylinder({side, kCarBottom + radius, z}, radius, 0.13f, 0, 10, kRim);
        }
    }
    b.paint = kTinted;
}

// Head and tail lights and the bumpers under them, on the faces at `front` and `rear`.
void CarLights(Builder& b, const float height, const float rear, const float front, const float x = 0.4f) {
    b.paint = kHeadlight;
    b.Box({-x, kCarBottom + height, front}, {0.28f, 0.12f, 0.04f});
    b.Box({x, kCarBottom + height, front}, {0.28f, 0.12f, 0.04f});
    b.paint = kTaillight;
    b.Box({-x, kCarBottom + height, rear}, {0.24f, 0.1f, 0.04f});
    b.Box({x, kCarBottom + height, rear}, {0.24f, 0.1f, 0.04f});
    b.paint = kBumper;
    b.Box({0.0f, kCarBottom + 0.24f, front}, {1.22f, 0.14f, 0.08f});
    b.Box({0.0f, kCarBottom + 0.24f, rear}, {1.22f, 0.14f, 0.08f});
    b.paint = kTinted;
}

}  // namespace

std::vector<std::string> ProceduralMeshes::CarBodies() {
    return {"car", "car_pickup", "car_van", "car_sports", "car_bus", "car_jeep"};
}

Mesh ProceduralMeshes::Pickup() {
    Builder b;
    const float bottom = kCarBottom;
    // A long low body; the cab stands forward of the middle and the open bed fills the back.
    b.Frustum(bottom + 0.16f, bottom + 0.6f, {-0.66f, 0.66f}, {-1.3f, 1.3f}, {-0.64f, 0.64f}, {-1.28f, 1.26f});
    const float cabSill = bottom + 0.6f;
    b.Frustum(cabSill, cabSill + 0.08f, {-0.6f, 0.6f}, {-0.25f, 0.62f}, {-0.58f, 0.58f}, {-0.25f, 0.55f}, false);
    b.paint = kGlass;
    b.Frustum(cabSill + 0.08f, cabSill + 0.42f, {-0.58f, 0.58f}, {-0.25f, 0.55f}, {-0.52f, 0.52f}, {-0.22f, 0.3f},
              false);
    b.paint = kTinted;
    b.Frustum(cabSill + 0.42f, cabSill + 0.56f, {-0.52f, 0.52f}, {-0.22f, 0.3f}, {-0.5f, 0.5f}, {-0.2f, 0.26f}, false);
    // The bed: a dark floor inside low walls.
    b.paint = kBumper;
    b.Box({0.0f, cabSill + 0.005f, -0.8f}, {1.16f, 0.01f, 0.9f}, false);
    b.paint = kTinted;
    const float wallTop = cabSill + 0.26f;
    b.Box({-0.6f, (cabSill + wallTop) * 0.5f, -0.78f}, {0.1f, wallTop - cabSill, 1.0f}, false);
    b.Box({0.6f, (cabSill + wallTop) * 0.5f, -0.78f}, {0.1f, wallTop - cabSill, 1.0f}, false);
    b.Box({0.0f, (cabSill + wallTop) * 0.5f, -1.24f}, {1.3f, wallTop - cabSill, 0.08f}, false);
    CarLights(b, 0.46f, -1.3f, 1.28f);
    CarWheels(b, 0.32f, -0.86f, 0.84f);
    return b.Finish(kCarSize);
}

Mesh ProceduralMeshes::Van() {
    Builder b;
    const float bottom = kCarBottom;
    // A short sloped nose and a tall box behind it, glazed only at the front: the shape of a van.
    b.Frustum(bottom + 0.16f, bottom + 0.62f, {-0.66f, 0.66f}, {-1.3f, 1.3f}, {-0.64f, 0.64f}, {-1.3f, 1.26f});
    const float sill = bottom + 0.62f;
    b.Frustum(sill, sill + 0.12f, {-0.64f, 0.64f}, {-1.3f, 0.95f}, {-0.63f, 0.63f}, {-1.3f, 0.82f}, false);
    b.paint = kGlass;
    b.Frustum(sill + 0.12f, sill + 0.45f, {-0.63f, 0.63f}, {0.2f, 0.82f}, {-0.6f, 0.6f}, {0.2f, 0.55f}, false);
    b.paint = kTinted;
    // The cargo box behind the front windows.
    b.Frustum(sill + 0.12f, sill + 0.45f, {-0.63f, 0.63f}, {-1.3f, 0.2f}, {-0.62f, 0.62f}, {-1.3f, 0.2f}, false);
    b.Frustum(sill + 0.45f, kCarTop, {-0.62f, 0.62f}, {-1.3f, 0.55f}, {-0.58f, 0.58f}, {-1.26f, 0.45f}, false);
    CarLights(b, 0.46f, -1.3f, 1.3f);
    CarWheels(b, 0.3f, -0.9f, 0.86f);
    return b.Finish(kCarSize);
}

Mesh ProceduralMeshes::SportsCar() {
    Builder b;
    const float bottom = kCarBottom;
    // Low and wide, a wedge of a nose, a small cabin set back, and a wing across the tail.
    b.Frustum(bottom + 0.12f, bottom + 0.46f, {-0.7f, 0.7f}, {-1.3f, 1.32f}, {-0.66f, 0.66f}, {-1.26f, 1.0f});
    const float sill = bottom + 0.46f;
    b.paint = kGlass;
    b.Frustum(sill, sill + 0.28f, {-0.58f, 0.58f}, {-0.75f, 0.5f}, {-0.46f, 0.46f}, {-0.55f, 0.0f}, false);
    b.paint = kTinted;
    b.Frustum(sill + 0.28f, sill + 0.33f, {-0.46f, 0.46f}, {-0.55f, 0.0f}, {-0.44f, 0.44f}, {-0.5f, -0.05f}, false);
    // The wing on two struts.
    b.Box({-0.45f, sill + 0.12f, -1.12f}, {0.08f, 0.24f, 0.1f}, false);
    b.Box({0.45f, sill + 0.12f, -1.12f}, {0.08f, 0.24f, 0.1f}, false);
    b.paint = kBumper;
    b.Box({0.0f, sill + 0.27f, -1.14f}, {1.34f, 0.05f, 0.3f});
    b.paint = kTinted;
    CarLights(b, 0.32f, -1.3f, 1.3f, 0.44f);
    CarWheels(b, 0.29f, -0.82f, 0.86f, 0.6f);
    return b.Finish(kCarSize);
}

Mesh ProceduralMeshes::Bus() {
    Builder b;
    const float bottom = kCarBottom;
    // One tall block end to end with a band of windows all round, a white stripe under them.
    b.Frustum(bottom + 0.14f, bottom + 0.5f, {-0.66f, 0.66f}, {-1.31f, 1.31f}, {-0.66f, 0.66f}, {-1.31f, 1.31f});
    b.paint = kWhite;
    b.Frustum(bottom + 0.5f, bottom + 0.58f, {-0.66f, 0.66f}, {-1.31f, 1.31f}, {-0.66f, 0.66f}, {-1.31f, 1.31f}, false);
    b.paint = kTinted;
    b.Frustum(bottom + 0.58f, bottom + 0.64f, {-0.66f, 0.66f}, {-1.31f, 1.31f}, {-0.66f, 0.66f}, {-1.31f, 1.31f},
              false);
    b.paint = kGlass;
    b.Frustum(bottom + 0.64f, bottom + 1.08f, {-0.66f, 0.66f}, {-1.31f, 1.31f}, {-0.65f, 0.65f}, {-1.3f, 1.3f}, false);
    b.paint = kTinted;
    b.Frustum(bottom + 1.08f, kCarTop, {-0.65f, 0.65f}, {-1.3f, 1.3f}, {-0.6f, 0.6f}, {-1.25f, 1.25f}, false);
    // Window posts break the band into panes.
    for (const float z : {-0.85f, -0.35f, 0.15f, 0.65f}) {
        for (const float x : {-0.665f, 0.665f}) {
            b.Box({x, bottom + 0.86f, z}, {0.02f, 0.44f, 0.08f}, false);
        }
    }
    CarLights(b, 0.4f, -1.31f, 1.31f, 0.44f);
    CarWheels(b, 0.28f, -0.9f, 0.92f, 0.58f);
    return b.Finish(kCarSize);
}

Mesh ProceduralMeshes::Jeep() {
    Builder b;
    const float bottom = kCarBottom;
    // Riding high on big tyres, square all over: an upright screen, a flat roof, a spare wheel on the back.
    b.Frustum(bottom + 0.3f, bottom + 0.78f, {-0.64f, 0.64f}, {-1.2f, 1.3f}, {-0.64f, 0.64f}, {-1.2f, 1.28f});
    const float sill = bottom + 0.78f;
    b.Frustum(sill, sill + 0.06f, {-0.62f, 0.62f}, {-1.16f, 0.35f}, {-0.62f, 0.62f}, {-1.16f, 0.33f}, false);
    b.paint = kGlass;
    b.Frustum(sill + 0.06f, sill + 0.38f, {-0.62f, 0.62f}, {-1.16f, 0.33f}, {-0.6f, 0.6f}, {-1.14f, 0.26f}, false);
    b.paint = kTinted;
    b.Frustum(sill + 0.38f, kCarTop, {-0.6f, 0.6f}, {-1.14f, 0.26f}, {-0.6f, 0.6f}, {-1.14f, 0.26f}, false);
    // Wheel arches standing out of the body over each tyre.
    b.paint = kBumper;
    for (const float x : {-0.66f, 0.66f}) {
        for (const float z : {-0.78f, 0.86f}) {
            b.Box({x, bottom + 0.76f, z}, {0.1f, 0.06f, 0.8f}, false);
        }
    }
    b.paint = kTyre;
    b.Cylinder({0.0f, bottom + 0.72f, -1.27f}, 0.3f, 0.09f, 2, 10, kRim);
    b.paint = kTinted;
    CarLights(b, 0.6f, -1.2f, 1.3f);
    CarWheels(b, 0.37f, -0.78f, 0.86f, 0.58f);
    return b.Finish(kCarSize);
}

Mesh ProceduralMeshes::GateArch() { return Gate(false); }

Mesh ProceduralMeshes::GateArchRemove() { return Gate(true); }

Mesh ProceduralMeshes::Gate(bool striped) {
    const Vector3 size(6.0f, 3.0f, 0.3f);
    const float hy = size.y / 2.0f;
    const float hz = size.z / 2.0f;
    Builder b;
    // Pale posts with an open way between them, so that it reads as a gate to drive through
    // rather than a wall; the banner on top carries the colour and the value.
    b.paint = kPost;
    b.Box({-2.8f, 0.0f, 0.0f}, {0.4f, size.y, size.z});
    b.Box({2.8f, 0.0f, 0.0f}, {0.4f, size.y, size.z});
    b.paint = kTinted;
    constexpr float kBannerBottom = 0.3f;
    // A little thinner than the posts, so that the bars of a removing gate sit clear of its faces.
    b.Box({0.0f, (kBannerBottom + hy) * 0.5f, 0.0f}, {5.2f, hy - kBannerBottom, size.z - 0.04f});
    if (!striped) {
        return b.Finish(size);
    }
    // A gate that takes cars away is barred across, so that it differs by more than its colour.
    b.paint = kDarker;
    constexpr float kBarWidth = 0.4f;
    constexpr float kLean = 1.0f;
    for (const float x : {-2.4f, -1.4f, -0.4f, 0.6f}) {
        for (const float z : {-hz, hz}) {
            b.Quad({x, kBannerBottom + 0.05f, z}, {x + kBarWidth, kBannerBottom + 0.05f, z},
                   {x + kBarWidth + kLean, hy - 0.05f, z}, {x + kLean, hy - 0.05f, z}, {0.0f, 0.0f, z});
        }
    }
    return b.Finish(size);
}

Mesh ProceduralMeshes::Cone() {
    const Vector3 size(0.8f, 1.2f, 0.8f);
    const float bottom = -size.y / 2.0f;
    Builder b;
    b.Box({0.0f, bottom + 0.03f, 0.0f}, {0.8f, 0.06f, 0.8f});
    // The cone in three stacked rings: colour, a white band, colour.
    const auto ring = [&b](float y0, float y1, float r0, float r1) {
        b.Cylinder({0.0f, (y0 + y1) * 0.5f, 0.0f}, r0, (y1 - y0) * 0.5f, 1, 12, b.paint, r1);
    };
    const auto radiusAt = [bottom](float y) { return 0.3f + (0.05f - 0.3f) * (y - (bottom + 0.06f)) / (1.14f); };
    const float y0 = bottom + 0.06f;
    const float y1 = bottom + 0.5f;
    const float y2 = bottom + 0.72f;
    const float y3 = -bottom;
    ring(y0, y1, radiusAt(y0), radiusAt(y1));
    b.paint = kWhite;
    ring(y1, y2, radiusAt(y1), radiusAt(y2));
    b.paint = kTinted;
    ring(y2, y3, radiusAt(y2), radiusAt(y3));
    return b.Finish(size);
}

Mesh ProceduralMeshes::Barrier() {
    const Vector3 size(4.0f, 1.0f, 0.8f);
    Builder b;
    // A sloped profile (wide foot, narrow top) run along x.
    const Vector2 profile[] = {{-0.4f, -0.5f}, {-0.4f, -0.38f}, {-0.22f, -0.12f}, {-0.14f, 0.5f},
                               {0.14f, 0.5f},  {0.22f, -0.12f}, {0.4f, -0.38f},   {0.4f, -0.5f}};
    constexpr int n = 8;
    const float hx = size.x / 2.0f;
    for (int i = 0; i + 1 < n; ++i) {
        const Vector2 p = profile[i];
        const Vector2 q = profile[i + 1];
        const Vector2 edge = q - p;
        const Vector3 outward(0.0f, edge.x, -edge.y);  // the profile runs clockwise seen from +x
        b.Quad({-hx, p.y, p.x}, {hx, p.y, p.x}, {hx, q.y, q.x}, {-hx, q.y, q.x}, outward);
    }
    b.Quad({-hx, -0.5f, 0.4f}, {hx, -0.5f, 0.4f}, {hx, -0.5f, -0.4f}, {-hx, -0.5f, -0.4f}, {0.0f, -1.0f, 0.0f});
    for (const float x : {-hx, hx}) {
        for (int i = 1; i + 1 < n; ++i) {
            const Vector2 a = profile[0];
            const Vector2 c = profile[i];
            const Vector2 d = profile[i + 1];
            b.Triangle({x, a.y, a.x}, {x, c.y, c.x}, {x, d.y, d.x}, {x, 0.0f, 0.0f});
        }
    }
    // Reflective strips along both sides of the top.
    b.paint = kWhite;
    b.Box({0.0f, 0.32f, 0.0f}, {size.x * 0.9f, 0.08f, 0.31f}, false);
    return b.Finish(size);
}

Mesh ProceduralMeshes::Pallet() {
    const Vector3 size(2.0f, 0.4f, 2.0f);
    const float bottom = -size.y / 2.0f;
    Builder b;
    for (int i = 0; i < 5; ++i) {
        const float z = -0.8f + 0.4f * static_cast<float>(i);
        b.Box({0.0f, -bottom - 0.04f, z}, {2.0f, 0.08f, 0.3f});
    }
    b.paint = kDarker;
    for (int i = 0; i < 3; ++i) {
        const float x = -0.85f + 0.85f * static_cast<float>(i);
        for (int j = 0; j < 3; ++j) {
            const float z = -0.85f + 0.85f * static_cast<float>(j);
            b.Box({x, bottom + 0.18f, z}, {0.26f, 0.2f, 0.26f}, false);
        }
        b.Box({x, bottom + 0.04f, 0.0f}, {0.3f, 0.08f, 2.0f});
    }
    return b.Finish(size);
}

Mesh ProceduralMeshes::Container() {
    const Vector3 size(3.0f, 2.0f, 2.0f);
    const float bottom = -size.y / 2.0f;
    Builder b;
    // A tub wider at the top, a lid that overhangs it, ribs and small wheels.
    b.Frustum(bottom + 0.2f, 0.75f, {-1.3f, 1.3f}, {-0.85f, 0.85f}, {-1.45f, 1.45f}, {-0.95f, 0.95f});
    b.paint = kDarker;
    b.Frustum(0.75f, 1.0f, {-1.5f, 1.5f}, {-1.0f, 1.0f}, {-1.45f, 1.45f}, {-0.9f, 0.9f});
    for (const float x : {-0.7f, 0.0f, 0.7f}) {
        b.Box({x, -0.05f, 0.93f}, {0.12f, 1.3f, 0.1f}, false);
        b.Box({x, -0.05f, -0.93f}, {0.12f, 1.3f, 0.1f}, false);
    }
    b.paint = kTyre;
    for (const float x : {-1.1f, 1.1f}) {
        for (const float z : {-0.65f, 0.65f}) {
            b.Cylinder({x, bottom + 0.12f, z}, 0.12f, 0.06f, 0, 8, kRim);
        }
    }
    return b.Finish(size);
}

Mesh ProceduralMeshes::WoodPile() {
    const Vector3 size(3.0f, 1.2f, 2.0f);
    const float radius = 0.23f;
    // Logs a little apart across the pile's depth; each row rests in the hollows of the one below.
    const float spacing = (size.z - 2.0f * radius) / 3.0f;
    const float rowHeight = std::sqrt(4.0f * radius * radius - spacing * spacing * 0.25f);
    const float bottom = -(2.0f * radius + 2.0f * rowHeight) / 2.0f;
    Builder b;
    int row = 0;
    for (const int count : {4, 3, 2}) {
        const float y = bottom + radius + rowHeight * static_cast<float>(row);
        for (int i = 0; i < count; ++i) {
            const float z = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
            // Each log a little longer or shorter, so the pile does not look cut by a machine.
            const float length = 1.42f + 0.04f * static_cast<float>((i + row) % 3);
            b.paint = (i + row) % 2 == 0 ? kTinted : kDarker;
            b.Cylinder({0.0f, y, z}, radius, length, 0, 9, kCutWood);
        }
        ++row;
    }
    return b.Finish(size);
}

Mesh ProceduralMeshes::Coin() {
    const Vector3 size(0.8f, 0.8f, 0.15f);
    Builder b;
    b.Cylinder(Vector3(0.0f), 0.4f, 0.05f, 2, 20, kTinted);
    b.paint = kDarker;
    b.Cylinder(Vector3(0.0f), 0.4f * 0.97f, 0.06f, 2, 20, kDarker);
    b.paint = kTinted;
    b.Cylinder(Vector3(0.0f), 0.24f, 0.075f, 2, 20, kTinted);
    return b.Finish(size);
}

Mesh ProceduralMeshes::Home() {
    const Vector3 size(7.0f, 0.1f, 7.0f);
    const float top = size.y / 2.0f;
    Builder b;
    // A pad with a raised rim all round, and white stripes marking the bays.
    b.Box({0.0f, -0.01f, 0.0f}, {6.4f, 0.08f, 6.4f});
    for (const auto& [centre, extent] : {std::pair{Vector3(0.0f, 0.0f, 3.35f), Vector3(7.0f, 0.1f, 0.3f)},
                                         std::pair{Vector3(0.0f, 0.0f, -3.35f), Vector3(7.0f, 0.1f, 0.3f)},
                                         std::pair{Vector3(3.35f, 0.0f, 0.0f), Vector3(0.3f, 0.1f, 6.4f)},
                                         std::pair{Vector3(-3.35f, 0.0f, 0.0f), Vector3(0.3f, 0.1f, 6.4f)}}) {
        b.paint = kDarker;
        b.Box(centre, extent);
    }
    b.paint = kWhite;
    for (const float x : {-1.6f, 0.0f, 1.6f}) {
        b.Box({x, top - 0.015f, 0.0f}, {0.12f, 0.03f, 5.6f}, false);
    }
    return b.Finish(size);
}

Mesh ProceduralMeshes::FinishArch() {
    const Vector3 size(14.0f, 5.0f, 0.5f);
    const float hx = size.x / 2.0f;
    const float hy = size.y / 2.0f;
    const float hz = size.z / 2.0f;
    Builder b;
    b.Box({-hx + 0.4f, -0.6f, 0.0f}, {0.8f, size.y - 1.2f, size.z});
    b.Box({hx - 0.4f, -0.6f, 0.0f}, {0.8f, size.y - 1.2f, size.z});
    // The banner: its ends and edges in the material, its faces a chequer of black and white.
    const float y0 = hy - 1.2f;
    b.Quad({-hx, y0, -hz}, {hx, y0, -hz}, {hx, y0, hz}, {-hx, y0, hz}, {0.0f, -1.0f, 0.0f});
    b.Quad({-hx, hy, -hz}, {hx, hy, -hz}, {hx, hy, hz}, {-hx, hy, hz}, {0.0f, 1.0f, 0.0f});
    for (const float x : {-hx, hx}) {
        b.Quad({x, y0, -hz}, {x, hy, -hz}, {x, hy, hz}, {x, y0, hz}, {x, 0.0f, 0.0f});
    }
    constexpr int columns = 14;
    constexpr int rows = 2;
    const float cell = size.x / columns;
    const float cellHeight = (hy - y0) / rows;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            b.paint = (column + row) % 2 == 0 ? kBlack : kTinted;
            const float x0 = -hx + cell * static_cast<float>(column);
            const float x1 = x0 + cell;
            const float ya = y0 + cellHeight * static_cast<float>(row);
            const float yb = ya + cellHeight;
            for (const float z : {-hz, hz}) {
                b.Quad({x0, ya, z}, {x1, ya, z}, {x1, yb, z}, {x0, yb, z}, {0.0f, 0.0f, z});
            }
        }
    }
    return b.Finish(size);
}

Mesh ProceduralMeshes::CheckerStrip() {
    const Vector3 size(14.0f, 1.0f, 1.4f);
    constexpr int kColumns = 20;
    constexpr int kRows = 2;
    const float cell = size.x / kColumns;
    Builder b;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            b.paint = (column + row) % 2 == 0 ? kBlack : kTinted;
            const float x0 = -size.x / 2.0f + cell * static_cast<float>(column);
            const float z0 = -size.z / 2.0f + cell * static_cast<float>(row);
            b.Quad({x0, 0.0f, z0}, {x0 + cell, 0.0f, z0}, {x0 + cell, 0.0f, z0 + cell}, {x0, 0.0f, z0 + cell},
                   {0.0f, 1.0f, 0.0f});
        }
    }
    return b.Finish(size);
}

Mesh ProceduralMeshes::RoadMarkings() {
    const Vector3 size(30.0f, 1.0f, 70.0f);
    const float hx = size.x / 2.0f;
    const float hz = size.z / 2.0f;
    Builder b;
    const auto strip = [&b](float x0, float x1, float z0, float z1) {
        b.Quad({x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}, {0.0f, 1.0f, 0.0f});
    };
    constexpr float kEdgeWidth = 0.3f;
    constexpr float kEdgeInset = 0.25f;
    strip(-hx + kEdgeInset, -hx + kEdgeInset + kEdgeWidth, -hz, hz);
    strip(hx - kEdgeInset - kEdgeWidth, hx - kEdgeInset, -hz, hz);
    // Two dashed lines cut the road into three lanes.
    constexpr float kDashWidth = 0.25f;
    constexpr float kDashLength = 1.5f;
    constexpr float kDashPeriod = 3.0f;
    for (const float x : {-5.0f, 5.0f}) {
        for (float z = -hz + kDashPeriod * 0.5f; z + kDashLength <= hz; z += kDashPeriod) {
            strip(x - kDashWidth * 0.5f, x + kDashWidth * 0.5f, z, z + kDashLength);
        }
    }
    return b.Finish(size);
}

Mesh ProceduralMeshes::GrassField() {
    // The field lies 900 m wide round the 30 x 70 road, a little under its top: it leaves out what
    // the road covers (less half a metre each side, so no seam shows) rather than be shaded there.
    // Three by three squares without the middle one, their corners shared, so no crack opens.
    constexpr float kField = 900.0f;
    constexpr float kOverlap = 0.5f;
    const float x[] = {-0.5f, -(15.0f - kOverlap) / kField, (15.0f - kOverlap) / kField, 0.5f};
    const float z[] = {-0.5f, -(35.0f - kOverlap) / kField, (35.0f - kOverlap) / kField, 0.5f};
    Builder b;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) {
                continue;
            }
            b.Quad({x[i], 0.0f, z[j]}, {x[i + 1], 0.0f, z[j]}, {x[i + 1], 0.0f, z[j + 1]}, {x[i], 0.0f, z[j + 1]},
                   {0.0f, 1.0f, 0.0f});
        }
    }
    return b.Finish(Vector3(1.0f));
}

// The renderer's field shader picks the same cells with the same hash.
bool ProceduralMeshes::GrassPatch(int i, int j) {
    return Hash(static_cast<std::uint32_t>(i * kGrassCells + j)) % 5u == 0u;
}

Vector3 ProceduralMeshes::GrassPatchTint() { return Vector3(kGrassPatch); }

Mesh ProceduralMeshes::Tree() {
    const Vector3 size(2.2f, 4.0f, 2.2f);
    const float bottom = -size.y / 2.0f;
    Builder b;
    b.paint = kTrunk;
    b.Cylinder({0.0f, bottom + 0.6f, 0.0f}, 0.2f, 0.6f, 1, 6, kTrunk);
    // Two cones stacked, the lower one wider: a fir seen from any side.
    b.paint = kTinted;
    b.Cylinder({0.0f, bottom + 1.9f, 0.0f}, 1.1f, 1.1f, 1, 8, kTinted, 0.0f);
    b.paint = kDarker;
    b.Cylinder({0.0f, bottom + 3.1f, 0.0f}, 0.8f, 0.9f, 1, 8, kDarker, 0.0f);
    return b.Finish(size);
}

Mesh ProceduralMeshes::Rock() {
    const Vector3 size(1.4f, 0.8f, 1.1f);
    const float bottom = -size.y / 2.0f;
    Builder b;
    b.Frustum(bottom, bottom + 0.5f, {-0.7f, 0.7f}, {-0.55f, 0.55f}, {-0.5f, 0.45f}, {-0.4f, 0.45f}, false);
    b.paint = kDarker;
    b.Frustum(bottom + 0.5f, bottom + 0.8f, {-0.5f, 0.45f}, {-0.4f, 0.45f}, {-0.25f, 0.15f}, {-0.15f, 0.2f}, false);
    return b.Finish(size);
}

Mesh ProceduralMeshes::Bush() {
    const Vector3 size(1.8f, 0.9f, 1.2f);
    const float bottom = -size.y / 2.0f;
    Builder b;
    // Three low domes of eight sides huddled together.
    const struct {
        Vector3 centre;
        float radius;
        float height;
    } domes[] = {
        {{-0.45f, 0.0f, 0.0f}, 0.45f, 0.7f}, {{0.4f, 0.0f, 0.1f}, 0.5f, 0.8f}, {{0.0f, 0.0f, -0.15f}, 0.45f, 0.9f}};
    for (const auto& dome : domes) {
        b.paint = dome.height > 0.85f ? kDarker : kTinted;
        const float low = dome.height * 0.55f;
        b.Cylinder({dome.centre.x, bottom + low * 0.5f, dome.centre.z}, dome.radius * 0.8f, low * 0.5f, 1, 8, b.paint,
                   dome.radius);
        b.Cylinder({dome.centre.x, bottom + low + (dome.height - low) * 0.5f, dome.centre.z}, dome.radius,
                   (dome.height - low) * 0.5f, 1, 8, b.paint, dome.radius * 0.45f);
    }
    return b.Finish(size);
}

}  // namespace engine

namespace engine {

Mesh ProceduralMeshes::Striped(const Mesh& source, const Stripes& stripes) {
    const std::vector<Vector3>& vertices = source.vertices();
    const std::vector<Vector3>& normals = source.normals();
    const std::vector<Vector4>& colors = source.colors();
    const std::vector<std::uint32_t>& triangles = source.triangles();
    std::vector<Vector3> outVertices;
    std::vector<Vector3> outNormals;
    std::vector<Vector4> outColors;
    std::vector<std::uint32_t> outTriangles;
    const auto emit = [&](const Polygon& piece, Vector3 normal, Vector4 paint) {
        if (piece.size() < 3) {
            return;
        }
        const auto first = static_cast<std::uint32_t>(outVertices.size());
        bool any = false;
        for (std::uint32_t i = 1; i + 1 < piece.size(); ++i) {
            // Cuts leave corners in a row on an edge; the slivers between them are left out.
            const Vector3 cross = glm::cross(piece[i].second - piece[0].second, piece[i + 1].second - piece[0].second);
            if (glm::length(cross) < 1e-9f) {
                continue;
            }
            outTriangles.insert(outTriangles.end(), {first, first + i, first + i + 1});
            any = true;
        }
        if (!any) {
            return;
        }
        for (const auto& corner : piece) {
            outVertices.push_back(corner.second);
            outNormals.push_back(normal);
            outColors.push_back(paint);
        }
    };
    // Below or above the bands; a face lying on a band's edge height belongs to the bands.
    const auto outside = [](const Polygon& piece, float limit, bool above) {
        return std::any_of(piece.begin(), piece.end(), [&](const auto& corner) {
            return above ? corner.first.y > limit + 1e-6f : corner.first.y < limit - 1e-6f;
        });
    };
    const Vector3 up{0.0f, 1.0f, 0.0f};
    const Vector3 diagonal{1.0f, 1.0f, 0.0f};
    const float bottom = stripes.from * stripes.shownSize.y;
    const float top = stripes.to * stripes.shownSize.y;
    const float width = stripes.width > 1e-4f ? stripes.width : 1e-4f;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Polygon triangle;
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector3& v = vertices[triangles[t + k]];
            triangle.emplace_back(v * stripes.shownSize, v);
        }
        const std::uint32_t corner = triangles[t];
        const Vector3 normal = corner < normals.size() ? normals[corner] : up;
        const Vector4 paint = corner < colors.size() ? colors[corner] : kTinted;
        if (const Polygon below = Clip(triangle, up, bottom, false); outside(below, bottom, false)) {
            emit(below, normal, paint);
        }
        if (const Polygon above = Clip(triangle, up, top, true); outside(above, top, true)) {
            emit(above, normal, paint);
        }
        const Polygon banded = Clip(Clip(triangle, up, bottom, true), up, top, false);
        if (banded.size() < 3) {
            continue;
        }
        float low = glm::dot(banded.front().first, diagonal);
        float high = low;
        for (const auto& p : banded) {
            low = std::min(low, glm::dot(p.first, diagonal));
            high = std::max(high, glm::dot(p.first, diagonal));
        }
        for (auto band = static_cast<long long>(std::floor(low / width)); static_cast<float>(band) * width < high;
             ++band) {
            const float from = static_cast<float>(band) * width;
            const Polygon piece = Clip(Clip(banded, diagonal, from, true), diagonal, from + width, false);
            emit(piece, normal, band % 2 == 0 ? stripes.first : stripes.second);
        }
    }
    Mesh mesh(source.name() + " striped");
    mesh.SetVertices(std::move(outVertices));
    mesh.SetNormals(std::move(outNormals));
    mesh.SetColors(std::move(outColors));
    mesh.SetTriangles(std::move(outTriangles));
    return mesh;
}

}  // namespace engine
