// A band of vertex colours, dithered on the art's pixel grid.
#include "plain.glsl"

#ifdef FRAGMENT
uniform vec4 _CustomAmbientColour;
uniform float _Lit;  // 1 darkens the band with the ambient light

const float Steps = 56.0;

void main() {
  vec2 pixel = floor((v_world - vec2(_View.x, 0.0)) * PixelsPerUnit);
  float toRowCentre = (pixel.y + 0.5) / PixelsPerUnit - v_world.y;
  vec4 color = v_color + dFdy(v_color) / dFdy(v_world.y) * toRowCentre;
  color.rgb *= mix(vec3(1.0), _CustomAmbientColour.rgb, _Lit);
  color = floor(color * Steps + Dither(pixel)) / Steps;
  fragColor = Premultiplied(color.rgb, clamp(color.a, 0.0, 1.0));
}
#endif
