// SPDX-License-Identifier: MIT
#include "ui/MenuScreen.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "ui/MenuScreens.hpp"

namespace Pellworth {

namespace {
// Opening order across every screen of the run, so the last one opened is on top.
std::uint64_t nextOpening = 0;
}  // namespace

void MenuScreen::Open() {
    if (!_panel) {
        return;
    }
    // Raised even when the screen is already open, so opening it again brings it to the top
    // without a second OnOpened or announcement.
    _openedAt = ++nextOpening;
    if (_panel->activeSelf()) {
        return;
    }
    // The panel is active before OnOpened runs, so an Open called from there returns early.
    // Listeners hear last, once the screen has set itself up.
    _panel->SetActive(true);
    ++_revision;
    OnOpened();
    _openChanged.OnNext(true);
}

void MenuScreen::Close() {
    if (!isOpen()) {
        return;
    }
    _panel->SetActive(false);
    ++_revision;
    OnClosed();
    _openChanged.OnNext(false);
}

const std::vector<MenuScreen*>& MenuScreen::All(const engine::Scene& scene) {
    // Returned by reference when the scene has no MenuScreens, so it has to outlive the call.
    static const std::vector<MenuScreen*> none;
    const MenuScreens* screens = scene.FindSystem<MenuScreens>();
    return screens ? screens->all() : none;
}

MenuScreen* MenuScreen::Topmost(const engine::Scene& scene) {
    MenuScreen* top = nullptr;
    for (MenuScreen* screen : All(scene)) {
        // Each opening has its own number, so two open screens cannot tie.
        if (screen->isOpen() && (!top || screen->_openedAt > top->_openedAt)) {
            top = screen;
        }
    }
    return top;
}

// The result tells the caller whether there was a screen to close.
bool MenuScreen::CloseTopmost(const engine::Scene& scene) {
    MenuScreen* top = Topmost(scene);
    if (top) {
        top->Close();
    }
    return top != nullptr;
}

MenuScreen* MenuScreen::Find(const engine::Scene& scene, std::string_view name) {
    for (MenuScreen* screen : All(scene)) {
        if (screen->_screenName == name) {
            return screen;
        }
    }
    return nullptr;
}

void MenuScreen::Deserialize(engine::SettingsReader& settings) {
    settings.Read("screenName", _screenName);
    settings.Read("panel", _panel);
    settings.ReadComponent("back", _back);
}

// The list holds plain pointers, so OnDestroy must take this one out; a subclass overriding either
// method has to call the base.
void MenuScreen::Awake() { MenuScreens::Of(gameObject().scene()).Add(this); }

void MenuScreen::Start() {
    if (_back) {
        _backSubscription.push_back(_back->AddListener([this] { Close(); }));
    }
}

void MenuScreen::OnDestroy() {
    _backSubscription.clear();
    MenuScreens::Of(gameObject().scene()).Remove(this);
}

}  // namespace Pellworth
