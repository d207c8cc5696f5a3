/*
 * Joins pieces of GLSL text into Source values, a name with the text of two stages. Variants come
 * from #define lines put in front of the pieces, so a define must precede the first #ifdef that
 * tests it. kCommon goes ahead of the lit, sky and billboard fragment stages, which use its fog
 * and Shoulder; the shadow and interface programs do without. The two stages of a program meet
 * through their in and out names, so a change on one side needs its match on the other.
 */
#include "platform/sdl/shader_sources.h"

namespace platform::sdl::shaders {
namespace {

// Fog as the render settings define it (mode 0 off, 1 linear, 2 exponential,
// 3 exponential squared), and a soft shoulder that keeps bright lamps and sun
// glints from clipping hard.
// Fog as the render settings define it, folded into one formula so no fragment
// pays for the modes it doesn't use: a linear ramp clamp((d - start) * uFogRamp.y)
// (start in uFogRamp.x) and an exponential 1 - 2^-(a d + b d^2) (a, b in uFogCurve),
// one or the other chosen by uFogRamp.z (0 linear, 1 exponential). Without fog
// both ramps are flat at 0. A lit variant for linear fog or none leaves the curve
// out (FOG_LINEAR_ONLY): a pixel's exp2 saved. Also a soft shoulder that keeps bright lamps and sun
// glints from clipping hard.
const char* const kCommon = R"(
uniform vec3 uFogRamp;   // linear start, 1 / linear span, 0 linear or 1 exponential
uniform vec2 uFogCurve;  // exponential: log2(e) x density, log2(e) x density squared
uniform vec3 uFogColor;

float FogFactor(float d) {
  float linear = clamp((d - uFogRamp.x) * uFogRamp.y, 0.0, 1.0);
#ifdef FOG_LINEAR_ONLY
  // The exponential curve's weight, uFogRamp.z, is 0: the mix would give the ramp itself.
  return linear;
#else
  float curve = 1.0 - exp2(-(uFogCurve.x + uFogCurve.y * d) * d);
  return mix(linear, curve, uFogRamp.z);
#endif
}

vec3 Shoulder(vec3 c) {
  vec3 over = max(c - vec3(0.8), vec3(0.0));
  return min(c, vec3(0.8)) + 0.2 * (vec3(1.0) - exp2(over * -7.213475));
}
)";

// The lit program comes in variants (see LitVariant): a software renderer runs
// every branch of a shader for every pixel, so what a draw can't use (the local
// lights by day, a texture on a plain surface, shadows when the sun casts none)
// is left out of its variant rather than skipped at run time.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

#ifdef LIT_INSTANCED
// Many parts of one mesh and look in one draw: each instance brings its own place
// and colour, which a single part's draw takes from uniforms.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMat;
layout(location = 11) in vec4 aTint;
layout(location = 12) in vec3 aGlow;
flat out vec4 vTint;
flat out vec3 vGlow;
#else
uniform mat4 uModel;
uniform mat4 uNormalMat;
#endif
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uTexST;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadowPos;

void main() {
#ifdef LIT_INSTANCED
  vec4 world = aModel * vec4(aPos, 1.0);
  vec3 n = aNormalMat * aNormal;
  vTint = aTint;
  vGlow = aGlow;
#else
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 n = mat3(uNormalMat) * aNormal;
#endif
  float len = length(n);
  n = len > 1e-6 ? n / len : vec3(0.0, 1.0, 0.0);
  vWorldPos = world.xyz;
  vNormal = n;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vColor = aColor;
  // The sun's view is orthographic: its map coordinates are linear in the world and
  // are worked out here once a vertex. A small push along the normal keeps lit faces
  // from shadowing themselves.
  vShadowPos = (uShadowMatrix * vec4(world.xyz + n * 0.06, 1.0)).xyz * 0.5 + 0.5;
  gl_Position = uViewProj * world;
}
)";

// Adds up ambient, sun and local lights, then applies fog, then Shoulder, so the fog's colour is
// softened too. The sun's wrap carries light past the edge of shade: ndl -0.25 gives 0, 0 gives
// 0.2 and 1 gives 1, while step(0.0, ndl) keeps highlights off faces turned away. A lamp of range
// 10 at distance 5 has k 0.5, so 0.75 squared over 1.625, about 0.35. The arrays hold 8 lights,
// and the loop stops there whatever uLightCount says.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadowPos;
out vec4 fragColor;

