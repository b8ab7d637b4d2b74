// SPDX-License-Identifier: MIT
#include "ui/GarageView.hpp"

#include "engine/core/IHaptics.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Graphic.hpp"
#include "model/Strings.hpp"
#include "vehicles/ChosenCar.hpp"
#include "vehicles/Motion.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace Pellworth {

namespace {

// Shows a row or grid of car cards over a turning 3D stage, and passes presses on a card to a
// callback that settles them. SetMain binds the shared garage record, coins and catalogue, and a
// change in the record or the coins repaints the cards. A card's place in the grid is also its
// item's index in the catalogue, so the cards, the presses and the prices share one numbering.
// Opening silences the level's overlay and builds the stage; closing undoes both. While open, each
// frame lays the cards out, then animates them, then fits the stage into the space they leave.
constexpr float kPi = std::numbers::pi_v<float>;
// The HUD's family: its panel, the start screen's buttons, the win accent, the coin's gold.
constexpr engine::Vector4 kChosenFace{0.184f, 0.749f, 0.357f, 1.0f};  // #2FBF5B
constexpr engine::Vector4 kOwnedFace{0.153f, 0.447f, 0.894f, 1.0f};
constexpr engine::Vector4 kLockedFace{0.122f, 0.165f, 0.22f, 0.95f};  // #1F2A38
// The same colour as kLockedFace, told apart by its lower opacity alone.
constexpr engine::Vector4 kTooDearFace{0.122f, 0.165f, 0.22f, 0.6f};
constexpr engine::Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vector4 kGold{1.0f, 0.769f, 0.0f, 1.0f};  // #FFC400
constexpr engine::Vector4 kDimmed{1.0f, 1.0f, 1.0f, 0.45f};
constexpr engine::Vector4 kShort{0.91f, 0.27f, 0.235f, 1.0f};  // #E8453C: what the coins do not cover

constexpr engine::Vector2 kCardSize{240.0f, 235.0f};
constexpr float kCardGap = 20.0f;
constexpr float kGridPadding = 24.0f;
constexpr float kMargin = 48.0f;
// A canvas this wide holds the cards in one row.
constexpr float kOneRowWidth = 2100.0f;
constexpr float kShakeSeconds = 0.35f;
constexpr float kPopSeconds = 0.3f;
// The stage turns once in twelve seconds, seen a little from above.
constexpr float kTurnDegreesPerSecond = 30.0f;
constexpr float kViewFromAboveDegrees = 22.0f;
// The turning car with its plinth, as wide and as high as the free part of the screen must hold.
constexpr float kStageWidth = 4.0f;
constexpr float kStageHeight = 3.0f;
// The pause shade still covers everything, the garage too.
constexpr const char* kPauseShade = "Paused";

// The garage's file names a car in capitals; its text key is the name in small letters.
std::string Lowercase(std::string name) {
    // The cast to unsigned char is needed because std::tolower is undefined for a negative char,
    // which a byte outside ASCII can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void Play(const engine::HapticKind kind) {
    // Without a haptics service the call does nothing, so callers need not check for one.
    if (const auto& haptics = engine::Services::Current().haptics) {
        haptics->Play(kind);
    }
}

// A card's part, the child named after the card: `garageItem3Name` of `garageItem3`.
template <class T>
engine::Ref<T> Part(const engine::GameObject& card, const std::string& suffix) {
    // A missing child gives an empty reference rather than an error; Refresh tests each part
    // before it writes to it.
    const engine::Transform* found = card.transform().Find(card.name() + suffix);
    return found ? engine::Ref<T>(found->gameObject().GetComponent<T>()) : engine::Ref<T>();
}

}  // namespace

// The showroom is read as a template: OnOpened makes a copy of it and OnClosed destroys that copy,
// so the template serves every opening.
void GarageView::Deserialize(engine::SettingsReader& settings) {
    MenuScreen::Deserialize(settings);
    settings.ReadComponent("balance", _balance);
    settings.Read("grid", _grid);
    settings.ReadComponent("topBar", _topBar);
    settings.ReadAsset("showroom", _showroomTemplate);
}

