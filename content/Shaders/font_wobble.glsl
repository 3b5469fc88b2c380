// Text that bobs along a slow wave.
#include "common.glsl"

VARYING vec2 v_uv;
VARYING vec4 v_color;

#ifdef VERTEX
uniform vec4 _FontParams;  // amplitude in world units, period, unscaled seconds

void main() {
  float wave = sin((a_position.x + _FontParams.z) * 3.0 / max(_FontParams.y, 0.01));
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = ProjectToPixels(a_position.xy + vec2(0.0, _FontParams.x * wave));
}
#else
void main() {
  vec4 color = texture(_MainTex, v_uv) * v_color;
  fragColor = Premultiplied(color.rgb, color.a);
}
#endif
