// SPDX-License-Identifier: MIT
#include "ui/LocalizedTexts.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "model/Strings.hpp"

namespace Pellworth {

namespace {

// Visits the object before its children, at any depth. The key is stored without its mark because
// SetText will overwrite the only other copy.
void CollectKeyed(engine::GameObject& object, std::vector<std::pair<engine::Ref<engine::Text>, std::string>>& keyed) {
    if (auto* text = object.GetComponent<engine::Text>(); text && text->text().starts_with(LocalizedTexts::kKeyMark)) {
        keyed.emplace_back(engine::Ref<engine::Text>(text), text->text().substr(1));
    }
    engine::Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        CollectKeyed(transform.GetChild(i).gameObject(), keyed);
    }
}

}  // namespace

void LocalizedTexts::Apply() {
    // Labels filled in earlier now show plain text without the mark, so gathering again adds only
    // new ones.
    CollectKeyed(gameObject(), _keyed);
    const Strings& strings = Strings::Of(gameObject().scene());
    _revision = strings.revision();
    for (const auto& [text, key] : _keyed) {
        // A label destroyed since it was gathered is skipped.
        if (text) {
            text->SetText(strings.Get(key));
        }
    }
}

void LocalizedTexts::Update() {
    // Only a number is compared on each frame; Apply stores the new one.
    if (Strings::Of(gameObject().scene()).revision() != _revision) {
        Apply();
    }
}

}  // namespace Pellworth
