/**
 * The GPU renderer's programs: the packed world chunks, the float walls (thin and spell walls),
 * the sprites and the sky. They sample palette indices and look colours up in the shade
 * tables exactly as the CPU renderer does: texel columns from the coordinate along a face,
 * rows from the height, light from the light map's 16-unit squares or from the distance.
 */

const HEADER = `#version 300 es
precision highp float;
precision highp int;
precision highp usampler2D;
precision highp usampler2DArray;
precision highp isampler2D;
`;

/** The view tint: three colour matrices, each result clamped. */
const TINT = `
uniform bool uViewTint;
uniform mat3 uTint0;
uniform mat3 uTint1;
uniform mat3 uTint2;
uniform mat3 uTintInverse;

vec3 viewTint(vec3 c) {
  if (!uViewTint) return c;
  c = clamp(uTint0 * c, 0.0, 1.0);
  c = clamp(uTint1 * c, 0.0, 1.0);
  return clamp(uTint2 * c, 0.0, 1.0);
}
`;

const COMMON = `${TINT}
uniform vec3 uEye;
uniform vec2 uForward;
uniform highp isampler2D uIds;
uniform highp usampler2DArray uTex;
uniform highp sampler2D uShades;
uniform highp isampler2D uLight;
uniform ivec2 uLightSize;
uniform bool uHasLight;
uniform bool uSmooth;
uniform float uDrawDistance;
uniform bool uStipple;
uniform highp usampler2D uTra;
uniform highp sampler2D uSeeTables;
uniform highp sampler2D uScene;
out vec4 outColour;

const float DITHER[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);

float ditherAt(vec2 frag) {
  ivec2 q = ivec2(frag) & 3;
  return (DITHER[q.y * 4 + q.x] + 0.5) / 16.0;
}

int imod(int a, int n) {
  int m = a % n;
  return m < 0 ? m + n : m;
}

/** The horizontal distance ahead, as the CPU renderer's rays measure it. */
float depthOf(vec3 p) {
  return dot(p.xy - uEye.xy, uForward);
}

void farCut(vec3 p) {
  if (uDrawDistance <= 0.0) return;
  float d = length(p - uEye);
  if (d > uDrawDistance) discard;
  float s = (d - 0.8 * uDrawDistance) / (0.2 * uDrawDistance);
  if (s > 0.0 && ditherAt(gl_FragCoord.xy) < s) discard;
}

int lightSquare(ivec2 s) {
  return texelFetch(uLight, clamp(s, ivec2(0), uLightSize - 1), 0).r;
}

/** A light level, stepped: the square under the point, or the distance. */
float lightAt(vec2 p, int offset, int least, float d) {
  if (!uHasLight) {
    int e = min(512, int(floor(max(d, 0.0) * 512.0 / 1600.0)));
    float f = 1.0 - float(e) / 512.0;
    float level = float(int(floor(32.0 * f * f + 0.5)) + offset);
    if (uSmooth) level = 32.0 * (1.0 - min(d, 1600.0) / 1600.0) * (1.0 - min(d, 1600.0) / 1600.0) + float(offset);
    return clamp(level, 0.0, 32.0);
  }
  if (!uSmooth) return float(clamp(lightSquare(ivec2(floor(p / 16.0))) + offset, least, 32));
  vec2 q = p / 16.0 - 0.5;
  ivec2 i = ivec2(floor(q));
  vec2 t = q - floor(q);
  float a = float(clamp(lightSquare(i) + offset, 4, 32));
  float b = float(clamp(lightSquare(i + ivec2(1, 0)) + offset, 4, 32));
  float c = float(clamp(lightSquare(i + ivec2(0, 1)) + offset, 4, 32));
  float e = float(clamp(lightSquare(i + ivec2(1, 1)) + offset, 4, 32));
  return mix(mix(a, b, t.x), mix(c, e, t.x), t.y);
}

vec4 shade(int tableRow, float level, uint index) {
  int low = int(floor(level));
  vec4 a = texelFetch(uShades, ivec2(int(index), tableRow * 33 + low), 0);
  if (!uSmooth || low >= 32) return a;
  vec4 b = texelFetch(uShades, ivec2(int(index), tableRow * 33 + low + 1), 0);
  return mix(a, b, level - float(low));
}

/** The colour under a see-through texel: the frame's pixel through the table's row. */
vec4 seeThrough(int tableBlock, uint strength) {
  vec3 under = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
  if (uViewTint) under = clamp(uTintInverse * under, 0.0, 1.0);
  uvec3 bits = uvec3(floor(under * 255.0 + 0.5)) >> uvec3(3u, 2u, 3u);
  uint key = (bits.r << 11) | (bits.g << 5) | bits.b;
  uint index = texelFetch(uTra, ivec2(int(key & 255u), int(key >> 8)), 0).r;
  vec4 seen = texelFetch(uSeeTables, ivec2(int(index), tableBlock * 33 + 32 - int(strength)), 0);
  return vec4(viewTint(seen.rgb), 1.0);
}
`;

