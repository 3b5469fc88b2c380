// A picture times its vertex colour, added as light instead of covering what is behind it.
#include "plain.glsl"

#ifdef FRAGMENT
void main() {
  vec4 color = texture(_MainTex, v_uv) * v_color;
  fragColor = vec4(color.rgb * color.a, 0.0);
}
#endif
