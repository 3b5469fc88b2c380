// Slowly folding curtains of light.
#include "plain.glsl"

#ifdef FRAGMENT
uniform float seed;
uniform vec4 topColor;
uniform vec4 bottomColor;

void main() {
  float x = floor((v_world.x - _View.x) * PixelsPerUnit / 2.0) * 2.0 / PixelsPerUnit + seed * 40.0;
  float hem = 0.28 + 0.14 * sin(x * 0.55 + _Time * 0.11) + 0.07 * sin(x * 1.4 - _Time * 0.17);
  float up = (v_uv.y - hem) / (1.0 - hem);
  float rays = 0.62 + 0.22 * sin(x * 7.0 + 2.0 * sin(x * 1.9 + _Time * 0.5)) + 0.16 * sin(x * 17.0 - _Time * 0.7);
  float folds = 0.6 + 0.4 * sin(x * 0.8 + _Time * 0.2);
  float strength = smoothstep(-0.08, 0.03, up) * pow(clamp(1.0 - up, 0.0, 1.0), 1.8) * rays * folds;
  vec4 color = mix(bottomColor, topColor, clamp(up * 1.6, 0.0, 1.0));
  fragColor = vec4(color.rgb * color.a * strength, 0.0);
}
#endif
