// SPDX-License-Identifier: MIT
#include "ui/LevelMapView.hpp"

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Canvas.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Pellworth {

namespace {

const engine::Vector4 kFace{0.153f, 0.447f, 0.894f, 1.0f};
const engine::Vector4 kCurrentFace{0.184f, 0.749f, 0.357f, 1.0f};
const engine::Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Vector4 kStarEarned{1.0f, 0.769f, 0.0f, 1.0f};
const engine::Vector4 kStarMissed{1.0f, 1.0f, 1.0f, 0.55f};
constexpr float kStarSize = 44.0f;
constexpr float kStarGap = 50.0f;
// Space above the first row and below the last, so neither touches the bar or the screen's edge.
constexpr float kGridPadding = 24.0f;
// A flick loses this share of its speed every second.
constexpr float kFlickKeptPerSecond = 0.04f;
// In points a second. The decay alone would only creep toward 0, so a glide slower than this is
// ended.
constexpr float kSlowestFlick = 30.0f;

}  // namespace

void LevelMapView::SetMain(const ctx& context) {
    // Drops the listener on the earlier context's property before that context is replaced.
    _subscriptions.clear();
    _ctx = context;
    if (_ctx.furthest) {
        // A level reached while the map is open (it cannot be today) would still get its cell.
        _subscriptions.push_back(_ctx.furthest->Subscribe([this](const int&) {
            if (isOpen()) {
                Layout();
            }
        }));
    }
}

// Indices count from 0, hence the + 1. The current level may lie past the furthest one, and it
// needs a cell too. With neither property set the map has one level.
int LevelMapView::levelCount() const {
    const int furthest = _ctx.furthest ? _ctx.furthest->Value() : 0;
    const int current = _ctx._levelIndex ? _ctx._levelIndex->Value() : 0;
    return std::max(furthest, current) + 1;
}

// Rounds up, so a part-filled last row counts: 9 levels in 4 columns give (9 + 3) / 4 = 3 rows. It
// is 0 until Layout has chosen the columns.
int LevelMapView::rowCount() const { return _columns > 0 ? (levelCount() + _columns - 1) / _columns : 0; }

engine::Vector2 LevelMapView::screenSize() const {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->sizeDelta()
                : engine::Vector2(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight);
}

float LevelMapView::viewTop() const { return screenSize().y * 0.5f - kBarHeight; }

float LevelMapView::viewBottom() const { return -screenSize().y * 0.5f + kMargin; }

float LevelMapView::maxScroll() const {
    // Example used below: a screen 2000 points high has its view from 780 down to -952, which is
    // 1732 points. 11 rows take 11 * 216 + 48 = 2424, so the grid scrolls by at most 692. A list
    // shorter than the view gives 0.
    const float content = static_cast<float>(rowCount()) * kPitchY + 2.0f * kGridPadding;
    return std::max(0.0f, content - (viewTop() - viewBottom()));
}

// Touches come in pixels and the layout is in points. The nearest canvas at or above this object
// gives the ratio: a scale factor of 2 makes a pixel half a point. Without a canvas, or with a
// scale of 0, one pixel counts as one point.
float LevelMapView::PointsPerPixel() const {
    for (const engine::Transform* at = &transform(); at; at = at->parent()) {
        if (const auto* canvas = at->gameObject().GetComponent<engine::Canvas>()) {
            const float scale = canvas->scaleFactor();
            return scale > 0.0f ? 1.0f / scale : 1.0f;
        }
    }
    return 1.0f;
}

std::vector<int> LevelMapView::ShownLevels() const {
    std::vector<int> shown;
    for (const Cell& cell : _cells) {
        if (cell.object && cell.object->activeSelf()) {
            shown.push_back(cell.level);
        }
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

void LevelMapView::OnOpened() {
    _stars = LevelStars::Load(*engine::Services::Current().preferences);
    _finger.reset();
    _dragged = false;
    _velocity = 0.0f;
    // Centring is left to Layout, since the current level's row is unknown until the columns are.
    _centrePending = true;
    Layout();
    Pulse();
}

void LevelMapView::OnClosed() {
    _finger.reset();
    Pulse();
}

void LevelMapView::Pulse() const {
    if (const auto& haptics = engine::Services::Current().haptics) {
        haptics->Play(engine::HapticKind::LightImpact);
    }
}

// Fingers are read first, so a press stops a glide before it moves the grid again. Layout runs on
// every open frame, even with nothing scrolled, because the ring breathes and the screen's size
// may change.
void LevelMapView::Update() {
    if (!isOpen()) {
        return;
    }
    ReadFingers();
    // With another menu open over the map, the wheel and keys are left to that one.
    if (MenuScreen::Topmost(gameObject().scene()) == this) {
        ReadWheelAndKeys();
    }
    if (!_finger && _velocity != 0.0f) {
        const float dt = engine::Time::deltaTime();
        ScrollTo(_scroll + _velocity * dt);
        // Raising the share to the frame's length makes the slowing the same at any frame rate. A
        // flick of 600 points a second is down to 120 after half a second, and stops at 30,
        // shortly before a full second has passed.
        _velocity *= std::pow(kFlickKeptPerSecond, dt);
        if (std::abs(_velocity) < kSlowestFlick) {
            _velocity = 0.0f;
        }
    }
    Layout();
}

void LevelMapView::ReadFingers() {
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    if (touches.empty()) {
        // The press that dragged is over only once its finger is gone, so its lift clicks nothing
        // whichever of the event system and this screen hears it first.
        _finger.reset();
        _dragged = false;
        return;
    }
    const float perPixel = PointsPerPixel();
    for (const engine::Touch& touch : touches) {
        if (!_finger) {
            // Turns pixels from the bottom edge into points from the centre, as viewTop()
            // measures. At scale 2 on a screen 2000 points high, a touch at pixel 1800 is 900
            // points up, so y is -100.
            const float y = touch.position.y * perPixel - screenSize().y * 0.5f;
            // Only a finger that goes down below the bar can scroll; one that slides in from the
            // bar is ignored. Taking kMargin off viewBottom() extends the area to the screen's
            // lower edge.
            if (touch.phase == engine::TouchPhase::Began && y < viewTop() && y > viewBottom() - kMargin) {
                _finger = touch.fingerId;
                _fingerStart = touch.position;
                _lastFingerY = touch.position.y;
                _scrollAtPress = _scroll;
                // A finger that lands on a grid still gliding stops it; that is no press of a cell.
                _dragged = _velocity != 0.0f;
                _velocity = 0.0f;
            }
            continue;
        }
        // A second finger neither scrolls nor takes over. The first stays the scrolling finger
        // until no touch is left at all.
        if (touch.fingerId != *_finger) {
            continue;
        }
        // Once set, the drag holds even if the finger comes back to where it started, so its lift
        // presses no cell.
        if (!_dragged && FingerTravelled()) {
            _dragged = true;
        }
        if (_dragged) {
            // The grid follows the finger point for point: up shows the levels further on.
            const float moved = (touch.position.y - _fingerStart.y) * perPixel;
            // The floor keeps a frame of zero length from dividing by zero.
            const float dt = std::max(engine::Time::deltaTime(), 1e-4f);
            const float frameVelocity = (touch.position.y - _lastFingerY) * perPixel / dt;
            // Averaging with the earlier speed keeps one uneven frame from deciding the flick:
            // from rest, two frames at 1000 give 500 and then 750. It is set before ScrollTo,
            // which clears it when the grid is at an end.
            _velocity = 0.5f * _velocity + 0.5f * frameVelocity;
            ScrollTo(_scrollAtPress + moved);
        }
        _lastFingerY = touch.position.y;
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            // Kept as a flick only when it was a drag; the finger id stays until it is gone.
            if (!_dragged) {
                _velocity = 0.0f;
            }
        }
    }
}

// Press calls this too, because a button can report its click before Update has marked the drag.
// The distance is compared in points, so the slop feels alike at any resolution: at scale 2, 24
// points are 48 pixels.
bool LevelMapView::FingerTravelled() const {
    if (!_finger) {
        return false;
    }
    const float perPixel = PointsPerPixel();
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.fingerId == *_finger && glm::distance(touch.position, _fingerStart) * perPixel > kDragSlop) {
            return true;
        }
    }
    return false;
}

