// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Component.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/Text.hpp"

#include <string>

namespace Pellworth {

// A floating label: shows its text with a "-" in front, then fades out while drifting upwards.
class CanvasTextView final : public engine::Component {
public:
    void SetMain(const std::string& str);

    const engine::Ref<engine::Text>& text() const noexcept { return tx; }
    float currentHeight() const noexcept { return startYpos; }

    // The label needs a Text on its own object.
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnDisable() override { disabled = true; }

private:
    engine::Task Disappear();

    engine::Ref<engine::Text> tx;
    bool disabled = false;
    const float FadeRate = 2.0f;
    float startYpos = 0.0f;
    const float FlyRate = 150.0f;  // canvas units a second
};

}  // namespace Pellworth
