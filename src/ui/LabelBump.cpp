// SPDX-License-Identifier: MIT
#include "ui/LabelBump.hpp"

#include "engine/render/AnimationPoses.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"

namespace Pellworth {

namespace {

// Puts the text back at its own size however the routine ends.
class SizeRestore {
public:
    // Holds the bump's running flag by reference, so the LabelBump must outlive the coroutine
    // frame this object lives in.
    SizeRestore(engine::Ref<engine::Text> text, float size, bool& running)
        : _text(std::move(text)), _size(size), _running(running) {}
    SizeRestore(const SizeRestore&) = delete;
    SizeRestore& operator=(const SizeRestore&) = delete;
    ~SizeRestore() {
        // The label may be destroyed while the routine waits for a frame, so the reference is
        // tested again here.
        if (engine::Text* alive = _text.get()) {
            alive->SetFontSize(_size);
        }
        _running = false;
    }

private:
    engine::Ref<engine::Text> _text;
    float _size;
    bool& _running;
};

}  // namespace

bool LabelBump::Begin(const engine::Ref<engine::Text>& text) {
    if (!text) {
        return false;
    }
    // Set before the running check: a routine under way then sees its age fall back to 0. The base
    // size is left alone in that case, because the text is swollen at that moment.
    _start = engine::Time::time();
    if (_running) {
        return false;
    }
    _text = text;
    _baseSize = text->fontSize();
    _running = true;
    return true;
}

engine::Task LabelBump::Run() {
    const SizeRestore restore(_text, _baseSize, _running);
    while (_text) {
        const float age = engine::Time::time() - _start;
        if (age >= engine::AnimationPoses::kBumpSeconds) {
            co_return;
        }
        _text->SetFontSize(_baseSize * engine::AnimationPoses::BumpScale(age));
        co_await engine::NextFrame();
    }
}

}  // namespace Pellworth
