#include "engine/render/ParticleSystem.hpp"

#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"

namespace engine {

void ParticleSystem::Play() {
    _playing = true;
    ++_playCount;
    _startTime = Time::HasCurrent() ? Time::time() : 0.0f;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Awake() {
    if (_playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() {
    if (_playing && !_loop && Time::time() - _startTime >= _duration) {
        _playing = false;
    }
}

void ParticleSystem::OnDisable() { _playing = false; }

void ParticleSystem::Deserialize(SettingsReader& settings) {
    settings.Read("effect", _effect);
    if (_effect != "fire" && _effect != "confetti" && _effect != "puff" && _effect != "sparkle" && _effect != "burst") {
        settings.Fail("effect", "one of \"fire\", \"confetti\", \"puff\", \"sparkle\", \"burst\"");
    }
    settings.Read("duration", _duration);
    settings.Read("loop", _loop);
    settings.Read("playOnAwake", _playOnAwake);
}

}  // namespace engine
