#pragma once

#include "app/GameState.hpp"
#include "engine/core/IProgressionAnalytics.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "ui/WidgetVisibility.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace Pellworth {

// The heads-up display: the level number, the prompt line for each game state, the win panel and
// the restart button. It counts every level start and reports level progression.
class GameInfoView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<engine::IReadOnlyReactiveProperty<GameState>> gameState;
        std::shared_ptr<engine::IReadOnlyReactiveProperty<int>> _levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> Finish;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> GameOver;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
    };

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

    // Every time winBack or restart is really shown or hidden.
    engine::Observable<WidgetVisibility> visibilityChanged() const { return _visibility.AsObservable(); }

    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnDestroy() override;

private:
    void SetVisible(engine::GameObject* object, std::string_view widget, bool visible);
    void SetPrompt(std::string_view text);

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

    std::shared_ptr<engine::IProgressionAnalytics> _progression;
    std::vector<engine::Subscription> _subscriptions;  // end with the display's object
    engine::Subject<WidgetVisibility> _visibility;
};

}  // namespace Pellworth