void LevelMapView::ReadWheelAndKeys() {
    using engine::Input;
    using engine::Key;
    const float view = viewTop() - viewBottom();
    // A page is whole rows, one fewer than fit, so a row stays in sight as a landmark. A view of
    // 1732 points holds 8 rows, so a page is 7 * 216 = 1512. In a very low view it is still one
    // row.
    const float page = std::max(kPitchY, std::floor(view / kPitchY - 1.0f) * kPitchY);
    // Steps made in the same frame add up here, while Home and End replace the sum. ScrollTo
    // brings a target outside the range back in.
    float target = _scroll;
    // A notch of the wheel is one row; away from the player goes back toward the first level.
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel != 0.0f) {
        target -= wheel / Input::kScrollAxisPerNotch * kPitchY;
    }
    if (Input::GetKeyDown(Key::Up)) {
        target -= kPitchY;
    }
    if (Input::GetKeyDown(Key::Down)) {
        target += kPitchY;
    }
    if (Input::GetKeyDown(Key::PageUp)) {
        target -= page;
    }
    if (Input::GetKeyDown(Key::PageDown)) {
        target += page;
    }
    if (Input::GetKeyDown(Key::Home)) {
        target = 0.0f;
    }
    if (Input::GetKeyDown(Key::End)) {
        target = maxScroll();
    }
    if (target != _scroll) {
        // A wheel or key step ends a glide, which would otherwise carry the grid on past the row
        // asked for.
        _velocity = 0.0f;
        ScrollTo(target);
    }
}

