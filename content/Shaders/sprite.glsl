// Every sprite of the world: key colours, tint, ambient and fire light, distance haze, overlay and outline.
// All per-sprite values travel in the vertices, so sprites with different colours share one draw call.
#include "common.glsl"

uniform vec4 _CustomAmbientColour;
uniform vec4 _HazeColor;  // alpha: how fully the farthest layers vanish into it
uniform vec4 _MistColor;  // lies on the ground between the background layers

VARYING vec2 v_uv;
VARYING float v_height;
VARYING vec4 v_color;
flat VARYING vec3 v_recolorA;
flat VARYING vec3 v_recolorB;
flat VARYING vec3 v_recolorC;
flat VARYING vec4 v_overlay;
flat VARYING vec4 v_outline;
flat VARYING vec4 v_lighting;  // ambient response, share of fire light, distance (0 to 1), wave cut-off height

#ifdef VERTEX
uniform float _Wind;

const float HazeStart = 1.2;
const float HazeDepth = 17.0;

float Sway() {
  float phase = a_position.x * 0.6 + a_uv2.x;
  float gust = 0.6 + 0.4 * sin(_Time * 1.3 - phase) + 0.2 * sin(_Time * 2.9 + phase * 2.3);
  return a_uv2.y * (_Wind * gust + 0.15 * sin(_Time * 1.1 + phase));
}

void main() {
  vec2 world = a_position.xy;
  world.x += a_params.z * max(world.y - a_params.w, 0.0) + Sway();
  float z = a_position.z;
  float depth = 1.0 - exp(-max(z - HazeStart, 0.0) / HazeDepth);
  float lit = z < 0.0 ? 1.0 / (1.0 + z * z * 0.25) : 1.0 / (1.0 + z * z * 0.06);

  v_uv = a_uv;
  v_height = world.y;
  v_color = a_color;
  v_recolorA = a_recolorA.rgb;
  v_recolorB = a_recolorB.rgb;
  v_recolorC = a_recolorC.rgb;
  v_overlay = a_overlay;
  v_outline = a_outline;
  v_lighting = vec4(a_params.x, lit, depth, a_params.y);
  gl_Position = ProjectToPixels(world);
}
#else
uniform sampler2D _LightMap;

const float KeyNeutral = 200.0 / 255.0;  // the key brightness that shows the recolour unchanged
const float GlowAlpha = 250.0 / 255.0;   // pixels of this alpha ignore the night
const float LightMapRange = 2.0;

// Magenta, cyan and green stand for recolours A, B and C; their brightness is the shading.
#ifdef KEY_COLORS
vec3 Recolor(vec3 c) {
  float level = max(c.r, c.g);
  if (level < 0.1) return c;
  vec3 key = c;
  if (c.g == 0.0 && c.r == c.b) key = v_recolorA;
  else if (c.r == 0.0 && c.g == c.b) key = v_recolorB;
  else if (c.r == 0.0 && c.b == 0.0) key = v_recolorC;
  else return c;
  return key * min(level / KeyNeutral, 1.0) + max(level - KeyNeutral, 0.0) * (0.45 + key * 0.5);
}
#endif

#ifdef OUTLINE
float Neighbours() {
  vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
  return textureLod(_MainTex, v_uv + vec2(texel.x, 0.0), 0.0).a + textureLod(_MainTex, v_uv - vec2(texel.x, 0.0), 0.0).a +
         textureLod(_MainTex, v_uv + vec2(0.0, texel.y), 0.0).a + textureLod(_MainTex, v_uv - vec2(0.0, texel.y), 0.0).a;
}
#endif

// The driver pays for every part of a shader on every pixel, so the parts that leave some sprites as they are, the
// light for those with an ambient response of 0 and the haze for those nearer than where it starts, are left out of
// the draw calls that hold only such sprites.
#ifdef LIT
vec3 Light(vec3 color) {
  vec3 fire = textureLod(_LightMap, gl_FragCoord.xy / _TargetSize, 0.0).rgb * LightMapRange;
  color *= _CustomAmbientColour.rgb + fire * v_lighting.y;
#ifdef DISTANT
  color = mix(color, _HazeColor.rgb, min(v_lighting.z * _HazeColor.a, 1.0));
  float low = clamp((2.9 - v_height) * 0.45, 0.0, 1.0);
  color = mix(color, _MistColor.rgb, _MistColor.a * low * low * min(v_lighting.z * 2.2, 1.0));
#endif
  return color;
}
#endif

void main() {
  if (v_height < v_lighting.w) discard;
  vec4 texel = textureLod(_MainTex, v_uv, 0.0);
  if (texel.a == 0.0) {
#ifdef OUTLINE
    if (v_outline.a == 0.0) discard;
    fragColor = Premultiplied(v_outline.rgb, v_outline.a * v_color.a * min(Neighbours(), 1.0));
    return;
#else
    discard;
#endif
  }
#ifdef KEY_COLORS
  vec3 color = Recolor(texel.rgb) * v_color.rgb;
#else
  vec3 color = texel.rgb * v_color.rgb;
#endif
  bool glows = abs(texel.a - GlowAlpha) < 0.002;
#ifdef LIT
  color = mix(color, Light(color), glows ? 0.0 : v_lighting.x);
#endif
  color = mix(color, v_overlay.rgb, v_overlay.a);
  fragColor = Premultiplied(color, (glows ? 1.0 : texel.a) * v_color.a);
}
#endif
