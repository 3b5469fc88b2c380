// A cloud's picture holds, in red, how much of the light each pixel catches.
#include "plain.glsl"

#ifdef FRAGMENT
uniform vec4 _LightColor;

void main() {
  vec4 texel = texture(_MainTex, v_uv);
  fragColor = Premultiplied(mix(v_color.rgb, _LightColor.rgb, texel.r * _LightColor.a), texel.a * v_color.a);
}
#endif
