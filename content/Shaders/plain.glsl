// The vertex stage of shaders that need only texture coordinates, a colour and the world position.
#include "common.glsl"

VARYING vec2 v_uv;
VARYING vec2 v_uv2;
VARYING vec2 v_world;
VARYING vec4 v_color;

#ifdef VERTEX
void main() {
  v_uv = a_uv;
  v_uv2 = a_uv2;
  v_world = a_position.xy;
  v_color = a_color;
  gl_Position = ProjectToPixels(a_position.xy);
}
#endif
