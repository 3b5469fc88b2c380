#include "plain.glsl"

#ifdef FRAGMENT
void main() { fragColor = texture(_MainTex, v_uv); }
#endif
