#include "plain.glsl"

#ifdef FRAGMENT
uniform vec4 _AddColor;

void main() { fragColor = vec4(_AddColor.rgb * _AddColor.a, 0.0); }
#endif
