#pragma once

#include "engine/engine.h"

class AudioEmitter;

/// The island's shore, with the sound of its surf.
class Beach : public Component {
 public:
  void OnStart() override;
  void OnDisable() override;

  Ref<SceneObject> spitObject;  ///< Where the land ends.
  Ref<AudioEmitter> shorelineSound;
  Ref<SceneObject> AudioEmitterTransform;

 private:
  Ref<AudioEmitter> _shorelineEmitter;
};
