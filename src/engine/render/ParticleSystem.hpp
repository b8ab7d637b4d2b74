// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"

#include <string>
#include <string_view>

namespace engine {

class SettingsReader;

// A short burst of billboard particles of a named effect (engine::ParticleEffects). It plays when its
// object becomes active (unless told not to) and whenever Play is called; the renderer draws it
// from the time it started.
class ParticleSystem final : public Component {
public:
    void Play();
    void Stop();
    bool isPlaying() const noexcept { return _playing; }
    int playCount() const noexcept { return _playCount; }
    float startTime() const noexcept { return _startTime; }

    const std::string& effect() const noexcept { return *_effect; }
    float duration() const noexcept { return _duration; }
    bool loop() const noexcept { return _loop; }
    // Where the particles rise from, in the object's own frame: an object can carry several
    // effects at their own heights without a child object for each.
    Vector3 offset() const noexcept { return _offset; }
    // The fixed name of an effect, or null for a name that is none; its address is the effect's.
    static const std::string* EffectNamed(std::string_view name);

    // "effect" (a registered effect's name), "duration" (seconds), "loop", "playOnAwake", "offset".
    void Deserialize(SettingsReader& settings) override;

    ParticleSystem();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // Points into the fixed list of effect names: every car holds two particle systems, and a
    // name of their own would be a text per system for one of five values.
    const std::string* _effect;
    Vector3 _offset{0.0f};
    float _duration = 1.0f;
    float _startTime = 0.0f;
    int _playCount = 0;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _playing = false;
};

}  // namespace engine