export const WORLD_VERTEX = `${HEADER}
layout(location = 0) in uvec4 aPacked;
uniform mat4 uViewProj;
out vec3 vPos;
flat out uint vWord;
void main() {
  int z = int(aPacked.z);
  if (z >= 32768) z -= 65536;
  vPos = vec3(float(aPacked.x) * 0.25, float(aPacked.y) * 0.25, float(z) * 0.25);
  vWord = aPacked.w;
  gl_Position = uViewProj * vec4(vPos, 1.0);
}`;

export const WORLD_FRAGMENT = `${HEADER}${COMMON}
in vec3 vPos;
flat in uint vWord;
void main() {
  uint tex = vWord & 255u;
  uint face = (vWord >> 8) & 7u;
  uint kind = (vWord >> 11) & 3u;
  vec2 n = face == 1u ? vec2(-1.0, 0.0) : face == 2u ? vec2(1.0, 0.0) : face == 3u ? vec2(0.0, -1.0) : face == 4u ? vec2(0.0, 1.0) : vec2(0.0);
  if (face != 0u && dot(uEye.xy - vPos.xy, n) <= 0.0) discard;
  if (kind == 1u && uEye.z <= vPos.z) discard;
  if (kind == 2u && uEye.z >= vPos.z) discard;
  farCut(vPos);
  ivec4 id = texelFetch(uIds, ivec2(int(tex), 0), 0);
  int w = id.w & 65535;
  int h = id.w >> 16;
  int u;
  int v;
  float d = depthOf(vPos);
  float level;
  if (face == 0u) {
    u = imod(int(floor(vPos.x * float(w) / 64.0)), w);
    v = imod(int(floor(vPos.y * float(h) / 64.0)), h);
    level = lightAt(vPos.xy, 0, 0, d);
  } else {
    float along = face <= 2u ? vPos.y : vPos.x;
    float f = along / 64.0 - floor(along / 64.0);
    if (face == 1u || face == 4u) f = 1.0 - f;
    u = clamp(int(floor(f * float(w))), 0, w - 1);
    v = imod(int(floor(-vPos.z * float(h) / 64.0)), h);
    level = lightAt(vPos.xy + n * (uSmooth ? 8.0 : 0.1), 0, 4, d);
  }
  uint index = texelFetch(uTex, ivec3(u, v, id.x), 0).r;
  outColour = vec4(viewTint(shade(id.y, level, index).rgb), 1.0);
}`;

export const WALL_VERTEX = `${HEADER}
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aAlong;
layout(location = 2) in vec4 aInfo;
uniform mat4 uViewProj;
out vec3 vPos;
out float vAlong;
out float vRow;
flat out ivec2 vInfo;
flat out vec2 vRange;
void main() {
  vPos = aPos;
  vRow = float(gl_VertexID % 6 == 2 || gl_VertexID % 6 == 4 || gl_VertexID % 6 == 5 ? 0 : 1);
  vAlong = aAlong;
  vInfo = ivec2(aInfo.xy);
  vRange = aInfo.zw;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}`;