void GarageView::SetMain(const ctx& context) {
    // The old subscriptions go first, so binding a second time does not leave two listeners on a
    // button, and none of them outlives the card list that FindCards rebuilds.
    _subscriptions.clear();
    _ctx = context;
    // StateOf reads the catalogue without a check, so there has to be one from here on.
    if (!_ctx.catalogue) {
        _ctx.catalogue = GarageCatalogue::StartingCarOnly();
    }
    FindCards();
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        if (_cards[i].button) {
            // The listener keeps the index, not a pointer to the card, so it does not depend on
            // where the vector stores its elements.
            _subscriptions.push_back(_cards[i].button->AddListener([this, i] { Press(static_cast<int>(i)); }));
        }
    }
    if (_ctx.garage) {
        _subscriptions.push_back(_ctx.garage->Subscribe([this](const GarageRecord&) { Refresh(); }));
    }
    if (_ctx.coins) {
        _subscriptions.push_back(_ctx.coins->Subscribe([this](const int&) { Refresh(); }));
    }
    // Fills the cards even when neither a garage nor a coin count was given to subscribe to.
    Refresh();
}

// Rebuilds the list in the order of the grid's children, which therefore must match the
// catalogue's order: the third child shows item 2. Without a grid the list stays empty and the
// loops over it do nothing.
void GarageView::FindCards() {
    _cards.clear();
    if (!_grid) {
        return;
    }
    const engine::Transform& grid = _grid->transform();
    for (std::size_t i = 0; i < grid.childCount(); ++i) {
        engine::GameObject& object = grid.GetChild(i).gameObject();
        _cards.push_back(Card{
            .object = &object,
            .button = object.GetComponent<engine::Button>(),
            .face = object.GetComponent<engine::Image>(),
            .name = Part<engine::Text>(object, "Name"),
            .state = Part<engine::Text>(object, "State"),
            .coin = Part<engine::Image>(object, "Coin"),
            .lock = Part<engine::Image>(object, "Lock"),
            .swatch = Part<engine::Image>(object, "Swatch"),
        });
    }
}

// Chosen is tested before owned, so a car that is both shows as chosen. A missing garage counts as
// a default record and missing coins as 0. A balance equal to the price is enough: at a price of
// 300, 300 coins give Affordable and 299 give TooDear.
GarageView::CardState GarageView::StateOf(const int item) const {
    const GarageRecord record = _ctx.garage ? _ctx.garage->Value() : GarageRecord{};
    if (record.chosen == item) {
        return CardState::Chosen;
    }
    if (record.Owns(item)) {
        return CardState::Owned;
    }
    const int coins = _ctx.coins ? _ctx.coins->Value() : 0;
    return coins >= _ctx.catalogue->Item(item).price ? CardState::Affordable : CardState::TooDear;
}

// The callback decides what the press does; its outcome here picks just the pulse and the motion.
// The item must be an index into the cards, as the listeners made in SetMain pass it. Presses are
// ignored while the garage is closed.
void GarageView::Press(const int item) {
    if (!_ctx.press || !isOpen()) {
        return;
    }
    const GarageRecord::Press press = _ctx.press(item);
    Card& card = _cards[static_cast<std::size_t>(item)];
    const float now = engine::Time::time();
    switch (press.outcome) {
        case GarageRecord::Outcome::Bought:
            Play(engine::HapticKind::Success);
            card.popSince = now;
            if (_showroom) {
                if (auto* confetti = _showroom->GetComponentInChildren<engine::ParticleSystem>(true)) {
                    confetti->gameObject().SetActive(true);
                    confetti->Play();
                }
            }
            break;
        case GarageRecord::Outcome::Chose:
        case GarageRecord::Outcome::AlreadyChosen:
            Play(engine::HapticKind::LightImpact);
            card.popSince = now;
            break;
        case GarageRecord::Outcome::CannotAfford:
            Play(engine::HapticKind::Warning);
            card.shakeSince = now;
            break;
    }
    // Repaints even if the press changed no shared value, and starts the motion at once instead of
    // at the next LateUpdate.
    Refresh();
    Animate();
}

