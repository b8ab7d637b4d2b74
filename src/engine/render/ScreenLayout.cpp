// SPDX-License-Identifier: MIT
#include "engine/render/ScreenLayout.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMeasure.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace engine {

namespace {

// Texts smaller than this many pixels are not drawn.
constexpr float kSmallestDrawnText = 0.5f;

// The smallest rectangle holding every line.
Rect Around(const std::vector<ScreenTextLine>& lines) {
    // Without this the untouched limits below would be subtracted from each other and give an
    // infinite negative size.
    if (lines.empty()) {
        return Rect{};
    }
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high(std::numeric_limits<float>::lowest());
    for (const ScreenTextLine& line : lines) {
        low = glm::min(low, line.rect.position);
        high = glm::max(high, line.rect.position + line.rect.size);
    }
    return Rect{low, high - low};
}

// The colours are dropped: a line is measured as one string, whatever runs it is drawn in.
std::string Joined(const std::vector<TextRun>& runs) {
    std::string text;
    for (const TextRun& run : runs) {
        text += run.text;
    }
    return text;
}

// The pieces a text may break between: its runs, or for a text in one colour its words, each
// after the first with the space before it.
std::vector<TextRun> Pieces(const Text& text) {
    // Runs are passed on whole, so their own breakBefore flags decide where a line may end; the
    // spaces inside them are not looked at.
    if (!text.runs().empty()) {
        return text.runs();
    }
    std::vector<TextRun> pieces;
    const std::string& all = text.text();
    std::size_t begin = 0;
    for (std::size_t at = 1; at < all.size(); ++at) {
        // Breaks only at the first space of a group, so "go  now" gives "go" and "  now". Starting
        // at index 1 keeps a leading space with the first word instead of making an empty piece.
        if (all[at] == ' ' && all[at - 1] != ' ') {
            pieces.push_back({all.substr(begin, at - begin), std::nullopt, begin > 0});
            begin = at;
        }
    }
    // The rest after the last break. A text without spaces comes out as one piece that allows no
    // break, and an empty text as one empty piece, which Line drops.
    pieces.push_back({all.substr(begin), std::nullopt, begin > 0});
    return pieces;
}

// Pieces [from, to) as one line, without the spaces at its two ends.
std::vector<TextRun> Line(const std::vector<TextRun>& pieces, std::size_t from, std::size_t to) {
    std::vector<TextRun> line(pieces.begin() + static_cast<std::ptrdiff_t>(from),
                              pieces.begin() + static_cast<std::ptrdiff_t>(to));
    const auto trim = [](std::string& text, bool front) {
        const std::size_t kept = front ? text.find_first_not_of(' ') : text.find_last_not_of(' ');
        if (kept == std::string::npos) {
            text.clear();
        } else if (front) {
            text.erase(0, kept);
        } else {
            text.erase(kept + 1);
        }
    };
    if (!line.empty()) {
        // Only the outer two pieces are trimmed, as spaces between words must stay. With a single
        // piece both calls work on the same string.
        trim(line.front().text, true);
        trim(line.back().text, false);
    }
    // Drawn as few stretches as its colours allow.
    std::vector<TextRun> merged;
    for (const TextRun& run : line) {
        if (run.text.empty()) {
            continue;
        }
        // Two runs without a colour of their own also compare equal, so a plain text ends up as
        // one run per line.
        if (!merged.empty() && merged.back().color == run.color) {
            merged.back().text += run.text;
        } else {
            merged.push_back({run.text, run.color});
        }
    }
    return merged;
}

// The pieces split at their allowed breaks into exactly `count` lines with the widest as narrow as
// can be; empty when there are too few breaks.
std::vector<std::vector<TextRun>> Split(const std::vector<TextRun>& pieces, int count, float size,
                                        const TextMeasure& measure) {
    // Where a line may begin or end: the start, each allowed break and the end.
    std::vector<std::size_t> stops{0};
    // Starts at 1 because the start is already a stop; a breakBefore on the first piece has no
    // effect.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].breakBefore) {
            stops.push_back(i);
        }
    }
    stops.push_back(pieces.size());
    const std::size_t n = stops.size();
    const auto lines = static_cast<std::size_t>(count);
    // n stops bound n - 1 stretches, and each line needs at least one. Three words give four
    // stops, so asking for four lines returns nothing.
    if (n - 1 < lines) {
        return {};
    }
    // wide[i][j] is the width of a line from stop i to stop j, measured after trimming so that the
    // spaces at a break do not count. Filling it once keeps the search below from measuring the
    // same stretch repeatedly.
    std::vector<std::vector<float>> wide(n, std::vector<float>(n, 0.0f));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            wide[i][j] = measure.Extent(Joined(Line(pieces, stops[i], stops[j])), size).x;
        }
    }
    // widest[m][j]: the narrowest widest line setting the pieces up to stop j on m + 1 lines.
    constexpr float kNone = std::numeric_limits<float>::max();
    // kNone marks a combination not reached yet, and from remembers the stop where the last line
    // of the best split begins.
    std::vector<std::vector<float>> widest(lines, std::vector<float>(n, kNone));
    std::vector<std::vector<std::size_t>> from(lines, std::vector<std::size_t>(n, 0));
    for (std::size_t j = 1; j < n; ++j) {
        widest[0][j] = wide[0][j];
    }
    for (std::size_t m = 1; m < lines; ++m) {
        // m + 1 lines need at least m + 1 stretches, so j starts there, and the m lines before the
        // last one need i to be at least m.
        for (std::size_t j = m + 1; j < n; ++j) {
            for (std::size_t i = m; i < j; ++i) {
                // Leaving spaces aside, words 30, 50 and 40 wide on two lines give max(30, 90) =
                // 90 for a break after the first and max(80, 40) = 80 after the second, so
                // from[1][3] becomes 2.
                const float candidate = std::max(widest[m - 1][i], wide[i][j]);
                // The strict comparison keeps the earliest break when two splits are equally wide.
                if (widest[m - 1][i] < kNone && candidate < widest[m][j]) {
                    widest[m][j] = candidate;
                    from[m][j] = i;
                }
            }
        }
    }
    std::vector<std::vector<TextRun>> split(lines);
    std::size_t end = n - 1;
    for (std::size_t m = lines; m-- > 0;) {
        const std::size_t begin = m == 0 ? 0 : from[m][end];
        split[m] = Line(pieces, stops[begin], stops[end]);
        end = begin;
    }
    return split;
}

