// A picture times its vertex colour, added as light instead of covering what is behind it.
#include "plain.glsl"

#ifdef FRAGMENT
uniform vec4 _CustomAmbientColour;
uniform float _Faintness;
uniform float _DimByDay;

void main() {
  vec4 color = texture(_MainTex, v_uv) * v_color;
  float daylight = smoothstep(0.35, 0.7, Grey(_CustomAmbientColour.rgb));
  fragColor = vec4(color.rgb * color.a * (1.0 - _Faintness) * (1.0 - _DimByDay * daylight), 0.0);
}
#endif