void GarageView::Refresh() {
    if (_balance) {
        _balance->SetText(std::to_string(_ctx.coins ? _ctx.coins->Value() : 0));
    }
    // One branch of the conditional is a temporary, so the result is a copy of the items that this
    // reference keeps alive to the end of the method.
    const auto& items = _ctx.catalogue ? _ctx.catalogue->items : std::vector<GarageItem>{};
    const Strings& strings = Strings::Of(gameObject().scene());
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        Card& card = _cards[i];
        // Cards past the end of the catalogue are hidden, not removed, so the indices of the
        // others hold. An item beyond the last card has nowhere to show.
        const bool onSale = i < items.size();
        if (card.object && card.object->activeSelf() != onSale) {
            card.object->SetActive(onSale);
        }
        if (!onSale) {
            continue;
        }
        const GarageItem& item = items[i];
        const CardState state = StateOf(static_cast<int>(i));
        const bool locked = state == CardState::Affordable || state == CardState::TooDear;
        if (card.face) {
            card.face->SetColor(state == CardState::Chosen       ? kChosenFace
                                : state == CardState::Owned      ? kOwnedFace
                                : state == CardState::Affordable ? kLockedFace
                                                                 : kTooDearFace);
        }
        if (card.name) {
            // The item's own name is the fallback for a car that has no text under its key.
            card.name->SetText(strings.GetOr("car." + Lowercase(item.name), item.name));
            card.name->SetColor(state == CardState::TooDear ? kDimmed : kWhite);
        }
        if (card.swatch) {
            // A copy, so the fading for a car that is too dear does not reach the catalogue's
            // paint.
            engine::Vector4 paint = item.paint;
            paint.a = state == CardState::TooDear ? 0.5f : 1.0f;
            card.swatch->SetColor(paint);
        }
        if (card.state) {
            card.state->SetText(state == CardState::Chosen  ? strings.Get("garage.chosen")
                                : state == CardState::Owned ? strings.Get("garage.owned")
                                                            : std::to_string(item.price));
            card.state->SetColor(state == CardState::Affordable ? kGold
                                 : state == CardState::TooDear  ? kShort
                                                                : kWhite);
        }
        // The coin and the lock go with the price: both show for a car not yet owned, whether or
        // not the coins cover it.
        for (const engine::Ref<engine::Image>& badge : {card.coin, card.lock}) {
            if (badge && badge->gameObject().activeSelf() != locked) {
                badge->gameObject().SetActive(locked);
            }
        }
        if (card.coin) {
            card.coin->SetColor(state == CardState::TooDear ? engine::Vector4(1.0f, 0.8f, 0.1f, 0.5f)
                                                            : engine::Vector4(1.0f, 0.8f, 0.1f, 1.0f));
        }
    }
}

// Sizes the grid to its cards and puts each card at its resting place, measured from the grid's
// centre. With 6 items on a narrow canvas there are 4 columns and 2 rows: the cards span 1020 by
// 490, the first sits at (-390, 127.5), and item 5, in column 1 of row 1, at (-130, -127.5).
void GarageView::LayOut() {
    if (!_grid || !panelWidget()) {
        return;
    }
    auto* panelRect = panelWidget()->GetComponent<engine::RectTransform>();
    auto* gridRect = _grid->GetComponent<engine::RectTransform>();
    if (!panelRect || !gridRect) {
        return;
    }
    const std::size_t count = std::min(_cards.size(), _ctx.catalogue ? _ctx.catalogue->items.size() : 0);
    // An empty list must stop here: it would make the column count 0, and the row count divides by
    // it.
    if (count == 0) {
        return;
    }
    const std::size_t columns = panelRect->sizeDelta().x >= kOneRowWidth ? count : std::min<std::size_t>(4, count);
    // Rounds up, so a last row that is partly filled still counts: 6 cards in 4 columns give (6 +
    // 3) / 4 = 2.
    const std::size_t rows = (count + columns - 1) / columns;
    const engine::Vector2 cards{static_cast<float>(columns) * kCardSize.x + static_cast<float>(columns - 1) * kCardGap,
                                static_cast<float>(rows) * kCardSize.y + static_cast<float>(rows - 1) * kCardGap};
    const engine::Vector2 size = cards + engine::Vector2(2.0f * kGridPadding);
    gridRect->SetSizeDelta(size);
    // Adding half the height keeps the lower edge at the margin for one row or two, given a grid
    // whose pivot is at its centre.
    gridRect->SetAnchoredPosition({0.0f, kMargin + size.y * 0.5f});
    for (std::size_t i = 0; i < count; ++i) {
        auto* rect = _cards[i].object ? _cards[i].object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            continue;
        }
        const float column = static_cast<float>(i % columns);
        const float row = static_cast<float>(i / columns);
        rect->SetAnchoredPosition({-cards.x * 0.5f + kCardSize.x * 0.5f + column * (kCardSize.x + kCardGap),
                                   cards.y * 0.5f - kCardSize.y * 0.5f - row * (kCardSize.y + kCardGap)});
    }
}