/** Thin and spell walls: two-sided, index 0 a hole; see-through ones blend with the frame. */
export const WALL_FRAGMENT = `${HEADER}${COMMON}
in vec3 vPos;
in float vAlong;
flat in ivec2 vInfo;
flat in vec2 vRange;
uniform int uSeeBlock;
uniform bool uLowSee;
uniform bool uStretch;
in float vRow;
void main() {
  farCut(vPos);
  ivec4 id = texelFetch(uIds, ivec2(vInfo.x, 0), 0);
  int w = id.w & 65535;
  int h = id.w >> 16;
  float along = clamp(vAlong, vRange.x, vRange.y);
  float f = along / 64.0 - floor(along / 64.0);
  int u = clamp(int(floor(f * float(w))), 0, w - 1);
  // Spell walls stretch their art from top to bottom; thin walls repeat it every 64 units up.
  int v = uStretch ? clamp(int(floor(vRow * float(h))), 0, h - 1) : imod(int(floor(-vPos.z * float(h) / 64.0)), h);
  uint index = texelFetch(uTex, ivec3(u, v, id.x), 0).r;
  if (index == 0u) discard;
  if (uSeeBlock >= 0) {
    uint strength = index & 31u;
    if (strength == 0u) discard;
    if (uLowSee && ditherAt(gl_FragCoord.xy) >= float(strength) / 32.0) discard;
    outColour = vec4(uLowSee ? viewTint(shade(id.y, 32.0, index).rgb) : seeThrough(uSeeBlock, strength).rgb, 1.0);
    return;
  }
  vec3 back = normalize(uEye - vPos);
  float level = lightAt(vPos.xy + back.xy * 0.1, vInfo.y, 4, depthOf(vPos));
  outColour = vec4(viewTint(shade(id.y, level, index).rgb), 1.0);
}`;

export const SPRITE_VERTEX = `${HEADER}
uniform mat4 uViewProj;
uniform vec3 uFeet;
uniform vec3 uRight;
uniform vec2 uSize;
uniform vec2 uTurn;
uniform float uAcross;
uniform bool uDecal;
out vec2 vQuad;
out vec3 vPos;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vQuad = corner;
  if (uDecal) {
    // Flat on the floor, a little above it, across x and y.
    vPos = uFeet + vec3((corner - 0.5) * uSize, 0.1);
    gl_Position = uViewProj * vec4(vPos, 1.0);
    return;
  }
  // Turned about its middle and scaled across, in its upright plane.
  vec2 local = (corner - 0.5) * uSize * vec2(uAcross, 1.0);
  vec2 turned = vec2(local.x * uTurn.x - local.y * uTurn.y, local.x * uTurn.y + local.y * uTurn.x);
  vPos = uFeet + uRight * turned.x + vec3(0.0, 0.0, turned.y + 0.5 * uSize.y);
  gl_Position = uViewProj * vec4(vPos, 1.0);
}`;

