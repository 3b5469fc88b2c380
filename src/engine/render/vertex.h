#pragma once

#include "engine/core/color.h"

/// The material values that travel in the vertices instead of in uniforms, so that they never break a batch.
struct SpriteValues {
  Color32 recolorA{255, 255, 0, 255};
  Color32 recolorB{230, 179, 128, 0};
  Color32 recolorC{230, 179, 128, 0};
  Color32 overlay;
  Color32 outline;
  float ambientResponse = 1.f;
  float waveCutoffHeight = -1e6f;
  Vector2 windParams{0.f};
};

/// One corner of anything that is drawn; the layout that Shaders/common.glsl declares.
struct Vertex {
  Vector3 position;
  Vector2 uv;
  Vector2 uv2;
  Color32 color;
  SpriteValues values;
};