uniform sampler2D uTex;
#ifdef LIT_INSTANCED
flat in vec4 vTint;
flat in vec3 vGlow;
#define uColor vTint
#define uEmission vGlow
#else
uniform vec4 uColor;
uniform vec3 uEmission;
#endif
uniform int uMode;        // 0 lit, 1 unlit, 2 emissive
uniform float uGloss;
uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
#ifdef LIT_LIGHTS
uniform int uLightCount;
uniform vec4 uLightPos[8];    // position, range
uniform vec4 uLightColor[8];  // colour x intensity, cos of the inner cone
uniform vec4 uLightDir[8];    // spot direction, cos of the outer cone (-2: a point light)
#endif
#ifdef LIT_SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#endif

float SunShadow() {
#ifdef LIT_SHADOWS
  vec3 p = vShadowPos;
  float z = p.z - 0.0015;
#ifdef LIT_SOFT_SHADOWS
  // Four filtered taps a texel and a half apart: the softest edges.
  float d = uShadowTexel * 0.75;
  float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d, -d), z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(d, -d), z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-d, d), z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(d, d), z)));
#else
  // Two filtered taps a texel and a half apart, across one diagonal on a pixel and the
  // other on its neighbours: to the eye, the four taps' soft edge at half the cost.
  float flip = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) * 2.0 - 1.0;
  vec2 d = vec2(uShadowTexel * 0.75, uShadowTexel * 0.75 * flip);
  float lit = 0.5 * (texture(uShadowMap, vec3(p.xy - d, z)) + texture(uShadowMap, vec3(p.xy + d, z)));
#endif
  // Fade out towards the edge of the shadowed area instead of cutting off; nothing
  // beyond the far end of the sun's view is shadowed.
  vec2 edge = min(p.xy, vec2(1.0) - p.xy);
  float fade = smoothstep(0.0, 0.08, min(edge.x, edge.y)) * step(p.z, 1.0);
  return mix(1.0, lit, fade);
#else
  return 1.0;
#endif
}

void main() {
#ifdef LIT_TEXTURED
  vec4 base = uColor * vColor * texture(uTex, vUv);
#else
  vec4 base = uColor * vColor;
#endif
  vec3 rgb;
  if (uMode == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float ndl = dot(n, uSunDir);
    float shadow = SunShadow();
    float wrap = clamp((ndl + 0.25) / 1.25, 0.0, 1.0);
    light += uSunColor * wrap * shadow;
    float specPower = 8.0 + 120.0 * uGloss;
    float specStrength = 0.04 + 0.5 * uGloss;
    vec3 h = normalize(uSunDir + v);
    vec3 spec = uSunColor * pow(max(dot(n, h), 0.0), specPower) * specStrength * shadow *
                step(0.0, ndl);
#ifdef LIT_LIGHTS
    for (int i = 0; i < 8; ++i) {
      if (i >= uLightCount) break;
      vec3 toLight = uLightPos[i].xyz - vWorldPos;
      float d = length(toLight);
      float range = uLightPos[i].w;
      if (d >= range) continue;
      vec3 l = toLight / max(d, 1e-4);
      float k = d / range;
      float att = clamp(1.0 - k * k, 0.0, 1.0);
      att = att * att / (1.0 + 0.25 * d * d / max(range, 0.1));
      float cosOuter = uLightDir[i].w;
      if (cosOuter > -1.5) {
        float c = dot(-l, uLightDir[i].xyz);
        att *= smoothstep(cosOuter, uLightColor[i].w, c);
      }
      // Lamps light what they graze generously: a head light's pool on the road reads at night.
      float nl = clamp((dot(n, l) + 0.3) / 1.3, 0.0, 1.0);
      light += uLightColor[i].rgb * att * nl;
      vec3 hl = normalize(l + v);
      spec += uLightColor[i].rgb * att * pow(max(dot(n, hl), 0.0), specPower) * specStrength;
    }
#endif
    rgb = base.rgb * light + spec + uEmission;
  } else if (uMode == 1) {
    rgb = base.rgb;
  } else {
    rgb = base.rgb + uEmission;
  }
  float fog = FogFactor(distance(uCameraPos, vWorldPos));
  rgb = mix(rgb, uFogColor, fog);
  fragColor = vec4(Shoulder(rgb), base.a);
}
)";