export const SPRITE_FRAGMENT = `${HEADER}${COMMON}
in vec2 vQuad;
in vec3 vPos;
uniform highp usampler2D uFrame;
uniform ivec2 uFrameSize;
uniform bool uMirror;
uniform float uLevel;
uniform int uTableRow;
uniform bool uDither;
uniform int uBodyTint;
uniform int uSeeBlock;
uniform float uFade;
uniform float uWaterCut;
uniform bool uBox;
uniform int uBoxIndex;
uniform float uGlow;
uniform bool uRgba;
uniform highp usampler2D uColours;
uniform highp usampler2D uPlanes;
uniform ivec4 uCrop;
uniform vec3 uGain;
uniform bool uDecal;
uniform highp usampler2D uMask;
uniform int uMaskN;
uniform float uDecalShade;
uniform float uDecalBright;
uniform float uDecalAlpha;
uniform vec2 uSpan;
uniform bool uHoles;

vec3 bodyTint(vec3 c) {
  float l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  vec3 t = c;
  if (uBodyTint == 1) t = vec3(0.35 * c.r + 0.25 * l, 0.55 * c.g + 0.65 * l, 0.25 * c.b + 0.1 * l);
  else if (uBodyTint == 2) t = vec3(0.6 * l + 8.0 / 255.0, l + 30.0 / 255.0, 0.5 * l);
  else if (uBodyTint == 3) t = vec3(0.6 * l + 50.0 / 255.0, 0.95 * l + 60.0 / 255.0, l + 70.0 / 255.0);
  else if (uBodyTint == 4) t = vec3(1.15 * l + 40.0 / 255.0, 0.6 * l + 10.0 / 255.0, 0.12 * l);
  else if (uBodyTint == 5) t = vec3(1.25 * l + 45.0 / 255.0, 1.1 * l + 35.0 / 255.0, 0.45 * l + 5.0 / 255.0);
  else if (uBodyTint == 6) t = vec3(l + 30.0 / 255.0, 0.7 * l + 12.0 / 255.0, 0.4 * l);
  else if (uBodyTint == 7) t = vec3(1.05 * l + 25.0 / 255.0, 0.5 * l + 5.0 / 255.0, 0.3 * l);
  else if (uBodyTint == 8) t = vec3(0.75 * l + 10.0 / 255.0, 0.78 * l + 12.0 / 255.0, 0.85 * l + 18.0 / 255.0);
  else if (uBodyTint == 9) t = vec3(0.4 * l + 20.0 / 255.0, l + 60.0 / 255.0, 0.95 * l + 55.0 / 255.0);
  else if (uBodyTint == 10) t = vec3(0.7 * l + 18.0 / 255.0, 0.95 * l + 28.0 / 255.0, 0.4 * l + 4.0 / 255.0);
  else if (uBodyTint == 11) t = vec3(0.45 * l + 10.0 / 255.0, 1.05 * l + 40.0 / 255.0, 0.45 * l + 8.0 / 255.0);
  else if (uBodyTint == 12) t = vec3(1.2 * l + 55.0 / 255.0, 0.4 * l + 8.0 / 255.0, 0.35 * l + 8.0 / 255.0);
  else if (uBodyTint == 13) t = vec3(0.75 * l + 15.0 / 255.0, 0.55 * l + 8.0 / 255.0, 0.45 * l + 5.0 / 255.0);
  else if (uBodyTint == 14) t = vec3(0.9 * l + 80.0 / 255.0, 0.95 * l + 85.0 / 255.0, l + 95.0 / 255.0);
  return clamp(t, 0.0, 1.0);
}

void main() {
  farCut(vPos);
  if (uDecal) {
    // u along x, v along y, as the CPU renderer lays it.
    ivec2 cell = ivec2(floor(vQuad * float(uMaskN)));
    if (uMaskN > 0 && texelFetch(uMask, ivec2(cell.x, cell.y), 0).r == 0u) discard;
    ivec2 at = ivec2(int(floor(vQuad.y * float(uFrameSize.y))) - uCrop.y, int(floor(vQuad.x * float(uFrameSize.x))) - uCrop.x);
    if (at.x < 0 || at.y < 0 || at.x >= uCrop.w || at.y >= uCrop.z) discard;
    uvec4 texel = texelFetch(uColours, at, 0);
    if (texel.a == 0u) discard;
    float glow = float(texelFetch(uPlanes, at, 0).r) / 255.0;
    vec3 lit = min(vec3(texel.rgb) * ((glow + (1.0 - glow) * uDecalShade) * uDecalBright), 255.0) / 255.0;
    outColour = vec4(viewTint(lit), float(texel.a) / 255.0 * uDecalAlpha);
    return;
  }
  if (uDither && ((int(gl_FragCoord.x) + int(gl_FragCoord.y)) & 1) == 1) discard;
  if (vPos.z < uWaterCut) discard;
  if (uRgba) {
    // uSpan: the part of the art across the quad (a cut spell wall shows a part).
    int cu = clamp(int(floor((uSpan.x + vQuad.x * (uSpan.y - uSpan.x)) * float(uFrameSize.x))), 0, uFrameSize.x - 1);
    if (uMirror) cu = uFrameSize.x - 1 - cu;
    int cv = clamp(int(floor((1.0 - vQuad.y) * float(uFrameSize.y))), 0, uFrameSize.y - 1);
    ivec2 at = ivec2(cv - uCrop.y, cu - uCrop.x);
    if (at.x < 0 || at.y < 0 || at.x >= uCrop.w || at.y >= uCrop.z) discard;
    uvec4 texel = texelFetch(uColours, at, 0);
    if (texel.a == 0u || (uHoles && texel.a < 128u)) discard;
    uvec2 planes = texelFetch(uPlanes, at, 0).rg;
    float glow = float(planes.r) / 255.0;
    float alpha = float(texel.a) / 255.0;
    vec3 lit = min(floor(vec3(texel.rgb) * (uGain + (1.0 - uGain) * glow) + 0.5), 255.0) / 255.0;
    if (uSeeBlock >= 0) {
      uint strength = uint(floor(float(planes.g) * uFade + 0.5));
      vec3 under = strength > 0u ? seeThrough(uSeeBlock, strength).rgb : texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
      outColour = vec4(mix(under, viewTint(lit), glow * alpha), 1.0);
      return;
    }
    outColour = vec4(viewTint(lit), alpha);
    return;
  }
  uint index;
  if (uBox) {
    index = uint(uBoxIndex);
  } else {
    int u = clamp(int(floor(vQuad.x * float(uFrameSize.x))), 0, uFrameSize.x - 1);
    if (uMirror) u = uFrameSize.x - 1 - u;
    int v = clamp(int(floor((1.0 - vQuad.y) * float(uFrameSize.y))), 0, uFrameSize.y - 1);
    index = texelFetch(uFrame, ivec2(v, u), 0).r;
    if (index == 0u) discard;
  }
  if (uSeeBlock >= 0) {
    uint strength = uint(floor(float(index & 31u) * uFade + 0.5));
    if (strength == 0u) discard;
    outColour = vec4(seeThrough(uSeeBlock, strength).rgb, 1.0);
    return;
  }
  // Enhanced: lit where the pixel stands; Classic: one level for the whole sprite.
  float level = uSmooth ? clamp(lightAt(vPos.xy, 0, 4, depthOf(vPos)) + uGlow, 0.0, 32.0) : uLevel;
  outColour = vec4(viewTint(bodyTint(shade(uTableRow, level, index).rgb)), 1.0);
}`;