// The one place that writes _scroll, so the range from 0 to maxScroll() is kept here for fingers,
// glides, keys and centring alike.
void LevelMapView::ScrollTo(float scroll) {
    const float clamped = std::clamp(scroll, 0.0f, maxScroll());
    if (clamped != scroll) {
        // A flick stops at either end rather than pressing on.
        _velocity = 0.0f;
    }
    // The trace hears of each row that scrolls in or out, not of every frame of a glide.
    if (std::floor(clamped / kPitchY) != std::floor(_scroll / kPitchY)) {
        Changed();
    }
    _scroll = clamped;
}

void LevelMapView::CentreOn(int levelIndex) {
    if (_columns <= 0) {
        return;
    }
    // The whole-number division is meant: it gives the row. Level index 41 in 4 columns is in row
    // 10, whose middle is 24 + 216 * 10.5 = 2292 points down. A view of 1732 asks for 2292 - 866 =
    // 1426, and with 11 rows ScrollTo holds that at 692.
    const float row = static_cast<float>(levelIndex / _columns);
    const float view = viewTop() - viewBottom();
    ScrollTo(kGridPadding + kPitchY * (row + 0.5f) - view * 0.5f);
}

void LevelMapView::Layout() {
    if (!_grid) {
        return;
    }
    const engine::Vector2 screen = screenSize();
    // The last column needs no gap after it, so one gap of 20 is added back. A width of 1080 gives
    // (1080 - 96 + 20) / 196 = 5.1, so 5 columns.
    const int fitting = static_cast<int>((screen.x - 2.0f * kMargin + (kPitchX - kCellWidth)) / kPitchX);
    const int columns = std::clamp(fitting, kFewestColumns, kMostColumns);
    // Another column count moves levels to other rows, so the old scroll would show a different
    // part of the list. This must come before CentreOn and ScrollTo, which both count rows by
    // _columns.
    if (columns != _columns) {
        _columns = columns;
        _centrePending = true;
    }
    const int current = _ctx._levelIndex ? _ctx._levelIndex->Value() : 0;
    if (_centrePending) {
        _centrePending = false;
        CentreOn(current);
    }
    // Clamps again on each layout, since a new screen size or level count changes maxScroll().
    ScrollTo(_scroll);
    if (_bar) {
        _bar->SetSizeDelta({screen.x, kBarHeight});
    }

    // The rows whose middle lies in view; a row half under the bar is drawn under it.
    const float top = viewTop();
    const float bottom = viewBottom();
    const int rows = rowCount();
    // Row r has its middle 24 + 216 * (r + 0.5) points below the list's top; both lines solve that
    // for r. Scrolled by 400 in a view of 1732, the first row is ceil(1.24) = 2, with its middle
    // at 564, and the last is floor(9.26) = 9, with its middle at 2076, still above 2132.
    const int firstRow = std::max(0, static_cast<int>(std::ceil((_scroll - kGridPadding) / kPitchY - 0.5f)));
    const int lastRow =
        std::min(rows - 1, static_cast<int>(std::floor((top - bottom - kGridPadding + _scroll) / kPitchY - 0.5f)));
    const int levels = levelCount();
    // Cells are handed out from the pool's front on each layout, so the pool grows only to the
    // most cells shown at once.
    std::size_t used = 0;
    // Stays empty when the current level is scrolled out of view, which hides the ring.
    std::optional<engine::Vector2> currentAt;
    for (int row = firstRow; row <= lastRow; ++row) {
        const float y = top - kGridPadding - kPitchY * (static_cast<float>(row) + 0.5f) + _scroll;
        for (int column = 0; column < _columns; ++column) {
            const int level = row * _columns + column;
            if (level >= levels) {
                break;
            }
            // Spreads the columns evenly about the middle: 4 columns stand at -294, -98, 98 and
            // 294.
            const float x = (static_cast<float>(column) - static_cast<float>(_columns - 1) * 0.5f) * kPitchX;
            if (used == _cells.size()) {
                MakeCell();
            }
            // The cell is looked up after MakeCell, because growing the vector may move its
            // elements.
            ShowCell(_cells[used++], level, {x, y});
            if (level == current) {
                currentAt = engine::Vector2(x, y);
            }
        }
    }
    // Cells left over from a fuller view are hidden. Level -1 makes Press ignore them and makes
    // ShowCell fill them in afresh when they are used again.
    for (std::size_t i = used; i < _cells.size(); ++i) {
        if (_cells[i].object && _cells[i].object->activeSelf()) {
            _cells[i].object->SetActive(false);
            _cells[i].level = -1;
        }
    }
    PlaceRing(currentAt);
    PlaceThumb();
}

