// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/LevelStars.hpp"
#include "ui/MenuScreen.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Canvas;
}

namespace Pellworth {

// The map of the levels reached so far: a grid of cells, each with its level's number and stars,
// the current level ringed. Pressing a cell closes the map and plays that level. The grid scrolls
// by finger, wheel and keys and opens on the current level. Only the rows in view have cells: a
// small pool of them is moved and renamed as the grid scrolls, so a player far into the game
// costs no more than one at the start.
class LevelMapView final : public MenuScreen {
public:
    struct ctx {
        // The level the game plays; a replay sets it before starting.
        std::shared_ptr<engine::ReactiveProperty<int>> _levelIndex;
        // 0-based index of the furthest level reached; the map offers every level up to it.
        std::shared_ptr<engine::IReadOnlyReactiveProperty<int>> furthest;
        // Starts the level at `_levelIndex` the game's own way (saving the progress with it).
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> Start;
    };

    // Points of the reference screen.
    static constexpr float kCellWidth = 176.0f;
    static constexpr float kCellHeight = 192.0f;
    static constexpr float kPitchX = 196.0f;
    static constexpr float kPitchY = 216.0f;
    static constexpr float kBarHeight = 220.0f;
    static constexpr float kMargin = 48.0f;
    static constexpr int kFewestColumns = 4;
    static constexpr int kMostColumns = 10;
    // How far a finger goes before its press becomes a drag of the grid.
    static constexpr float kDragSlop = 24.0f;

    void SetMain(const ctx& context);

    int columns() const noexcept { return _columns; }
    // Points the grid is scrolled down from its top; 0 shows the first row.
    float scroll() const noexcept { return _scroll; }
    float maxScroll() const;
    // 0-based index of the level a cell of the pool shows, for each cell shown, in order.
    std::vector<int> ShownLevels() const;
    // The pool's size: cells made so far, shown or not.
    std::size_t cellCount() const noexcept { return _cells.size(); }

    // MenuScreen's settings, and "grid" (the object the cells stand under), "bar" (the strip
    // behind the title and back button that the grid scrolls under) and "ring" (the mark behind the
    // current level's cell) and "thumb" (the bar at the right edge showing where in the whole list
    // the view stands).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnOpened() override;
    void OnClosed() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Cell {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Image> face;
        engine::Ref<engine::Text> number;
        std::array<engine::Ref<engine::Image>, LevelStars::kMostStars> stars;
        int level = -1;
        engine::Subscription pressed;
    };

    int levelCount() const;
    int rowCount() const;
    engine::Vector2 screenSize() const;
    // Top and bottom of the part of the screen the grid shows, from the screen's centre.
    float viewTop() const;
    float viewBottom() const;
    float PointsPerPixel() const;

    void ReadFingers();
    void ReadWheelAndKeys();
    void ScrollTo(float scroll);
    void CentreOn(int levelIndex);
    void Layout();
    Cell& MakeCell();
    void ShowCell(Cell& cell, int levelIndex, engine::Vector2 centre);
    void PlaceRing(std::optional<engine::Vector2> currentAt);
    void PlaceThumb();
    void Press(std::size_t slot);
    bool FingerTravelled() const;
    void Pulse() const;

    ctx _ctx;
    engine::Ref<engine::RectTransform> _grid;
    engine::Ref<engine::RectTransform> _bar;
    engine::Ref<engine::RectTransform> _ring;
    engine::Ref<engine::RectTransform> _thumb;
    std::vector<Cell> _cells;
    LevelStars _stars;
    int _columns = 0;
    float _scroll = 0.0f;
    float _velocity = 0.0f;  // points a second, after a flick
    bool _centrePending = false;
    // The finger that scrolls the grid, from where it went down.
    std::optional<int> _finger;
    engine::Vector2 _fingerStart{0.0f};
    float _scrollAtPress = 0.0f;
    float _lastFingerY = 0.0f;
    bool _dragged = false;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace Pellworth
