/*
 * Keeps the enabled listeners in order of enabling, so disabling the latest one hands hearing back
 * to the one before it.
 */
#include "engine/audio/audio_listener.h"

REFLECT(AudioListener, Component) {}

namespace {

std::vector<Ref<AudioListener>> enabledListeners;

}  // namespace

Ref<AudioListener> AudioListener::active() { return enabledListeners.empty() ? nullptr : enabledListeners.back(); }

void AudioListener::OnEnable() { enabledListeners.push_back(this); }

void AudioListener::OnDisable() { std::erase(enabledListeners, this); }