void LevelMapView::PlaceRing(std::optional<engine::Vector2> currentAt) {
    if (!_ring) {
        return;
    }
    const bool shown = currentAt.has_value();
    if (_ring->gameObject().activeSelf() != shown) {
        _ring->gameObject().SetActive(shown);
    }
    if (shown) {
        // A gentle breath, so the eye finds where the player stands.
        constexpr float kTwoPi = 6.2831853f;
        // The ring's size swings between 1.00 and 1.06 times its base every 1.2 seconds.
        const float breath = 1.03f + 0.03f * std::sin(engine::Time::time() * kTwoPi / 1.2f);
        _ring->SetAnchoredPosition(*currentAt);
        _ring->SetSizeDelta(engine::Vector2(kCellWidth + 28.0f, kCellHeight + 28.0f) * breath);
    }
}

void LevelMapView::PlaceThumb() {
    if (!_thumb) {
        return;
    }
    const float most = maxScroll();
    const bool shown = most > 0.0f;
    if (_thumb->gameObject().activeSelf() != shown) {
        _thumb->gameObject().SetActive(shown);
    }
    if (!shown) {
        return;
    }
    // As long beside the view as the view is beside the whole list, never too short to see.
    constexpr float kShortest = 64.0f;
    const float track = viewTop() - viewBottom() - 2.0f * kGridPadding;
    // Padding is left out of both the view and the list. With a track of 1684 and 692 to scroll,
    // the thumb is 1684 * 1684 / 2376, about 1194 long, and travels the other 490. The division by
    // most below is sound because a list that fits has already returned.
    const float length = std::max(kShortest, track * track / (track + most));
    const float travelled = (track - length) * (_scroll / most);
    const float x = screenSize().x * 0.5f - kMargin * 0.5f;
    _thumb->SetSizeDelta({_thumb->sizeDelta().x, length});
    _thumb->SetAnchoredPosition({x, viewTop() - kGridPadding - travelled - length * 0.5f});
}

