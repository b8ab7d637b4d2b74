#include "ui/MenuScreen.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"

#include <functional>

namespace Pellworth {

namespace {
// Opening order across every screen of the run, so the last one opened is on top.
std::uint64_t nextOpening = 0;
}  // namespace

void MenuScreen::Open() {
    if (!_panel) {
        return;
    }
    _openedAt = ++nextOpening;
    if (_panel->activeSelf()) {
        return;
    }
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

std::vector<MenuScreen*> MenuScreen::All(const engine::Scene& scene) {
    std::vector<MenuScreen*> found;
    const std::function<void(const engine::GameObject&)> walk = [&found, &walk](const engine::GameObject& object) {
        for (const auto& component : object.components()) {
            if (auto* screen = dynamic_cast<MenuScreen*>(component.get())) {
                found.push_back(screen);
            }
        }
        for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
            walk(object.transform().GetChild(i).gameObject());
        }
    };
    for (const engine::GameObject* root : scene.rootObjects()) {
        walk(*root);
    }
    return found;
}

MenuScreen* MenuScreen::Topmost(const engine::Scene& scene) {
    MenuScreen* top = nullptr;
    for (MenuScreen* screen : All(scene)) {
        if (screen->isOpen() && (!top || screen->_openedAt > top->_openedAt)) {
            top = screen;
        }
    }
    return top;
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

void MenuScreen::Start() {
    if (_back) {
        _backSubscription.push_back(_back->AddListener([this] { Close(); }));
    }
}

void MenuScreen::OnDestroy() { _backSubscription.clear(); }

}  // namespace Pellworth
