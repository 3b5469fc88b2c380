#pragma once

#include "engine/engine.h"

/// Sets the level of whole groups of sounds. A group's gain is the product of its parameter, its level in the blend of
/// snapshots, and the gain of the group it feeds. Levels are in decibels.
class AudioMixer : public Asset {
 public:
  struct Group {
    /// The group it feeds; none for one that feeds the mixer's output.
    std::string parent;
    /// The name under which code sets its level.
    std::string parameter;
  };
  /// Levels by group. A group that is left out plays at full level.
  using Snapshot = OrderedMap<std::string, float>;

  OrderedMap<std::string, Group> groups;
  /// The mixer starts in the first.
  OrderedMap<std::string, Snapshot> snapshots;
  /// The group of another mixer that this one feeds, if any.
  Ref<AudioMixer> output;
  std::string outputGroup;

  void SetFloat(const std::string& parameter, float decibels) { _parameters[parameter] = decibels; }
  float GetFloat(const std::string& parameter) const;

  /// Transitions take real time.
  void TransitionTo(const std::string& snapshot, float seconds);
  /// Only the ratio of the weights matters, and a negative one counts as 0.
  void TransitionToSnapshots(std::span<const std::string> names, std::span<const float> weights, float seconds);

  /// The linear gain of a sound in `group`.
  float GainOf(const std::string& group) const;

  void OnLoaded() override;

 private:
  struct Blend {
    float from = 1.f;
    float to = 1.f;
  };

  float SnapshotGainOf(const std::string& group) const;

  std::unordered_map<std::string, float> _parameters;
  std::unordered_map<std::string, Blend> _blends;
  float _transitionStart = 0.f;
  float _transitionSeconds = 0.f;
};
