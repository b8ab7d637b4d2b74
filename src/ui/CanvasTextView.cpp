// SPDX-License-Identifier: MIT
#include "ui/CanvasTextView.hpp"

#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"

#include <algorithm>

namespace Pellworth {

namespace {
// Shows the text at once, then leaves the rest to a coroutine that waits briefly and moves and
// fades the label frame by frame. SetMain uses the Text without a check, relying on Deserialize to
// reject an object that lacks one. Disabling the component ends the loop.
constexpr std::int64_t kPauseMilliseconds = 50;
}

void CanvasTextView::SetMain(const std::string& str) {
    tx = GetComponent<engine::Text>();
    tx->SetText("-" + str);
    StartCoroutine(Disappear());
}

engine::Task CanvasTextView::Disappear() {
    co_await engine::Delay(kPauseMilliseconds);
    // The Text may have gone during the pause.
    if (!tx) {
        co_return;
    }
    const engine::Vector4 color = tx->color();
    float alpha = color.a;
    // Read after the pause, so the drift starts from wherever the label stands by then.
    startYpos = transform().position().y;
    while (alpha > 0.0f && !disabled) {
        // The clamp stops a long frame from pushing alpha below zero: 0.8 s gives 1.6, cut to 1,
        // and alpha lands on 0.
        const float factor = std::clamp(FadeRate * engine::Time::deltaTime(), 0.0f, 1.0f);
        alpha = alpha + (0.0f - alpha) * factor;
        tx->SetColor({color.r, color.g, color.b, alpha});
        startYpos += FlyRate * engine::Time::deltaTime();
        // Read anew each frame so that x and z keep any movement made elsewhere; only the height
        // is driven from here.
        const engine::Vector3 position = transform().position();
        transform().SetPosition({position.x, startYpos, position.z});
        co_await engine::NextFrame();
    }
}

void CanvasTextView::Deserialize(engine::SettingsReader& settings) {
    if (!GetComponent<engine::Text>()) {
        settings.Fail("type", "a CanvasTextView on an object that also has a Text");
    }
}

}  // namespace Pellworth