// The returned reference holds only until the next cell is made.
LevelMapView::Cell& LevelMapView::MakeCell() {
    engine::Scene& scene = gameObject().scene();
    const std::size_t slot = _cells.size();
    Cell& cell = _cells.emplace_back();
    engine::GameObject& object = scene.CreateGameObject("mapLevel", &_grid->transform());
    cell.object = &object;
    cell.rect = &object.AddComponent<engine::RectTransform>();
    cell.rect->SetSizeDelta({kCellWidth, kCellHeight});
    cell.face = &object.AddComponent<engine::Image>();
    cell.face->SetSprite("button");
    auto& button = object.AddComponent<engine::Button>();
    // The listener keeps the slot's index, not a reference, since the vector may move its cells.
    // The index stays right because the pool only grows, and the level is looked up at the press.
    cell.pressed = button.AddListener([this, slot] { Press(slot); });

    engine::GameObject& number = scene.CreateGameObject("number", &object.transform());
    auto& numberRect = number.AddComponent<engine::RectTransform>();
    numberRect.SetSizeDelta({kCellWidth - 24.0f, 96.0f});
    numberRect.SetAnchoredPosition({0.0f, 30.0f});
    cell.number = &number.AddComponent<engine::Text>();
    cell.number->SetFontSize(72.0f);
    cell.number->SetShrinkToFit(true);
    cell.number->SetColor(kWhite);

    for (int i = 0; i < LevelStars::kMostStars; ++i) {
        engine::GameObject& star = scene.CreateGameObject(fmt::format("star{}", i + 1), &object.transform());
        auto& starRect = star.AddComponent<engine::RectTransform>();
        starRect.SetSizeDelta({kStarSize, kStarSize});
        // The second star stands in the middle, the first 50 points to its left.
        starRect.SetAnchoredPosition({static_cast<float>(i - 1) * kStarGap, -50.0f});
        cell.stars[static_cast<std::size_t>(i)] = &star.AddComponent<engine::Image>();
        // The cell takes the finger, not its stars' outlines.
        cell.stars[static_cast<std::size_t>(i)]->SetRaycastTarget(false);
    }
    return cell;
}

void LevelMapView::ShowCell(Cell& cell, int levelIndex, engine::Vector2 centre) {
    if (!cell.object) {
        return;
    }
    // While a cell keeps its level it is only moved and coloured, so a glide builds no new strings
    // on most frames.
    if (cell.level != levelIndex) {
        cell.level = levelIndex;
        cell.object->SetName(fmt::format("mapLevel{}", levelIndex + 1));
        cell.number->SetText(std::to_string(levelIndex + 1));
        const int earned = _stars.Best(levelIndex);
        for (int i = 0; i < LevelStars::kMostStars; ++i) {
            engine::Image& star = *cell.stars[static_cast<std::size_t>(i)];
            star.SetSprite(i < earned ? "star" : "starEmpty");
            star.SetColor(i < earned ? kStarEarned : kStarMissed);
        }
    }
    // Outside the check above, because the current level can change while the cell keeps its
    // number.
    const bool current = _ctx._levelIndex && _ctx._levelIndex->Value() == levelIndex;
    cell.face->SetColor(current ? kCurrentFace : kFace);
    cell.rect->SetAnchoredPosition(centre);
    if (!cell.object->activeSelf()) {
        cell.object->SetActive(true);
    }
}

void LevelMapView::Press(std::size_t slot) {
    // A finger that scrolled the grid lifts over some cell; that is no press.
    if (slot >= _cells.size() || _dragged || FingerTravelled()) {
        return;
    }
    const int level = _cells[slot].level;
    // A hidden cell has no level, and without both the property and the trigger no level could be
    // started.
    if (level < 0 || !_ctx._levelIndex || !_ctx.Start) {
        return;
    }
    Close();
    // The index is set before the trigger fires, since Notify carries no level of its own.
    _ctx._levelIndex->SetValue(level);
    _ctx.Start->Notify();
}

void LevelMapView::Deserialize(engine::SettingsReader& settings) {
    MenuScreen::Deserialize(settings);
    settings.ReadComponent("grid", _grid);
    settings.ReadComponent("bar", _bar);
    settings.ReadComponent("ring", _ring);
    settings.ReadComponent("thumb", _thumb);
}

void LevelMapView::OnDestroy() {
    MenuScreen::OnDestroy();
    // These listeners and the cells' own capture this, so all are let go as the screen is
    // destroyed.
    _subscriptions.clear();
    for (Cell& cell : _cells) {
        cell.pressed = {};
    }
}

}  // namespace Pellworth
