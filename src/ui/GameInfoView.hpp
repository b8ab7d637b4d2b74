// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/HapticKind.hpp"
#include "engine/core/IProgressionAnalytics.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/input/Key.hpp"
#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/LevelStarsPm.hpp"
#include "model/GameState.hpp"
#include "model/LevelOutcome.hpp"
#include "model/Strings.hpp"
#include "ui/WidgetVisibility.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PauseSwitch;
}

namespace Pellworth {

// The heads-up display: the level number, the level's lesson until the convoy sets off, the prompt
// line for each game state, the result panels (what the level earned, or the count trail and why it
// was lost), the restart button, the sound toggle and the pause button with its "PAUSED" overlay.
// It counts every level start and reports level progression.
class GameInfoView final : public engine::Component {
public:
    // The leader's route so far: a node drawn, and whether the convoy has set off along it.
    struct RouteProgress {
        bool drawn = false;
        bool setOff = false;
    };

    struct ctx {
        std::shared_ptr<engine::IReadOnlyReactiveProperty<GameState>> gameState;
        std::shared_ptr<engine::IReadOnlyReactiveProperty<int>> _levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> Finish;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> GameOver;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        // How the level being played ended; read when the state turns to GAMEOVER.
        std::function<LevelOutcome()> outcome;
        // How far the leader has got with its route, read every frame of play.
        std::function<RouteProgress()> route;
        // The lesson of the level being played, read at its start; empty for none.
        std::function<std::string()> lesson;
        // The stars the level just won earned, read when the state turns to FINISH.
        std::function<std::optional<LevelStarsPm::Win>()> stars{};
    };

    // The loss panel's title: what went wrong, in two words.
    static std::string LossTitle(const Strings& strings, const LevelOutcome& outcome);
    // The loss panel's line: the count trail, each gate in its colour, or what the leader hit.
    static std::vector<engine::TextRun> LossLine(const Strings& strings, const LevelOutcome& outcome);
    // The loss panel's second line: what the finish wanted, for a count loss; empty otherwise.
    static std::string LossNote(const Strings& strings, const LevelOutcome& outcome);
    // The count trail: "3 → X2 → 6", the gates green when they add and red when they take away.
    static std::vector<engine::TextRun> TrailRuns(const std::vector<LevelOutcome::TrailStep>& trail);
    // What the leader hit, as a player says it: "A CONE".
    static std::string ObstacleWords(const Strings& strings, ObstacleType type);
    // The panel's line under "LEVEL COMPLETE"; empty when the level earned no coin.
    static std::string CoinsLine(const Strings& strings, int earned);
    // The win panel's note: "NEW BEST" when a level won before was won with more stars.
    static std::string StarsNote(const Strings& strings, const LevelStarsPm::Win& win);
    // The stars pop in one after another once the panel is in, each with a rising pulse.
    static constexpr float kFirstStarSeconds = 0.3f;
    static constexpr float kStarGapSeconds = 0.2f;
    static constexpr float kStarPopSeconds = 0.18f;
    static constexpr std::array kStarPulses{engine::HapticKind::LightImpact, engine::HapticKind::MediumImpact,
                                            engine::HapticKind::Success};
    // How long the player sees a crash before the loss panel comes.
    static constexpr std::int64_t kWreckMilliseconds = 1000;

    // Binds the display to the shared values; it reacts at once to the current state and index.
    void SetMain(const ctx& context);

    void LevelConunter(int i);
    void ReactGameState(GameState _state);
    void SendGAProgressionEvent(engine::ProgressionStatus status);

    // The widgets, for the renderer, the trace and tests.
    const engine::Ref<engine::Text>& levelnumTextWidget() const noexcept { return levelnumText; }
    const engine::Ref<engine::Text>& tapToPlayWidget() const noexcept { return tapToPlay; }
    const engine::Ref<engine::Button>& restartWidget() const noexcept { return restart; }
    const engine::Ref<engine::GameObject>& winBackWidget() const noexcept { return winBack; }
    const engine::Ref<engine::GameObject>& failBackWidget() const noexcept { return failBack; }
    const engine::Ref<engine::Text>& resultTitleWidget() const noexcept { return resultTitle; }
    const engine::Ref<engine::Text>& resultLineWidget() const noexcept { return resultLine; }
    const engine::Ref<engine::Text>& resultNoteWidget() const noexcept { return resultNote; }
    // The win panel's row of three stars and its images, left to right.
    const engine::Ref<engine::GameObject>& resultStarsWidget() const noexcept { return resultStars; }
    const std::vector<engine::Ref<engine::Image>>& starImages() const noexcept { return _starImages; }
    const engine::Ref<engine::Text>& lessonWidget() const noexcept { return lesson; }
    const engine::Ref<engine::Button>& soundToggleWidget() const noexcept { return soundToggle; }
    const engine::Ref<engine::Button>& pauseWidget() const noexcept { return pause; }
    const engine::Ref<engine::GameObject>& pausedBackWidget() const noexcept { return pausedBack; }
    const engine::Ref<engine::Button>& quitWidget() const noexcept { return quit; }
    const engine::Ref<engine::GameObject>& quitAskWidget() const noexcept { return quitAsk; }

