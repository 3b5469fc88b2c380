// Lights the whole view; the lower the overlay's alpha, the brighter.
#include "common.glsl"

flat VARYING vec3 v_light;

#ifdef VERTEX
void main() {
  v_light = a_overlay.rgb * (1.0 - a_overlay.a);
  gl_Position = Project(a_position.xy);
}
#else
void main() { fragColor = vec4(v_light, 0.0); }
#endif
