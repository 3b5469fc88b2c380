// The river: the reflection buffer mirrored about the shore, tinted, with glints on the crests.
#include "plain.glsl"

#ifdef FRAGMENT
#include "ripples.glsl"

uniform float _CamMovement;
uniform vec4 _CustomAmbientColour;

void main() {
  vec2 size = vec2(textureSize(_MainTex, 0));
  float row = floor(-v_world.y * PixelsPerUnit) + 0.5;
  float depth = row / PixelsPerUnit;
  float u = (floor(v_uv2.x * size.x) + 0.5) / size.x;

  // The quad's mapping takes the view to be as high as the buffer; a taller view was squeezed into it.
  float v = v_uv2.y + dFdy(v_uv2.y) / dFdy(v_world.y) * (-depth - v_world.y);
  v *= size.y / PixelsPerUnit * abs(_View.w) * 0.5;

  vec3 ripple = Ripples(vec2(u, sqrt(depth) * 0.45), vec2(2.0, 1.0));
  float swell = sin(row * 1.7 / (0.6 + depth) + _Time * 1.6) * 0.35;
  // The buffer is a frame old, so follow the camera's last step.
  vec2 mirror = vec2(u + _CamMovement + (ripple.x + swell) * _MaxDisplacement.x * (0.2 + depth * 0.7), v);
  vec3 reflection = texture(_MainTex, _View.w < 0.0 ? 1.0 - mirror : mirror).rgb;

  float mirrors = _ReflectionProperties.x * mix(0.55, 1.0, _ReflectionProperties.w) * (1.0 - 0.16 * depth);
  vec3 color = mix(_Color.rgb, reflection * mix(vec3(0.95), _Color.rgb + 0.55, 0.35), mirrors);
  float crest = step(0.47 - 0.25 * _ReflectionProperties.z, ripple.z);
  color += crest * (reflection * 0.22 + _CustomAmbientColour.rgb * 0.09);
  float foam = step(row, 1.0) * step(-0.1, ripple.x + swell);
  fragColor = vec4(color + foam * _CustomAmbientColour.rgb * 0.22, 1.0);
}
#endif
