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

vec3 SplitViews() {
  if (_HorizontalSplit == 0) {
    if (v_uv.x < 0.5) return textureLod(_GameTexture, v_uv + vec2(0.25, 0.0), 0.0).rgb;
    return textureLod(_GameTexture2, v_uv - vec2(0.25, 0.0), 0.0).rgb;
  }
  float drop = CropDrop * float(_CurrentZoom) / _TargetSize.y;
  if (v_uv.y < 0.5) return textureLod(_GameTexture2, v_uv + vec2(0.0, 0.25 - drop), 0.0).rgb;
  return textureLod(_GameTexture, v_uv - vec2(0.0, 0.25 + (_SkytoSkyCoop == 0 ? drop : -drop)), 0.0).rgb;
}

void main() {
  vec3 color = _DrawSecond == 0 ? textureLod(_GameTexture, v_uv, 0.0).rgb : SplitViews();
  vec2 fromCentre = v_uv - 0.5;
  color *= 1.0 - dot(fromCentre, fromCentre) * 0.3;
  vec4 overlay = textureLod(_InterfaceTex, v_uv, 0.0);
  fragColor = vec4((color * (1.0 - overlay.a) + overlay.rgb) * (1.0 - _ScreenFade), 1.0);
}
#endif
