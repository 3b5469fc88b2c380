// The full-screen effects of one player's view: SWIRL, WHITEOUT or MENU, at "_Strength", from the side "_Side".
#include "plain.glsl"

#ifdef FRAGMENT
uniform float _Strength;
uniform float _Side;

// 0 to 1 as the effect sweeps across the screen.
float Sweep() { return clamp(_Strength * 2.0 - mix(v_uv.x, 1.0 - v_uv.x, _Side), 0.0, 1.0); }

void main() {
#if defined(SWIRL)
  vec2 aspect = vec2(_TargetSize.x / _TargetSize.y, 1.0);
  vec2 offset = (v_uv - 0.5) * aspect;
  float angle = _Strength * _Strength * 5.0 * max(1.0 - length(offset), 0.0) * (_Side * 2.0 - 1.0);
  offset = mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * offset;
  vec3 color = mix(texture(_MainTex, offset / aspect + 0.5).rgb, vec3(0.03, 0.0, 0.06), Sweep());
#elif defined(WHITEOUT)
  vec3 color = mix(texture(_MainTex, v_uv).rgb * (1.0 + _Strength), vec3(1.0, 0.98, 0.93), Sweep());
#else
  vec3 color = texture(_MainTex, v_uv).rgb;
  color = mix(color, mix(color, Grey(color) * vec3(0.8, 0.88, 1.1), 0.6) * 0.5, clamp(_Strength, 0.0, 1.0));
#endif
  fragColor = vec4(color, 1.0);
}
#endif