// The shake is added to the card's current position, so LayOut has to put the card back at rest
// before each frame's call, or the offsets would pile up. A negative start time means the motion
// has not been started.
void GarageView::Animate() {
    const float now = engine::Time::time();
    for (Card& card : _cards) {
        auto* rect = card.object ? card.object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            continue;
        }
        float scale = 1.0f;
        if (card.popSince >= 0.0f && now - card.popSince < kPopSeconds) {
            // Half a sine wave: the card grows from 1 to 1.15 at 0.15 seconds and is back at 1 by
            // 0.3.
            scale += 0.15f * std::sin(kPi * (now - card.popSince) / kPopSeconds);
        }
        if (card.shakeSince >= 0.0f && now - card.shakeSince < kShakeSeconds) {
            const float age = now - card.shakeSince;
            // Shaken in the very frame of the press, then settling.
            const float shake = 14.0f * std::cos(age * 48.0f) * (1.0f - age / kShakeSeconds);
            rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2(shake, 0.0f));
        }
        // Set on every pass, also with no pop running, so a finished pop leaves the card at
        // exactly its normal size.
        card.object->transform().SetLocalScale({scale, scale, 1.0f});
    }
}

void GarageView::HideTheLevelsOverlay() {
    // The stage covers the level, so the level's HUD and the labels over its objects would float
    // over it: they are put out of sight and reach while the garage is open, and come back as they
    // were. Only their pictures, texts and buttons are switched off, never their objects, so the
    // views that own them carry on (their waits and motions keep running).
    const std::function<void(engine::GameObject&)> silence = [this, &silence](engine::GameObject& object) {
        const bool screen = std::any_of(object.components().begin(), object.components().end(), [](const auto& c) {
            return dynamic_cast<const MenuScreen*>(c.get()) != nullptr;
        });
        // Returning here spares the whole branch below the object too. That covers menu screens,
        // this one among them, the stage and the pause shade.
        if (screen || &object == _showroom.get() || object.name() == kPauseShade) {
            return;
        }
        for (const auto& component : object.components()) {
            const bool shown = dynamic_cast<engine::Graphic*>(component.get()) != nullptr ||
                               dynamic_cast<engine::Button*>(component.get()) != nullptr;
            // Recording just what was enabled means a component that was already off stays off
            // when the garage closes. It also lets LateUpdate repeat the walk every frame, since
            // what is already silenced is passed over.
            if (shown && component->enabled()) {
                component->SetEnabled(false);
                _silenced.emplace_back(component.get());
            }
        }
        for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
            silence(object.transform().GetChild(i).gameObject());
        }
    };
    for (engine::GameObject* root : gameObject().scene().rootObjects()) {
        silence(*root);
    }
}

void GarageView::ShowTheLevelsOverlay() {
    for (const engine::Ref<engine::Component>& component : _silenced) {
        // A component may have gone with its object while the garage was open, so each reference
        // is tested first.
        if (component) {
            component->SetEnabled(true);
        }
    }
    _silenced.clear();
}

// The cards are laid out before the stage is placed, because PlaceShowroom reads the grid's
// rectangle to find the free space. An existing stage is kept, so there is never a second one.
void GarageView::OnOpened() {
    HideTheLevelsOverlay();
    Refresh();
    LayOut();
    if (_showroomTemplate && !_showroom) {
        engine::GameObject& stage = engine::Instantiate(*_showroomTemplate);
        _showroom = &stage;
        engine::Transform* table = stage.transform().Find("Turntable");
        _turntable = table ? &table->gameObject() : nullptr;
        if (engine::Transform* car = stage.transform().Find("Turntable/Car")) {
            ChosenCar::Dress(car->gameObject(), ChosenCar::Of(gameObject().scene()).item(), true);
            // Dresses the car again whenever the choice changes while the stage stands. The
            // callback holds a reference to the car and tests it, so it does nothing once the car
            // is gone.
            _showroomLook =
                ChosenCar::Of(gameObject().scene())
                    .Subscribe([body = engine::Ref<engine::GameObject>(&car->gameObject())](const GarageItem& item) {
                        if (body) {
                            ChosenCar::Dress(*body, item, true);
                        }
                    });
        }
        PlaceShowroom();
    }
}