// Goes depth first, an object before its children and its components in their stored order, and
// appends in that order. An inactive object ends the walk for its whole subtree, while a disabled
// component is skipped alone.
void CollectWidgets(const GameObject& object, float scale, const TextMeasure& measure,
                    std::vector<ScreenWidget>& into) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const auto* rect = object.GetComponent<RectTransform>();
    for (const auto& component : object.components()) {
        if (!component->enabled()) {
            continue;
        }
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            // An image needs a RectTransform to have a place on the screen, and a fully
            // transparent one is left out, so it does not block labels either.
            if (rect && image->color().a > 0.0f) {
                into.push_back({.object = &object,
                                .kind = object.GetComponent<Button>() ? "button" : "panel",
                                .text = {},
                                .rect = rect->worldRect(),
                                .image = image,
                                .textComponent = nullptr,
                                .fontSize = 0.0f,
                                .lines = {}});
            }
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            if (text->text().empty() || text->color().a <= 0.0f) {
                continue;
            }
            // Without a RectTransform there is no width to keep to, so the text stays on one line
            // at its full size.
            const float width = rect ? rect->worldRect().width() : std::numeric_limits<float>::max();
            const FittedText fitted = ScreenLayout::Fit(*text, text->fontSize() * scale, width, measure);
            if (fitted.size > kSmallestDrawnText) {
                std::vector<ScreenTextLine> lines = ScreenLayout::TextLines(object, *text, fitted, measure);
                into.push_back({.object = &object,
                                .kind = "text",
                                .text = text->text(),
                                .rect = Around(lines),
                                .image = nullptr,
                                .textComponent = text,
                                .fontSize = fitted.size,
                                .lines = std::move(lines)});
            }
        }
    }
    const Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        CollectWidgets(transform.GetChild(i).gameObject(), scale, measure, into);
    }
}