export const SKY_VERTEX = `${HEADER}
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  gl_Position = vec4(p, 1.0, 1.0);
}`;

export const SKY_FRAGMENT = `${HEADER}${TINT}
uniform highp sampler2D uSky;
uniform bool uHasSky;
uniform vec4 uSkyColour;
uniform vec2 uSkySize;
uniform float uHorizonRow;
uniform float uPpr;
uniform float uYaw;
uniform vec3 uFwd;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uView;
uniform bool uByElevation;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
out vec4 outColour;

void main() {
  if (!uHasSky) {
    outColour = vec4(viewTint(uSkyColour.rgb), 1.0);
    return;
  }
  // uView: width, height and the projection distance.
  vec2 corner = vec2(gl_FragCoord.x - 0.5, uView.y - gl_FragCoord.y - 0.5);
  vec3 r = uFwd + ((corner.x - uView.x / 2.0) / uView.z) * uRight + ((uView.y / 2.0 - corner.y) / uView.z) * uUp;
  vec2 ahead = vec2(cos(uYaw), sin(uYaw));
  float forward = dot(r.xy, ahead);
  float side = dot(r.xy, vec2(-ahead.y, ahead.x));
  float azimuth = uYaw + atan(side, forward);
  float column = floor(azimuth * uPpr);
  column = column - floor(column / uSkySize.x) * uSkySize.x;
  float row;
  if (uByElevation) {
    row = uHorizonRow - atan(r.z, length(r.xy)) * uPpr;
  } else {
    float slope = forward < 0.05 ? 4.0 * sign(r.z) : clamp(r.z / forward, -4.0, 4.0);
    row = uHorizonRow - slope * uPpr;
  }
  row = clamp(floor(row), 0.0, uSkySize.y - 1.0);
  vec3 colour = texelFetch(uSky, ivec2(int(column), int(row)), 0).rgb;
  // From 55 degrees up (and down) the picture fades to its top (bottom) row's average by 88.
  float elevation = atan(r.z, length(r.xy));
  float fade = smoothstep(0.96, 1.536, abs(elevation));
  colour = mix(colour, elevation > 0.0 ? uSkyTop : uSkyBottom, fade * fade);
  outColour = vec4(viewTint(colour), 1.0);
}`;