// The look subscription ends before its car is destroyed. Both references are then emptied, since
// OnOpened builds a new stage only when it finds none.
void GarageView::OnClosed() {
    ShowTheLevelsOverlay();
    _showroomLook.reset();
    if (_showroom) {
        engine::Destroy(*_showroom);
    }
    _showroom = nullptr;
    _turntable = nullptr;
}

void GarageView::LateUpdate() {
    if (!isOpen()) {
        return;
    }
    // Labels a level adds while the garage is open go the same way.
    HideTheLevelsOverlay();
    // The order matters: LayOut resets the positions, Animate adds the shake to them, and
    // PlaceShowroom measures the grid as it was just laid out.
    LayOut();
    Animate();
    PlaceShowroom();
}

void GarageView::PlaceShowroom() {
    const engine::Camera* camera = engine::Camera::main();
    if (!_showroom || !camera) {
        return;
    }
    // At least one pixel, because the height is a divisor below.
    const float width = static_cast<float>(std::max(1, camera->pixelWidth()));
    const float height = static_cast<float>(std::max(1, camera->pixelHeight()));
    // The free band of the screen, in pixels from the bottom: above the cards, below the top bar.
    float bottom = 0.0f;
    float top = height;
    if (auto* gridRect = _grid ? _grid->GetComponent<engine::RectTransform>() : nullptr) {
        const engine::Rect cards = gridRect->worldRect();
        bottom = cards.y() + cards.height();
    }
    if (_topBar) {
        top = _topBar->worldRect().y();
    }
    // If the cards reach the top bar there is no free band, so the whole screen is used; otherwise
    // the share would be zero or negative and the distance meaningless.
    if (top <= bottom) {
        top = height;
        bottom = 0.0f;
    }
    const float share = (top - bottom) / height;
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView()) * 0.5f);
    // Takes the larger of the distances at which the stage's height fits the band and its width
    // fits the screen, each with some room to spare. With a 60 degree view and half the height
    // free, the height needs about 6.5 units; the width needs about 2.3 at an aspect of 1.78 but
    // 8.2 at 0.5, so on a tall screen the width decides.
    const float distance = std::max(kStageHeight / (0.8f * share * 2.0f * tanHalf),
                                    kStageWidth / (0.85f * camera->aspect() * 2.0f * tanHalf));
    // Aims through the middle of the free band, not of the screen, so the car appears centred
    // between the cards and the top bar.
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector2(width * 0.5f, (top + bottom) * 0.5f));
    const engine::Transform& eye = camera->transform();
    const engine::Quaternion facing =
        Sketchway::LookRotation(ray.direction, eye.up()) * engine::Euler(-kViewFromAboveDegrees, 0.0f, 0.0f);
    engine::Transform& stage = _showroom->transform();
    stage.SetRotation(facing);
    // The stage's centre, half the car's height up, sits on the ray.
    stage.SetPosition(ray.origin + ray.direction * distance - (facing * engine::kUp) * 0.7f);
    // The angle comes from the clock, not from adding up steps, so the frame rate does not change
    // the speed. At 15 seconds it is 450 wrapped to 90, plus the starting 210, so 300 degrees.
    if (_turntable) {
        _turntable->transform().SetLocalRotation(
            engine::Euler(0.0f, std::fmod(engine::Time::time() * kTurnDegreesPerSecond, 360.0f) + 210.0f, 0.0f));
    }
}

// The listeners call back into this object, so they are dropped before the base class finishes its
// own teardown.
void GarageView::OnDestroy() {
    // The scene ends the stage with everything else.
    _subscriptions.clear();
    _showroomLook.reset();
    MenuScreen::OnDestroy();
}

}  // namespace Pellworth
