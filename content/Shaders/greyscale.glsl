// Menu cards that lose their colour while not selected.
#include "plain.glsl"

#ifdef FRAGMENT
uniform float _Greyscale;
uniform vec4 _Color;

void main() {
  vec4 color = texture(_MainTex, v_uv) * v_color * _Color;
  fragColor = Premultiplied(mix(color.rgb, vec3(Grey(color.rgb)), _Greyscale), color.a);
}
#endif
