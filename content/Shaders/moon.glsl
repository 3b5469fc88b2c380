// The moon's picture holds its shading in red and, in green, how far across its globe a pixel lies.
#include "plain.glsl"

#ifdef FRAGMENT
uniform vec4 _Color;
uniform vec4 _ShadeColor;
uniform float _Cutoff;
uniform float _Reverse;

void main() {
  vec4 texel = texture(_MainTex, v_uv);
  bool lit = (texel.g < _Cutoff) == (_Reverse == 0.0);
#ifdef FULL
  lit = true;
#endif
  vec3 color = lit ? _Color.rgb * texel.r : mix(_ShadeColor.rgb, _Color.rgb * texel.r, 0.1);
  fragColor = Premultiplied(color * v_color.rgb, texel.a * v_color.a * _Color.a);
}
#endif