// Widens low and high by this object's meshes and those of its active descendants. The caller
// passes them in inverted, low at the largest float and high at the lowest, and may use them only
// once seen is true.
void GrowByMeshes(const GameObject& object, const Camera& camera, Vector2& low, Vector2& high, bool& seen) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& component : object.components()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        // Yields nothing for a component that is no MeshRenderer, for a disabled one and for one
        // without a mesh, so a single test below skips them all.
        const auto bounds =
            renderer && renderer->enabled() && renderer->mesh() ? renderer->mesh()->bounds() : std::nullopt;
        if (!bounds) {
            continue;
        }
        const auto [min, max] = *bounds;
        const Matrix4 world = object.transform().localToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner pick min or max per axis: 5 is binary 101 and takes max.x,
            // min.y, max.z. All eight are needed, since after rotation and perspective any of them
            // may be the outermost.
            const Vector3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                                (corner & 4) ? max.z : min.z);
            const Vector3 screen = camera.WorldToScreenPoint(Vector3(world * Vector4(local, 1.0f)));
            if (screen.z <= camera.nearClipPlane()) {
                continue;  // behind the eye: the corners in front still count
            }
            low = glm::min(low, Vector2(screen));
            high = glm::max(high, Vector2(screen));
            seen = true;
        }
    }
    const Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        GrowByMeshes(transform.GetChild(i).gameObject(), camera, low, high, seen);
    }
}

}  // namespace

// The first active canvas of this scene decides. Without one, the smaller of the two ratios is
// taken so that the reference area fits both ways: a window 2 times as wide and 1.5 times as high
// gives 1.5.
float ScreenLayout::PointScale(const Scene& scene, int width, int height) {
    for (const Canvas* canvas : Canvas::allCanvases()) {
        if (&canvas->gameObject().scene() == &scene && canvas->isActiveAndEnabled()) {
            return canvas->scaleFactor();
        }
    }
    return std::min(static_cast<float>(width) / Canvas::kReferenceWidth,
                    static_cast<float>(height) / Canvas::kReferenceHeight);
}

float ScreenLayout::FittedSize(std::string_view text, float size, float width, const TextMeasure& measure) {
    const float wide = measure.Extent(text, size).x;
    // Never enlarges a text that has room to spare; the second test also keeps a zero width out of
    // the division below.
    if (wide <= width || wide <= 0.0f) {
        return size;
    }
    // The measure grows with the size in proportion, so one step lands on the width.
    return std::max(0.0f, size * width / wide);
}

FittedText ScreenLayout::Fit(const Text& text, float size, float width, const TextMeasure& measure) {
    const std::vector<TextRun> pieces = Pieces(text);
    const std::vector<TextRun> whole = Line(pieces, 0, pieces.size());
    // A text of nothing but spaces gets no lines at all.
    if (whole.empty()) {
        return {size, {}};
    }
    // Without shrinkToFit the text stays on one line at the asked size, even when it overflows,
    // and maxLines plays no part.
    if (!text.shrinkToFit()) {
        return {size, {whole}};
    }
    FittedText fitted{FittedSize(Joined(whole), size, width, measure), {whole}};
    // One line is preferred: another is tried only while the size reached so far is below the
    // readable share of the asked one.
    for (int count = 2; count <= text.maxLines() && fitted.size < kReadableShare * size; ++count) {
        // Measuring at the asked size is enough, because widths grow in proportion and the best
        // breaks are the same at the final size.
        std::vector<std::vector<TextRun>> lines = Split(pieces, count, size, measure);
        if (lines.empty()) {
            break;  // no more places to break
        }
        float smallest = size;
        for (const std::vector<TextRun>& line : lines) {
            smallest = std::min(smallest, FittedSize(Joined(line), size, width, measure));
        }
        fitted = {smallest, std::move(lines)};
    }
    return fitted;
}

