#pragma once

#include <string>
#include <vector>

#include "engine/animation/field_track.h"

class AnimatorController;
class Sprite;

/// What a state shows and does over time. All times in it are fractions of its length.
struct AnimationClip {
  /// Frames for the renderer of the animated object or of one of its children, spread evenly over the clip.
  struct SpriteTrack {
    std::string child;
    std::vector<Ref<Sprite>> frames;
    ContentNode source;

    Ref<Sprite> FrameAt(float time) const;
  };

  /// A call of a declared method on the animated object's components.
  struct Call {
    float time = 0.f;
    std::string method;
    ContentNode argument;
    ContentNode source;
  };

  /// Reads the clip's share of a state's keys. Throws ContentError.
  static AnimationClip Read(const ContentNode& state, const AnimatorController& controller);

  /// The point of the clip that shows at a normalised time.
  float PhaseAt(float normalizedTime) const;

  float length = 1.f;
  bool loops = true;
  std::vector<SpriteTrack> sprites;
  std::vector<FieldTrack> fields;
  std::vector<Call> events;  ///< In order of time.
};
