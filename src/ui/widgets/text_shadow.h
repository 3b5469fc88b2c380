#pragma once

#include "engine/engine.h"

class TextMesh;

/// Writes the words of the text mesh above it once more, dark and a pixel lower, so that they read over bright sky and
/// busy leaves alike. It follows the words, their font and their fading.
class TextShadow : public Component {
 public:
  Color color{0.f, 0.f, 0.f, 0.7f};

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  Ref<TextMesh> _words;
  Ref<TextMesh> _shadow;
};
