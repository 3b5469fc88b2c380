// Puts one view, or a crop of each of two, on the screen and the interface over them.
#include "plain.glsl"

#ifdef FRAGMENT
uniform sampler2D _GameTexture;
uniform sampler2D _GameTexture2;
uniform sampler2D _InterfaceTex;
uniform int _DrawSecond;
uniform int _HorizontalSplit;
uniform int _CurrentZoom;
uniform int _SkytoSkyCoop;
uniform float _ScreenFade;

// A half-height crop is centred this many art pixels below its camera, which keeps the shore in it.
const float CropDrop = 10.0;

#ifndef ONE_VIEW
// Where this pixel looks in the views, and whether in the second one.
vec2 SplitViews(out bool second) {
  second = false;
  if (_DrawSecond == 0) return v_uv;
  if (_HorizontalSplit == 0) {
    second = v_uv.x >= 0.5;
    return v_uv + vec2(second ? -0.25 : 0.25, 0.0);
  }
  float drop = CropDrop * float(_CurrentZoom) / _TargetSize.y;
  second = v_uv.y < 0.5;
  return second ? v_uv + vec2(0.0, 0.25 - drop) : v_uv - vec2(0.0, 0.25 + (_SkytoSkyCoop == 0 ? drop : -drop));
}
#endif

void main() {
#ifdef ONE_VIEW
  // Without a split the driver need not pay for the second view's look-up and the crops.
  vec3 color = textureLod(_GameTexture, v_uv, 0.0).rgb;
#else
  bool second;
  vec2 uv = SplitViews(second);
  // One look-up into each view at most, however the driver runs the branches.
  vec3 color = second ? textureLod(_GameTexture2, uv, 0.0).rgb : textureLod(_GameTexture, uv, 0.0).rgb;
#endif
  vec2 fromCentre = v_uv - 0.5;
  color *= 1.0 - dot(fromCentre, fromCentre) * 0.3;
  vec4 overlay = textureLod(_InterfaceTex, v_uv, 0.0);
  fragColor = vec4((color * (1.0 - overlay.a) + overlay.rgb) * (1.0 - _ScreenFade), 1.0);
}
#endif