std::vector<ScreenTextLine> ScreenLayout::TextLines(const GameObject& object, const Text& text,
                                                    const FittedText& fitted, const TextMeasure& measure) {
    // Without a RectTransform the object's own position is the anchor, with its z dropped.
    Vector2 anchor(object.transform().position());
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Rect r = rect->worldRect();
        anchor = r.center();
        if (text.alignment() == TextAnchor::Left) {
            anchor.x = r.x();
        } else if (text.alignment() == TextAnchor::Right) {
            anchor.x = r.x() + r.width();
        }
    }
    // Measured in a pass of their own, since the height of the whole block must be known before
    // the first line can be placed.
    std::vector<Vector2> extents;
    float height = 0.0f;
    for (const std::vector<TextRun>& runs : fitted.lines) {
        extents.push_back(measure.Extent(Joined(runs), fitted.size));
        height += extents.back().y;
    }
    // Each line under the one before, the block centred on the anchor.
    std::vector<ScreenTextLine> lines;
    lines.reserve(fitted.lines.size());
    float top = anchor.y + height * 0.5f;
    for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
        const Vector2 extent = extents[i];
        Vector2 corner(anchor.x, top - extent.y);
        // Moves the corner to match the anchor chosen above; for Left the anchor already is the
        // left edge.
        if (text.alignment() == TextAnchor::Center) {
            corner.x -= extent.x * 0.5f;
        } else if (text.alignment() == TextAnchor::Right) {
            corner.x -= extent.x;
        }
        lines.push_back({Rect{corner, extent}, fitted.lines[i]});
        top -= extent.y;
    }
    return lines;
}

// Each canvas is walked with its own scale factor, so texts under different canvases of one scene
// may be scaled differently.
std::vector<ScreenWidget> ScreenLayout::Widgets(const Scene& scene, const TextMeasure& measure) {
    std::vector<ScreenWidget> widgets;
    for (const Canvas* canvas : Canvas::allCanvases()) {
        if (&canvas->gameObject().scene() == &scene && canvas->isActiveAndEnabled()) {
            CollectWidgets(canvas->gameObject(), canvas->scaleFactor(), measure, widgets);
        }
    }
    return widgets;
}

// Every collected widget counts as a blocker, texts as well as images, so the widgets must come
// from the same frame and screen size as the camera.
std::vector<PlacedLabel> ScreenLayout::Labels(const std::vector<WorldLabel>& labels, const Camera& camera,
                                              const std::vector<ScreenWidget>& widgets, Vector2 screen, float scale,
                                              const TextMeasure& measure) {
    std::vector<Rect> blockers;
    blockers.reserve(widgets.size());
    for (const ScreenWidget& widget : widgets) {
        blockers.push_back(widget.rect);
    }
    return LabelPlacer::Place(LabelPlacer::Project(labels, camera), blockers, screen, scale, measure);
}

std::optional<Rect> ScreenLayout::ObjectRect(const GameObject& object, const Camera& camera) {
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high(std::numeric_limits<float>::lowest());
    bool seen = false;
    GrowByMeshes(object, camera, low, high, seen);
    // No corner lay in front of the near plane, or there was no mesh to project, so low and high
    // still hold their starting limits.
    if (!seen) {
        return std::nullopt;
    }
    const Vector2 screen(static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()));
    // Clamping both corners makes an object wholly off screen collapse: x from -80 to -10 becomes
    // 0 to 0, and the test below then returns nothing. One partly visible keeps just the part on
    // the screen.
    low = glm::clamp(low, Vector2(0.0f), screen);
    high = glm::clamp(high, Vector2(0.0f), screen);
    if (high.x <= low.x || high.y <= low.y) {
        return std::nullopt;
    }
    return Rect{low, high - low};
}

}  // namespace engine