// The macro puts the instance attribute in uModel's place, so main serves both forms. A mat4
// attribute takes four locations, here 4 to 7, the same as aModel in kLitVertex; a vertex layout
// shared by both programs needs them to stay equal.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
#ifdef SHADOW_INSTANCED
layout(location = 4) in mat4 aModel;
#define uModel aModel
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// The colour is a filler. Depth comes from gl_Position, as this stage writes no gl_FragDepth, and
// it discards nothing, so a surface with see-through texels casts the shadow of its full
// triangles.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex attributes, only a draw of three vertices: gl_VertexID 0, 1 and 2 give p as (-1,
// -1), (3, -1) and (-1, 3), and the overhang is clipped. The depth of 0.9999 lies just short of
// the far plane, so the sky passes a less-than test against a buffer cleared to 1.
const char* const kSkyVertex = R"(
out vec3 vRay;
uniform mat4 uInvViewProj;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The eye's ray through each corner, from the near plane to the far one. Both planes
  // map to flat planes in the world, so the ray varies linearly across the screen and
  // the corners' rays interpolate exactly; each pixel only normalises its own.
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// SKY_STARS is defined for the variant a dark sky uses.
const char* const kSkyFragment = R"(
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uStars;
uniform float uHaze;

float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }

void main() {
  vec3 dir = normalize(vRay);
  float y = dir.y;
  vec3 col = y >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 1.0, sqrt(max(y, 0.0))))
                      : mix(uHorizon, uGround, smoothstep(0.0, 0.12, -y));
  float s = max(dot(dir, uSunDir), 0.0);
  // The glow's powers by squaring: s^8 and s^64.
  float s2 = s * s;
  float s4 = s2 * s2;
  float s8 = s4 * s4;
  float s16 = s8 * s8;
  float s64 = s16 * s16 * s16 * s16;
  float above = smoothstep(-0.04, 0.02, y);
  col += uSunColor * above * (smoothstep(0.9994, 0.9997, s) * 1.5 + s64 * 0.25 + s8 * 0.12);
#ifdef SKY_STARS
  if (y > 0.0) {
    vec3 q = dir * 220.0;
    vec3 cell = floor(q);
    float h = Hash(cell);
    float r = length(fract(q) - 0.5);
    col += vec3(0.9, 0.93, 1.0) * uStars * step(0.996, h) * smoothstep(0.3, 0.0, r) *
           smoothstep(0.0, 0.25, y);
  }
#endif
  col = mix(col, uFogColor, uHaze * (1.0 - smoothstep(0.0, 0.22, abs(y))));
  fragColor = vec4(Shoulder(col), 1.0);
}
)";

// There is no model matrix: the corners arrive in world space, already placed and turned. The fog
// distance is measured at the corners and interpolated, whereas kLitFragment measures it per
// pixel.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDistance = distance(aPos, uCameraPos);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The disc's alpha falls as (1 - r) squared: halfway out it is 0.25. A glyph's red channel is a
// distance field with its outline at 0.5, and fwidth fits the soft edge to the screen: a change of
// 0.1 a pixel gives w 0.075, an edge from 0.425 to 0.575. The floor of 1e-3 keeps the two
// smoothstep edges apart where the field is flat. Mode 3 has no branch and keeps the vertex
// colour.
const char* const kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDistance;
out vec4 fragColor;
uniform sampler2D uTex;
uniform int uMode;  // 0 soft disc, 1 glyph, 2 picture, 3 solid, 4 streak
uniform float uFogScale;
void main() {
  vec4 c = vColor;
  if (uMode == 0) {
    float r = length(vUv * 2.0 - 1.0);
    float a = clamp(1.0 - r, 0.0, 1.0);
    c.a *= a * a;
  } else if (uMode == 1) {
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-3);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  } else if (uMode == 2) {
    c *= texture(uTex, vUv);
  } else if (uMode == 4) {
    float across = 1.0 - abs(vUv.x * 2.0 - 1.0);
    c.a *= across * smoothstep(0.0, 0.35, vUv.y) * smoothstep(1.0, 0.65, vUv.y);
  }
  if (c.a <= 0.002) discard;
  float fog = FogFactor(vDistance) * uFogScale;
  fragColor = vec4(Shoulder(mix(c.rgb, uFogColor, fog)), c.a * (1.0 - 0.5 * fog * uFogScale));
}
)";

