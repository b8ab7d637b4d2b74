// SPDX-License-Identifier: MIT
#include "engine/render/ParticleSystem.hpp"

#include "engine/render/ParticleEffects.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"

namespace engine {

// Keeps the play state of one burst: Play stamps a start time, and Update ends the burst once its
// duration has passed. The constructor points the effect at "puff", since the name is read through
// that pointer without a null check.
ParticleSystem::ParticleSystem() : _effect(ParticleEffects::Named("puff")) {}

const std::string* ParticleSystem::EffectNamed(std::string_view name) { return ParticleEffects::Named(name); }

void ParticleSystem::Play() {
    _playing = true;
    ++_playCount;
    // Without a current Time the burst counts as started at 0.
    _startTime = Time::HasCurrent() ? Time::time() : 0.0f;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Awake() {
    if (_playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() {
    // A looping effect is never ended here; it plays until Stop or OnDisable.
    if (_playing && !_loop && Time::time() - _startTime >= _duration) {
        _playing = false;
    }
}

void ParticleSystem::OnDisable() { _playing = false; }

void ParticleSystem::Deserialize(SettingsReader& settings) {
    std::string effect = *_effect;
    settings.Read("effect", effect);
    const std::string* named = EffectNamed(effect);
    if (!named) {
        settings.Fail("effect", "one of " + ParticleEffects::NameList());
    }
    _effect = named;
    settings.Read("offset", _offset);
    settings.Read("duration", _duration);
    settings.Read("loop", _loop);
    settings.Read("playOnAwake", _playOnAwake);
}

}  // namespace engine
