// The two scrolling displacement textures that the water's pass and its surface share.
uniform sampler2D _Displacement1Tex;
uniform sampler2D _Displacement2Tex;
uniform vec2 _Displacement1Tex_Offset;
uniform vec2 _Displacement2Tex_Offset;
uniform vec4 _MaxDisplacement;
uniform vec4 _ReflectionProperties;  // x: how much the water mirrors; z: glitter; w: how clear the mirror is
uniform vec4 _Color;

// Red and green push the picture about, blue marks crests; all three are centred on 0.
vec3 Ripples(vec2 uv, vec2 repeats) {
  vec3 slow = texture(_Displacement1Tex, (uv + _Displacement1Tex_Offset) * repeats).rgb;
  vec3 fast = texture(_Displacement2Tex, (uv + _Displacement2Tex_Offset) * repeats + vec2(0.0, _Time * 0.012)).rgb;
  return slow + fast - 1.0;
}