// Pixels count from the top left with y downwards: on an 800 by 600 screen (400, 150) becomes (0,
// 0.5) in clip space. Mode and shape come per vertex, so one draw can mix pictures, glyphs and
// shapes, but the corners of a triangle must agree on them because they are interpolated.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vMode = aMode;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The mode limits lie halfway between whole numbers, so a slightly inexact interpolated vMode
// still picks its branch. For shapes dist is the signed distance to a rounded rectangle's outline,
// negative inside: with half size 50 by 20 and radius 8, the pixel (50, 0) gives q (8, -12), dist
// 0 and alpha 0.5, and the centre gives -20. A ring keeps the band from -width to 0.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;  // half width, half height, corner radius, ring width (0: filled)
in float vMode;  // 0 picture, 1 glyph, 2 shape, 3 picture cut to a shape
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
  vec4 c = vColor;
  if (vMode < 0.5) {
    c *= texture(uTex, vUv);
  } else if (vMode < 1.5) {
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-3);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  } else {
    // vUv: pixels from the shape's centre.
    vec2 q = abs(vUv) - vShape.xy + vec2(vShape.z);
    float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - vShape.z;
    float a = 1.0 - smoothstep(-0.75, 0.75, dist);
    if (vShape.w > 0.0) a *= smoothstep(-0.75, 0.75, dist + vShape.w);
    c.a *= a;
    if (vMode > 2.5) {
      vec2 st = vec2(vUv.x / (2.0 * vShape.x) + 0.5, 0.5 - vUv.y / (2.0 * vShape.y));
      c *= texture(uTex, st);
    }
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

}  // namespace

// Lit(5), for instance, has shadows and lights but no texture, instancing or fog curve; Lit(0)
// still has ambient light, the sun and linear fog.
Source Lit(int variant) {
  std::string defines;
  if (variant & kLitShadows) defines += "#define LIT_SHADOWS\n";
  // Has an effect only together with kLitShadows, as the fragment stage tests LIT_SOFT_SHADOWS
  // inside its LIT_SHADOWS block.
  if (variant & kLitSoftShadows) defines += "#define LIT_SOFT_SHADOWS\n";
  if (variant & kLitLights) defines += "#define LIT_LIGHTS\n";
  if (variant & kLitTextured) defines += "#define LIT_TEXTURED\n";
  // Both stages must see this define: it decides whether vTint and vGlow pass between them, and a
  // fragment input the vertex stage doesn't declare fails to link.
  if (variant & kLitInstanced) defines += "#define LIT_INSTANCED\n";
  // Works the other way round from the bits above: the define goes in when the bit is missing. The
  // billboard stage, which defines nothing, thus gets the full formula. A draw with uFogRamp.z at
  // 1 needs kLitFogCurve, or its exponential fog doesn't show.
  std::string fog = (variant & kLitFogCurve) ? "" : "#define FOG_LINEAR_ONLY\n";
  // The name is the same for the whole family, so it can't tell two variants apart.
  return {"lit", defines + kLitVertex, defines + fog + kCommon + kLitFragment};
}
Source ShadowDepth(bool instanced) {
  return {"shadow", std::string(instanced ? "#define SHADOW_INSTANCED\n" : "") + kShadowVertex,
          kShadowFragment};
}
Source Sky(bool stars) {
  // Without SKY_STARS nothing reads uStars, so the linker may drop it and report its location as
  // -1, which glUniform calls ignore.
  return {"sky", kSkyVertex,
          std::string(stars ? "#define SKY_STARS\n" : "") + kCommon + kSkyFragment};
}
Source Billboard() {
  return {"billboard", kBillboardVertex, std::string(kCommon) + kBillboardFragment};
}
Source Ui() { return {"ui", kUiVertex, kUiFragment}; }

// Yields 54 programs: of the 64 lit numbers, 16 ask for soft shadows without shadows and are
// skipped, and six other programs follow the remaining 48.
std::vector<Source> All() {
  std::vector<Source> all;
  // kLitVariants has to stay twice the highest bit: with a new bit and the old limit, this loop
  // would miss the variants that use it.
  for (int v = 0; v < kLitVariants; ++v) {
    // Soft shadows only mean something with shadows.
    if ((v & kLitSoftShadows) && !(v & kLitShadows)) continue;
    all.push_back(Lit(v));
  }
  for (Source s : {ShadowDepth(false), ShadowDepth(true), Sky(false), Sky(true), Billboard(), Ui()})
    all.push_back(s);
  return all;
}

}  // namespace platform::sdl::shaders
