// Sums the point lights once for each art pixel of a view, so that a sprite pays one look-up however many burn.
#include "plain.glsl"

#ifdef FRAGMENT
layout(std140) uniform _Light_PositionArray { vec4 lightPositions[100]; };  // x, y, range, intensity
layout(std140) uniform _Light_ColorArray { vec4 lightColors[100]; };        // r, g, b, z
uniform int _Lights_numLights;
uniform vec4 _LitView;  // the view's centre and size
uniform vec4 _CustomAmbientColour;

const float LightMapRange = 2.0;
const float Bands = 14.0;

void main() {
  vec2 world = _LitView.xy + (v_uv - 0.5) * _LitView.zw;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < _Lights_numLights; ++i) {
    vec4 light = lightPositions[i];
    if (abs(light.x - _LitView.x) > light.z + abs(_LitView.z) * 0.5) continue;
    float reach = max(1.0 - length(world - light.xy) / light.z, 0.0);
    sum += lightColors[i].rgb * (reach * reach * light.w);
  }
  // Daylight drowns a torch, and many fires together never bleach the picture.
  sum *= clamp(1.15 - Grey(_CustomAmbientColour.rgb) * 1.15, 0.0, 1.0);
  float level = max(max(sum.r, sum.g), max(sum.b, 0.0001));
  float limited = 1.35 * (1.0 - exp(-level / 1.1));
  float banded = floor(limited * Bands + 0.25 + 0.5 * Dither(world * PixelsPerUnit)) / Bands;
  fragColor = vec4(sum * (banded / level) / LightMapRange, 1.0);
}
#endif
