// Ripples a shrunken copy of the view into the reflection buffer.
#include "plain.glsl"

#ifdef FRAGMENT
#include "ripples.glsl"

void main() {
  vec3 ripple = Ripples(v_uv, vec2(2.0, 1.0));
  float fromShore = clamp((v_uv.y - 0.22) * 4.0, 0.15, 1.0);
  fragColor = vec4(texture(_MainTex, v_uv + ripple.xy * _MaxDisplacement.xy * fromShore).rgb, 1.0);
}
#endif
