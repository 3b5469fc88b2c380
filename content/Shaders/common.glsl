// What every shader starts from. A shader's source is compiled twice, with VERTEX and with FRAGMENT defined.
// Fragments are written with premultiplied alpha, so alpha 0 with a colour adds light.

uniform vec4 _View;        // the view's centre, then 1 / half its width and height, in world units
uniform vec2 _TargetSize;  // pixels
uniform float _Time;       // scaled seconds

const float PixelsPerUnit = 32.0;

#ifdef VERTEX
#define VARYING out
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_uv2;  // sprites: "_Offset", and how far this corner sways in a full wind
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_recolorA;
layout(location = 5) in vec4 a_recolorB;
layout(location = 6) in vec4 a_recolorC;
layout(location = 7) in vec4 a_overlay;
layout(location = 8) in vec4 a_outline;
layout(location = 9) in vec4 a_params;  // "_AmbientResponse", "_WaveCutoffHeight", "_WindParams".xy

vec4 Project(vec2 world) { return vec4((world - _View.xy) * _View.zw, 0.0, 1.0); }

// Corners on whole screen pixels keep art pixels square and leave no seam between tiles.
vec4 ProjectToPixels(vec2 world) {
  vec2 pixel = floor((Project(world).xy * 0.5 + 0.5) * _TargetSize + 0.53);
  return vec4(pixel / _TargetSize * 2.0 - 1.0, 0.0, 1.0);
}
#else
#define VARYING in
uniform sampler2D _MainTex;
out vec4 fragColor;

vec4 Premultiplied(vec3 color, float alpha) { return vec4(color * alpha, alpha); }

// An ordered 4x4 dither threshold in [0, 1).
float Dither(vec2 pixel) {
  vec2 fine = mod(floor(pixel), 2.0);
  vec2 coarse = mod(floor(pixel * 0.5), 2.0);
  return (mod(fine.x * 2.0 + fine.y * 3.0, 4.0) * 4.0 + mod(coarse.x * 2.0 + coarse.y * 3.0, 4.0)) / 16.0;
}
#endif

float Grey(vec3 color) { return dot(color, vec3(0.299, 0.587, 0.114)); }
