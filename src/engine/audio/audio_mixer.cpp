/*
 * Works out how loud a mixer group is: its snapshot level times its parameter's level times the
 * gain of its parents, on through the output mixer. Transitions store only two gains and a start
 * time, and GainOf blends them on demand by real time.
 */
#include "engine/audio/audio_mixer.h"

REFLECT(AudioMixer::Group) {
  FIELD(parent);
  FIELD(parameter);
}

REFLECT(AudioMixer, Asset) {
  FIELD(groups);
  FIELD(snapshots);
  FIELD(output);
  FIELD(outputGroup);
}

namespace {

constexpr float SilentDecibels = -80.f;

float ToGain(float decibels) { return decibels <= SilentDecibels ? 0.f : std::pow(10.f, decibels / 20.f); }

}  // namespace

void AudioMixer::OnLoaded() {
  // SnapshotGainOf looks groups up with `at`, so each needs an entry before the first transition.
  for (const auto& [name, group] : groups) _blends[name] = {};
  if (!snapshots.empty()) TransitionTo(snapshots.begin()->first, 0.f);
}

float AudioMixer::GetFloat(const std::string& parameter) const {
  const auto found = _parameters.find(parameter);
  return found == _parameters.end() ? 0.f : found->second;
}

void AudioMixer::TransitionTo(const std::string& snapshot, float seconds) {
  TransitionToSnapshots({&snapshot, 1}, std::array{1.f}, seconds);
}

void AudioMixer::TransitionToSnapshots(std::span<const std::string> names, std::span<const float> weights,
                                       float seconds) {
  const size_t count = std::min(names.size(), weights.size());
  float totalWeight = 0.f;
  for (size_t i = 0; i < count; ++i) totalWeight += std::max(weights[i], 0.f);
  if (totalWeight <= 0.f) return;

  for (const auto& [name, group] : groups) {
    float gain = 0.f;
    for (size_t i = 0; i < count; ++i) {
      const float* level = snapshots.at(names[i]).Find(name);
      // A group that a snapshot leaves out counts as 0 dB. Gains are averaged, not decibels:
      // weights 3 and 1 on 0 and -80 dB give 0.75.
      gain += ToGain(level ? *level : 0.f) * std::max(weights[i], 0.f) / totalWeight;
    }
    // Starts from the gain reached so far, so the old start time and length must stay in place
    // until this loop is done.
    _blends[name] = {SnapshotGainOf(name), gain};
  }
  _transitionStart = Time::realTime();
  _transitionSeconds = seconds;
}

float AudioMixer::SnapshotGainOf(const std::string& group) const {
  const Blend& blend = _blends.at(group);
  if (_transitionSeconds <= 0.f) return blend.to;
  return Mathf::Lerp(blend.from, blend.to, (Time::realTime() - _transitionStart) / _transitionSeconds);
}

float AudioMixer::GainOf(const std::string& group) const {
  const Group* found = groups.Find(group);
  // A parent name that is no group ends the climb.
  if (!found) return output ? output->GainOf(outputGroup) : 1.f;
  return SnapshotGainOf(group) * ToGain(GetFloat(found->parameter)) * GainOf(found->parent);
}