    // Every time winBack, restart or the "PAUSED" overlay (`paused`) is really shown or hidden.
    engine::Observable<WidgetVisibility> visibilityChanged() const { return _visibility.AsObservable(); }

    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Update() override;
    // The lesson goes in the frame the convoy sets off, after the cars have moved in it.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The texts in the language the player reads.
    const Strings& Texts();
    void SetVisible(engine::GameObject* object, std::string_view widget, bool visible);
    void SetPrompt(std::string_view text);
    void ShowResult(engine::GameObject* panel, std::string_view title, const engine::Vector4& accent,
                    std::vector<engine::TextRun> line, std::string note,
                    const std::optional<LevelStarsPm::Win>& stars = std::nullopt);
    void ShowLoss(const LevelOutcome& outcome);
    // The wreck stays in view before the panel and the prompt come.
    engine::Task LossAfterWreck(LevelOutcome outcome, int decision);
    void HideResult();
    // The panel holds its title and whichever of its line and note has words, one under the other
    // with no empty band, the line on as many rows as it is drawn on. It stands on its bottom
    // edge, clear of the prompt under it, and grows upward.
    void FitPanel(engine::GameObject& panel);
    // The lesson stands under the prompt, or over it where the home or the leader would be under
    // it; the camera is still settling on the level, so it is placed again every frame it shows.
    void PlaceLesson();
    // The home and the leader the lesson keeps clear of, found again only once one of them is gone
    // or hidden: looking for them walks every object of the level.
    const std::vector<engine::Ref<const engine::Component>>& LessonKeepsClearOf();
    // Moves a piece of the panel to where it rests from now on.
    void RestAt(engine::Transform& at, float y);
    void ShowSound(bool muted);
    void ShowPaused(bool paused);
    // The pause's quit button and the question it asks: no frame runs while paused, so the
    // pause hands their presses and keys here.
    [[nodiscard]] engine::Subscription BindQuit(engine::PauseSwitch& pauseSwitch);
    bool QuitPress(engine::Vector2 screenPoint);
    bool QuitKey(engine::Key key);
    void AskQuit(bool asking);
    void QuitHeard();
    // The panel, its title and its line rise 80 points into place and fade in.
    engine::Task PanelIn(engine::Ref<engine::GameObject> panel);
    // The row of stars under the title, all empty; the earned ones then pop in.
    void ShowStars();
    void HideStars();
    engine::Task StarsIn(int earned, int decision);
    void PopStar(std::size_t index);
    float StarPopScale() const;

    ctx _ctx;
    engine::Ref<engine::Text> levelnumText;
    engine::Ref<engine::Text> moneyTx;
    engine::Ref<engine::Text> tapToPlay;
    engine::Ref<engine::Text> levelNcompl;
    engine::Ref<engine::Button> next;
    engine::Ref<engine::Button> restart;
    engine::Ref<engine::GameObject> levelBack;
    engine::Ref<engine::GameObject> failBack;
    engine::Ref<engine::GameObject> winBack;
    engine::Ref<engine::GameObject> result;
    engine::Ref<engine::GameObject> loadingImage;
    engine::Ref<engine::Text> resultTitle;
    engine::Ref<engine::Text> resultLine;
    engine::Ref<engine::Text> resultNote;
    engine::Ref<engine::Text> lesson;
    engine::Ref<engine::Button> soundToggle;
    engine::Ref<engine::Button> pause;
    engine::Ref<engine::GameObject> pausedBack;  // dims the whole frame under the word "PAUSED"
    engine::Ref<engine::Button> quit;            // on the pause; a browser's page has none
    engine::Ref<engine::GameObject> quitAsk;     // "QUIT THE GAME?"
    engine::Ref<engine::Button> quitConfirm;
    engine::Ref<engine::Button> quitCancel;
    engine::Ref<engine::GameObject> resultStars;
    std::vector<engine::Ref<engine::Image>> _starImages;
    engine::Vector4 _emptyStarColor{1.0f};  // as the scene draws a star not earned
    int coinsAtStart = 0;
    // Counts the game's state changes, so a wait begun for one state knows when another came.
    int _decision = 0;
    bool _routeDrawn = false;
    bool _setOff = false;
    // Where the panels and their texts rest, and how opaque they are, once they have slid in.
    struct Resting {
        engine::Ref<engine::Transform> at;
        engine::Vector3 position{0.0f};
        engine::Ref<engine::Graphic> graphic;
        float alpha = 1.0f;
    };
    std::vector<Resting> _resting;
    std::vector<engine::Ref<const engine::Component>> _lessonKeepsClearOf;
    void Rest(float progress);
    // Where the result panels stand and how tall the result line's row is for one line, as the
    // scene sets them.
    float _panelBottom = 0.0f;
    float _lineRowHeight = 0.0f;

    std::shared_ptr<engine::IProgressionAnalytics> _progression;
    std::vector<engine::Subscription> _subscriptions;  // end with the display's object
    engine::Subject<WidgetVisibility> _visibility;
};

}  // namespace Pellworth
