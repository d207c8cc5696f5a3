/*
 * Draws the loaded scenes with OpenGL: the sun's shadow map first, then for a camera its opaque
 * parts, sky, texts, see-through parts, particles, lamp halos and minimap routes. Gather collects
 * what shows into lists that RenderShadows and DrawCamera read, so it must run before them, and
 * RenderShadows before the cameras that sample its map. DrawCamera works out the view, lights and
 * shader variant and leaves them in members that the item-drawing methods use. Lit programs are
 * mostly built on first need and receive a camera's uniforms once, tracked by a serial number.
 */
#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

#include <glm/gtc/type_ptr.hpp>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/present/feedback/feedback_player.h"
#include "platform/present/light.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/particle_system.h"
#include "platform/present/rain_drop_effect.h"
#include "platform/present/render_settings.h"
#include "platform/present/renderer.h"
#include "platform/present/text_mesh.h"
#include "platform/sdl/font_atlas.h"
#include "platform/sdl/shader_sources.h"

namespace platform::sdl {
namespace {

Vec3 Rgb(const Color& c) { return Vec3{c.r, c.g, c.b}; }
Vec4 Rgba(const Color& c) { return Vec4{c.r, c.g, c.b, c.a}; }

// Weighted brightness held to 0..1, so over-bright colours count as white; pure green gives 0.59.
float Luma(const Vec3& c) { return std::clamp(0.3f * c.r + 0.59f * c.g + 0.11f * c.b, 0.0f, 1.0f); }

// A queue of 3000 or more makes a material see-through whatever its shader. Such surfaces skip the
// opaque pass, take no part in instancing and are drawn farthest first.
bool IsTransparent(const Material& m) {
  return m.shader == ShaderKind::Transparent || m.renderQueue >= 3000;
}

// The number sent to the lit programs as uMode. Kinds without a case share 0 with the lit ones, so
// a new ShaderKind is shaded as lit until it gets a case here.
int ShadingMode(const Material& m) {
  switch (m.shader) {
    case ShaderKind::Unlit:
    case ShaderKind::Sky:
      return 1;
    case ShaderKind::Emissive:
      return 2;
    default:
      return 0;
  }
}

// Built on the first call and kept until the program ends, so MaterialOf can hand out references
// to it.
const Material& DefaultMaterial() {
  static const Material m("Default", ShaderKind::Lit, Color{0.8f, 0.8f, 0.8f, 1.0f});
  return m;
}

/// The lit program with everything but instances: what a variant that fails falls back on.
constexpr int kFullLit = shaders::kLitInstanced - 1;

/// The material sub-mesh `s` is drawn with.
const Material& MaterialOf(const std::vector<MaterialPtr>& mats, int s) {
  if (mats.empty()) return DefaultMaterial();
  // A mesh with more sub-meshes than materials reuses the last material: with 2 materials,
  // sub-mesh 4 takes index 1. A null entry gets the default.
  const MaterialPtr& chosen = mats[std::min(static_cast<std::size_t>(s), mats.size() - 1)];
  return chosen ? *chosen : DefaultMaterial();
}

// Shared by the single and the instanced path, so a part looks the same whichever one draws it.
float Gloss(const Material& m) {
  return m.HasProperty("_Glossiness") ? std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f) : 0.15f;
}

// Callers skip a sub-mesh that fails this, since the draw would read past the index buffer. Start
// 90 with count 30 passes for 120 indices and fails for 119.
bool SubMeshInRange(const Mesh& mesh, const Mesh::SubMesh& sub) {
  return sub.indexCount > 0 &&
         static_cast<std::size_t>(sub.indexStart) + sub.indexCount <= mesh.indices.size();
}

// With an element buffer bound, glDrawElements takes its pointer argument as a byte offset: index
// 100 of 4-byte indices becomes 400.
void* IndexOffset(const Mesh::SubMesh& sub) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.indexStart) *
                                 sizeof(std::uint32_t));
}

// The six half-spaces of a view-projection matrix, made from sums and differences of its rows. A
// point is inside when its dot with a plane's normal plus w is not negative, for all six. This
// form suits clip depths from -w to w, which the _NO projections in ViewOf give.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    // glm stores columns, so row i takes element i of each of the four columns.
    auto row = [&](int i) { return Vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  // r is how far the box reaches along the plane's normal, so a box is rejected only when even its
  // innermost corner is outside. The planes needn't be normalised, as only the sign is tested. A
  // box near a corner of the frustum can pass while outside, which costs a draw but loses nothing.
  bool Sees(const Bounds& b) const {
    Vec3 c = b.center;
    Vec3 e = b.extents();
    for (const Vec4& p : planes) {
      Vec3 n{p.x, p.y, p.z};
      float r = e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z);
      if (glm::dot(n, c) + p.w + r < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace

namespace {

// Adds `r` to `rects`, merged with any it overlaps (a bus and its wheels make one), so
// a texel is copied once.
template <typename Rect>
void AddTexelRect(std::vector<Rect>& rects, Rect r) {
  // Keeps the list free of overlaps; rectangles that merely touch stay apart. {0,0,10,10} and
  // {5,5,20,20} become {0,0,20,20}, while {10,0,20,10} is kept beside the first.
  for (std::size_t i = 0; i < rects.size();) {
    const Rect& o = rects[i];
    if (o.x0 < r.x1 && r.x0 < o.x1 && o.y0 < r.y1 && r.y0 < o.y1) {
      r = {std::min(r.x0, o.x0), std::min(r.y0, o.y0), std::max(r.x1, o.x1), std::max(r.y1, o.y1)};
      // Comes after r has taken the bounds of o, because the erase invalidates that reference.
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;  // the larger rectangle may now overlap one passed over
    } else {
      ++i;
    }
  }
  rects.push_back(r);
}

}  // namespace

// Turns a camera into the matrices and axes the passes use. The near plane is kept off zero, the
// far plane beyond it and the aspect positive, because the projections divide by values derived
// from them.
View ViewOf(const Camera& camera, float aspect, float targetHeight) {
  View v;
  const Transform& t = camera.transform();
  v.position = t.position();
  v.forward = t.forward();
  v.up = t.up();
  v.right = t.right();
  v.view = glm::lookAtLH(v.position, v.position + v.forward, v.up);
  float nearPlane = std::max(0.01f, camera.nearClipPlane);
  float farPlane = std::max(nearPlane + 0.01f, camera.farClipPlane);
  aspect = aspect > 0.0f ? aspect : 1.0f;
  if (camera.orthographic) {
    float h = std::max(0.01f, camera.orthographicSize);
    float w = h * aspect;
    v.projection = glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    v.orthographic = true;
    // orthographicSize is half the visible height: a target 600 pixels high with size 50 gives 600
    // / 100 = 6 pixels per unit. DrawRoutes and the choice of coarse meshes depend on it.
    v.pixelsPerUnit = targetHeight / (2.0f * h);
  } else {
    // The projection divides by the tangent of half this angle, which is 0 at 0 degrees and has no
    // bound towards 180.
    float fov = std::clamp(camera.VerticalFieldOfView(aspect), 1.0f, 179.0f);
    v.projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
  }
  v.viewProjection = v.projection * v.view;
  return v;
}

// The sky gradient for DrawSky and the ambient terms. Horizon and ground colours set on the skybox
// material win; missing ones are derived from the zenith.
SkyColors CurrentSky() {
  SkyColors s;
  Color base = RenderSettings::SkyColor();
  s.zenith = Rgb(base);
  const MaterialPtr& sky = RenderSettings::skybox;
  // A brighter zenith gets a whiter horizon: luma 0.6 mixes in 27 percent white, a black night sky
  // none.
  float lift = 0.45f * Luma(s.zenith);
  s.horizon = sky && sky->HasProperty("_HorizonColor") ? Rgb(sky->GetColor("_HorizonColor"))
                                                       : glm::mix(s.zenith, Vec3{1.0f}, lift);
  Vec3 ambient = Rgb(RenderSettings::EffectiveAmbient());
  // Reads the horizon just chosen, so it has to come after it; a skybox's own horizon colour then
  // carries over into the ground.
  s.ground = sky && sky->HasProperty("_GroundColor") ? Rgb(sky->GetColor("_GroundColor"))
                                                     : glm::mix(s.horizon * 0.5f, ambient, 0.3f);
  return s;
}

// Needs the GL context to be current. The names are tested first because Init can stop before it
// makes them.
SceneRenderer::~SceneRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (billboardVao_) glDeleteVertexArrays(1, &billboardVao_);
  if (billboardVbo_) glDeleteBuffers(1, &billboardVbo_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
  if (staticDepth_) glDeleteRenderbuffers(1, &staticDepth_);
}

// Builds the programs and fixed buffers in the current GL context. The resources and fonts are
// borrowed, so they must outlive the renderer. False means a required program failed; missing
// instancing alone doesn't fail it.
bool SceneRenderer::Init(const std::string& header, GpuResources* resources, FontTexture* fonts,
                         std::string* error) {
  resources_ = resources;
  fonts_ = fonts;
  header_ = header;
  // Puts the program's name before the build message, so the caller can tell which one failed.
  auto build = [&](ShaderProgram& p, const shaders::Source& s) {
    if (p.Build(header, s.vertex, s.fragment, error)) return true;
    if (error) *error = std::string(s.name) + " " + *error;
    return false;
  };
  // The lit program with everything is the one every other variant falls back on.
  constexpr int kFull = kFullLit;
  // Marked as tried so that LitProgram doesn't build it a second time.
  litTried_[kFull] = true;
  if (!build(lit_[kFull], shaders::Lit(kFull)) || !build(shadow_, shaders::ShadowDepth(false)) ||
      !build(sky_, shaders::Sky(false)) || !build(starrySky_, shaders::Sky(true)) ||
      !build(billboard_, shaders::Billboard())) {
    return false;
  }
  // Without instanced draws (or their programs) every moving part is drawn on its own.
  instancing_ = InstanceBuffer::Supported();
  if (instancing_) {
    // The reason goes to a string of its own rather than the caller's error: a failure only turns
    // instancing off, and Init goes on.
    std::string why;
    shaders::Source s = shaders::ShadowDepth(true);
    instancing_ = shadowInstanced_.Build(header, s.vertex, s.fragment, &why);
    if (!instancing_) Log::Warning("instanced shadows did not build: " + why);
  }
  // The sky is drawn without vertex attributes, but a core profile still requires a vertex array
  // to be bound.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &billboardVao_);
  glGenBuffers(1, &billboardVbo_);
  // The attribute layout is recorded in this vertex array once; Billboards then only binds it and
  // refills the buffer. The offsets follow BillboardVertex, so a changed struct needs no edit here
  // unless a member's type or size changes.
  glBindVertexArray(billboardVao_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
  auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BillboardVertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BillboardVertex, c)));
  glBindVertexArray(0);

  AllocateShadowMap(kShadowSize);
  return true;
}

// Replaces the map with one of size x size texels. If its framebuffer is incomplete shadowFbo_
// stays 0, and RenderShadows then leaves shadows out.
void SceneRenderer::AllocateShadowMap(int size) {
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  shadowFbo_ = 0;
  shadowSize_ = size;
  // Resized along with the map, since RestoreStillShadows copies between the two texel for texel.
  AllocateStaticShadowMap(size);
  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // The depth format must match the static buffer's: GL refuses to blit depth between different
  // formats.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup compares a reference depth with the stored one (less or equal passes) instead of
  // returning the depth, and linear filtering can blend the results of neighbouring texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // There is no colour attachment, so colour output and reads are switched off; older GL versions
  // otherwise call the framebuffer incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
  }
}

// The still city's shadows, kept between frames: a depth buffer of the map's size.
void SceneRenderer::AllocateStaticShadowMap(int size) {
  // The two names survive a resize; just the storage behind them is replaced.
  if (!staticFbo_) {
    glGenFramebuffers(1, &staticFbo_);
    glGenRenderbuffers(1, &staticDepth_);
  }
  // New storage holds no shadows yet, so the next cached RenderShadows has to draw the still parts
  // again.
  staticValid_ = false;
  glBindRenderbuffer(GL_RENDERBUFFER, staticDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, staticDepth_);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // With the names back at 0, RenderShadows takes the path without a cache, and a later resize
    // tries again.
    glDeleteFramebuffers(1, &staticFbo_);
    glDeleteRenderbuffers(1, &staticDepth_);
    staticFbo_ = 0;
    staticDepth_ = 0;
  }
}

// Builds a variant on its first request and remembers the attempt even when it fails, so a broken
// one is compiled and logged once. An instanced variant comes back even if broken, so GroupOpaque
// tests valid() before relying on it.
ShaderProgram& SceneRenderer::LitProgram(int variant) {
  constexpr int kFull = kFullLit;
  variant = std::clamp(variant, 0, shaders::kLitVariants - 1);
  if (!litTried_[variant]) {
    litTried_[variant] = true;
    shaders::Source s = shaders::Lit(variant);
    std::string error;
    if (!lit_[variant].Build(header_, s.vertex, s.fragment, &error)) {
      Log::Warning("lit variant " + std::to_string(variant) + " did not build: " + error);
    }
  }
  // An instanced variant has no stand-in: the caller draws part by part without it.
  return lit_[variant].valid() || (variant & shaders::kLitInstanced) ? lit_[variant] : lit_[kFull];
}

// Binds the program only if another was bound last. Code that binds a program of another kind must
// clear litInUse_, or the next lit draw would run with that program still bound.
ShaderProgram& SceneRenderer::UseLit(int variant) {
  ShaderProgram& p = LitProgram(variant);
  if (litInUse_ != &p) {
    p.Use();
    litInUse_ = &p;
  }
  // The index in lit_ of the program really used: after a fallback it is the full program's, not
  // that of the variant asked for.
  auto slot = static_cast<std::size_t>(&p - lit_);
  // A program keeps its uniform values while others are bound, so a matching serial number proves
  // it already has this camera's.
  if (litCamera_[slot] != cameraSerial_) {
    SetCameraUniforms(p);
    litCamera_[slot] = cameraSerial_;
  }
  return p;
}

// Sends what stays the same for a whole camera. cameraLight_, the chosen lights and shadowMatrix_
// must be complete before the camera's first lit draw, because later changes would not reach a
// program already served.
void SceneRenderer::SetCameraUniforms(ShaderProgram& p) {
  const CameraLight& c = cameraLight_;
  SetFrameUniforms(p, c.view, true);
  p.Set("uAmbientSky", c.ambientSky);
  p.Set("uAmbientGround", c.ambientGround);
  p.Set("uSunDir", c.sunDir);
  p.Set("uSunColor", c.sunColor);
  p.Set("uLightCount", lightCount_);
  // The arrays go out whole; entries from uLightCount on may be left over from an earlier camera.
  p.SetArray("uLightPos", lightPos_, kMaxLights);
  p.SetArray("uLightColor", lightColor_, kMaxLights);
  p.SetArray("uLightDir", lightDir_, kMaxLights);
  p.Set("uShadowMatrix", shadowMatrix_);
  p.Set("uShadowTexel", 1.0f / static_cast<float>(shadowSize_));
  // Unit 0 is for the material's texture, unit 1 for the shadow map that DrawCamera binds.
  p.Set("uTex", 0);
  p.Set("uShadowMap", 1);
}

void SceneRenderer::ApplyQuality(const GraphicsProfile& profile) {
  shadowsAllowed_ = profile.shadows;
  softShadows_ = profile.softShadows;
  // Zero, which negative values also become, turns off the distance test in DrawCamera.
  drawDistance_ = std::max(0.0f, profile.drawDistance);
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // The inner max keeps the clamp's upper bound from falling below its lower one. A request for
  // 8192 on a driver limited to 4096 gives 4096.
  int size = std::clamp(profile.shadowMapSize, 256, std::max(256, static_cast<int>(largest)));
  if (size != shadowSize_) AllocateShadowMap(size);
}

// Most components (colliders, scripts, sounds) show nothing: whether a kind of component
// does is worked out once, so each frame's walk over the scenes skips the others with one
// look-up instead of a cast for every kind that shows.
bool SceneRenderer::Shows(const Component& c) {
  // typeid gives the object's concrete class, so the answer is stored per class and starts as
  // false. A new kind of drawable has to be added to the casts here as well as to Gather, which
  // skips whatever this answers false for.
  auto [it, fresh] = showingTypes_.try_emplace(std::type_index(typeid(c)), false);
  if (fresh) {
    it->second = dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const Light*>(&c) ||
                 dynamic_cast<const TextMesh*>(&c) || dynamic_cast<const ParticleSystem*>(&c) ||
                 dynamic_cast<const MinimapRoute*>(&c) || dynamic_cast<const MinimapCamera*>(&c) ||
                 dynamic_cast<const RainDropEffect*>(&c) || dynamic_cast<const FeedbackPlayer*>(&c);
  }
  return it->second;
}

// Rebuilds the frame's lists from scratch. Items point at the renderers' material lists instead of
// copying them, so the lists hold only while those components live; gather again after the scene
// changes.
void SceneRenderer::Gather() {
  items_.clear();
  parts_.clear();
  texts_.clear();
  particles_.clear();
  routes_.clear();
  minimapCameras_.clear();
  rainDrops_.clear();
  feedbacks_.clear();
  lights_.clear();
  sun_.reset();
  Light* firstSun = nullptr;
  for (GameObject* go : AllGameObjects(false)) {
    for (const auto& owned : go->components()) {
      Component* c = owned.get();
      if (!c->alive() || !Shows(*c)) continue;
      if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
        if (!mr->isVisible()) continue;
        auto* filter = go->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
        const Bounds& local = filter->mesh->bounds();
        // A mesh whose bounds have no size on any axis can't be tested against a view. It gets
        // cull = false and is drawn wherever the camera looks.
        bool sized = local.size.x > 0.0f || local.size.y > 0.0f || local.size.z > 0.0f;
        Mat4 model = go->transform().localToWorldMatrix();
        const auto& mats = mr->sharedMaterials();
        bool transparent = false;
        for (const MaterialPtr& m : mats) transparent |= m && IsTransparent(*m);
        // The first material decides for the whole part: see-through or emissive keeps it out of
        // the shadow map, while later materials don't count. A part without materials still casts.
        bool casts =
            mr->castShadows &&
            !(!mats.empty() && mats.front() &&
              (IsTransparent(*mats.front()) || mats.front()->shader == ShaderKind::Emissive));
        // items_ and parts_ must grow together, because MergeStillParts uses one index for both.
        items_.push_back({filter->mesh, model, sized ? local.Transformed(model) : Bounds{}, sized,
                          go->layer, &mats, casts, false, nullptr});
        parts_.push_back({mr, filter->mesh, model, go->layer, casts, sized && !transparent});
      } else if (auto* light = dynamic_cast<Light*>(c)) {
        if (!light->isLit()) continue;
        if (light->type == Light::Type::Directional) {
          // Directional lights stay out of lights_; the first lit one is kept in case
          // RenderSettings names no usable sun.
          if (!firstSun) firstSun = light;
        } else {
          lights_.push_back({light, go->transform().position(), go->transform().forward()});
        }
      } else if (auto* text = dynamic_cast<TextMesh*>(c)) {
        // Texts, particle systems and routes are held as Ref and tested for null again when drawn.
        if (!text->text.empty()) texts_.emplace_back(text);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
        if (ps->isActiveAndEnabled() && ps->particleCount() > 0) particles_.emplace_back(ps);
      } else if (auto* route = dynamic_cast<MinimapRoute*>(c)) {
        if (route->visible()) routes_.emplace_back(route);
      } else if (auto* mini = dynamic_cast<MinimapCamera*>(c)) {
        if (mini->isActiveAndEnabled()) minimapCameras_.emplace_back(mini);
      } else if (auto* rain = dynamic_cast<RainDropEffect*>(c)) {
        if (rain->isActiveAndEnabled() && !rain->drops().empty()) rainDrops_.emplace_back(rain);
      } else if (auto* feedback = dynamic_cast<FeedbackPlayer*>(c)) {
        if (feedback->isActiveAndEnabled() && feedback->flashAlpha() > 0.0f) {
          feedbacks_.emplace_back(feedback);
        }
      }
    }
  }
  Light* chosen = RenderSettings::sun.get();
  // The sun from RenderSettings counts only while it is lit and directional. Otherwise the first
  // directional light found stands in, and with none of those sun_ is null, which the later passes
  // allow for.
  if (!chosen || !chosen->isLit() || chosen->type != Light::Type::Directional) chosen = firstSun;
  sun_ = chosen;
  MergeStillParts();
}

// Parts a batch draws leave the list; the batches join it as parts of their own.
void SceneRenderer::MergeStillParts() {
  if (!batching_) return;
  // Sets one flag in merged_ per part. The loop then closes the gaps in place and keeps the order:
  // flags 0, 1, 0 move item 2 to slot 1 and leave two items.
  batches_.Update(parts_, merged_);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!merged_[i]) items_[kept++] = items_[i];
  }
  items_.resize(kept);
  // Batch items carry an identity model, so their vertices are taken as world positions. They
  // point into the batches, which therefore must not be updated again until the frame is drawn.
  for (const StaticBatches::Batch& b : batches_.batches()) {
    items_.push_back({b.mesh, Mat4{1.0f}, b.bounds, true, b.layer, &b.materials, b.castsShadow,
                      true, &b.facing});
  }
}

// Draws the sun's depth map and sets shadowsOn_, from which DrawCamera picks the shadow variants.
// With the cache, still batches are drawn again only when the light matrix or the batches change,
// and the other casters go on top of a copy. Without a focus camera the area lies around the
// world's origin.
void SceneRenderer::RenderShadows(const Camera* focus) {
  Light* sun = sun_.get();
  shadowsOn_ = false;
  shadowDraws_ = 0;
  if (!shadowsAllowed_ || !sun || sun->shadows == Light::Shadows::None || !shadowFbo_) return;
  Vec3 toSun = -sun->transform().forward();
  // A y of 0.05 is a sun about 3 degrees above the horizon.
  if (toSun.y < 0.05f) return;  // the sun is down: nothing casts a shadow
  // The area follows the camera in whole steps, so the still city's shadows are drawn
  // once per step; it reaches a little farther than the camera needs so a step never
  // leaves a gap.
  const float reach = 45.0f;
  // Rounding moves the centre by at most half a step on each axis, about 0.71 of a step
  // diagonally; three quarters of a step covers that.
  const float radius = reach + kShadowStep * 0.75f;
  Vec3 centre{0.0f};
  if (focus) {
    const Transform& t = focus->transform();
    // Only the flat heading counts, so looking up or down doesn't pull the area back. A camera
    // pointing straight down has no heading, and the area stays around it.
    Vec3 flat{t.forward().x, 0.0f, t.forward().z};
    float len = glm::length(flat);
    // The centre lies 45 * 0.55 = 24.75 units ahead, which still leaves about 20 of the reach
    // behind the camera.
    centre = t.position() + (len > 1e-4f ? flat / len : Vec3{0.0f}) * (reach * 0.55f);
    centre = glm::round(centre / kShadowStep) * kShadowStep;
    centre.y = 0.0f;
  }
  // The up vector must not run parallel to the light; with the sun nearly overhead z takes the
  // place of y.
  Vec3 up = std::fabs(toSun.y) > 0.95f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
  Mat4 view = glm::lookAtLH(centre + toSun * 150.0f, centre, up);
  // The eye sits 150 units towards the sun, so the range from 1 to 320 takes in casters up to 149
  // units before the centre and surfaces up to 170 beyond it, measured along the light.
  Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 320.0f);
  // Whole shadow-map texels: edges stand still instead of crawling.
  Vec4 origin = proj * view * Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  auto mapSize = static_cast<float>(shadowSize_);
  // Clip space is 2 wide, so half the map's size turns it into texels. If the world's origin falls
  // at texel 100.3, the projection is shifted by -0.3 texels, which is -0.3 * 2 / mapSize in clip
  // space.
  Vec2 texel = Vec2{origin.x, origin.y} * (mapSize * 0.5f);
  Vec2 offset = (glm::round(texel) - texel) * (2.0f / mapSize);
  proj[3][0] += offset.x;
  proj[3][1] += offset.y;
  shadowMatrix_ = proj * view;
  // Wider than the map itself, because under a low sun a caster outside the map can still throw
  // its shadow into it.
  Bounds area{centre, Vec3{radius * 3.0f, 200.0f, radius * 3.0f}};

  bool cached = staticFbo_ && batching_;
  bool redrawn = false;
  // The stored map holds for exactly one matrix and one generation of the batches. The snapping
  // above makes the matrix repeat bit for bit while the sun stands still and the camera stays
  // within a step.
  if (cached && (!staticValid_ || staticMatrix_ != shadowMatrix_ ||
                 staticGeneration_ != batches_.generation())) {
    DrawShadowCasters(staticFbo_, area, true);
    staticValid_ = true;
    staticMatrix_ = shadowMatrix_;
    staticGeneration_ = batches_.generation();
    ++staticShadowRedraws_;
    redrawn = true;
  }
  if (!cached) {
    DrawShadowCasters(shadowFbo_, area, std::nullopt);
    // The touched texels were not recorded on this path, so the next cached frame has to copy the
    // whole map.
    movedTexelsValid_ = false;
    shadowsOn_ = true;
    return;
  }
  // This frame's map starts as the still city's and takes what moves on top.
  RestoreStillShadows(redrawn || !movedTexelsValid_);
  // Must come after the restore, which still reads last frame's rectangles.
  movedTexels_.clear();
  bool unbounded = DrawShadowCasters(shadowFbo_, area, false, &movedTexels_);
  movedTexelsValid_ = !unbounded;
  shadowsOn_ = true;
}

// Wipes last frame's moving shadows by copying the still depths back over them.
void SceneRenderer::RestoreStillShadows(bool everywhere) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
  // Blits are clipped by the scissor box; one left on would keep old shadows outside it.
  glDisable(GL_SCISSOR_TEST);
  // Copying the whole map costs more than the frame's casters: only the texels they
  // changed last frame are put back, unless there are so many it is no cheaper.
  std::int64_t area = 0;
  for (const TexelRect& r : movedTexels_) {
    area += static_cast<std::int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
  }
  // Past half the map's area one full copy is taken instead: at 2048 x 2048 the limit is about 2.1
  // million texels. The sums are 64-bit so that large maps can't overflow them.
  std::int64_t whole = static_cast<std::int64_t>(shadowSize_) * shadowSize_;
  if (everywhere || movedTexels_.size() > 128 || area * 2 > whole) {
    glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    return;
  }
  for (const TexelRect& r : movedTexels_) {
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }
}

// The lit shader fades the sun's shadow out to nothing at the edge of its map and beyond
// its far end, so a part wholly outside looks the same drawn without reading the map: a
// software renderer saves the taps of all its pixels.
bool SceneRenderer::InShadowedArea(const Item& item) const {
  // A part without bounds could be anywhere, so it counts as inside.
  if (!item.cull) return true;
  // The shader reads the map a few centimetres off the surface, along its normal.
  Vec3 lo = item.bounds.min() - Vec3{0.1f};
  Vec3 hi = item.bounds.max() + Vec3{0.1f};
  Vec3 a{1e30f};
  Vec3 b{-1e30f};
  // The low three bits of i pick the high or low side on x, y and z: i = 5 is (hi.x, lo.y, hi.z).
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    Vec3 p = Vec3(shadowMatrix_ * Vec4{corner, 1.0f}) * 0.5f + 0.5f;  // orthographic: w is 1
    a = glm::min(a, p);
    b = glm::max(b, p);
  }
  // Depth is tested at the far end alone: a part nearer the light than the map's near plane still
  // counts as inside.
  return b.x > 0.0f && a.x < 1.0f && b.y > 0.0f && a.y < 1.0f && a.z <= 1.0f;
}

// The texels a box can touch in the shadow map, clipped to it; false when nothing is left. x1 and
// y1 are exclusive, as the blits expect.
bool SceneRenderer::TexelRectOf(const Bounds& bounds, TexelRect* rect) const {
  Vec3 lo = bounds.min();
  Vec3 hi = bounds.max();
  Vec2 a{1e30f};
  Vec2 b{-1e30f};
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    Vec4 p = shadowMatrix_ * Vec4{corner, 1.0f};  // orthographic: w stays 1
    a = glm::min(a, Vec2{p.x, p.y});
    b = glm::max(b, Vec2{p.x, p.y});
  }
  auto size = static_cast<float>(shadowSize_);
  // Two texels more on each side for the rasteriser's rounding.
  auto texel = [&](float ndc, float pad) {
    // On a map of 1024, ndc 0 is texel 512: the low edge becomes 510 and the high edge 515. The
    // high pad is 3 rather than 2 because that edge is exclusive.
    float t = std::floor((ndc * 0.5f + 0.5f) * size + pad);
    return static_cast<int>(std::clamp(t, 0.0f, size));
  };
  *rect = {texel(a.x, -2.0f), texel(a.y, -2.0f), texel(b.x, 3.0f), texel(b.y, 3.0f)};
  return rect->x1 > rect->x0 && rect->y1 > rect->y0;
}

// Draws the casters in `area` into `fbo`'s depth: the batches of still parts only, the
// other parts only (over what the map holds), or every caster on a cleared map.
bool SceneRenderer::DrawShadowCasters(GLuint fbo, const Bounds& area, std::optional<bool> still,
                                      std::vector<TexelRect>* touched) {
  // Becomes true when a caster without bounds is drawn while texels are tracked. Its texels are
  // unknown, so the caller has to restore the whole map next time.
  bool unbounded = false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The clear below needs this too: glClear leaves depth alone while depth writing is off.
  glDepthMask(GL_TRUE);
  // With still == false the map already holds the copied still shadows, and clearing would lose
  // them.
  if (still.value_or(true)) glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, more on steep slopes, so lit surfaces don't
  // shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  shadow_.Use();
  shadow_.Set("uViewProj", shadowMatrix_);
  // Depth alone: the order casters are drawn in doesn't matter, so moving casters of one
  // mesh are gathered and drawn together after the others.
  bool grouping = instancing();
  // The vectors are emptied but keep their memory for the next frame; groups counts how many are
  // in use now.
  for (auto& group : shadowGroups_) group.clear();
  shadowIndex_.clear();
  std::size_t groups = 0;
  for (const Item& item : items_) {
    if (!item.castsShadow) continue;
    if (still && item.batch != *still) continue;
    if (item.cull && !area.Intersects(item.bounds)) continue;
    const MeshPtr& mesh = ShadowMeshOf(item);
    GpuMesh* gpu = resources_->Mesh(mesh);
    // Checked before a caster joins a group, so DrawShadowGroups can use the mesh's GPU copy
    // without testing again.
    if (!gpu) continue;
    if (touched) {
      TexelRect r{};
      if (!item.cull) {
        unbounded = true;
      } else if (TexelRectOf(item.bounds, &r)) {
        AddTexelRect(*touched, r);
      }
    }
    // Batches have merged geometry of their own and gain nothing from instancing, so they are
    // drawn at once.
    if (grouping && !item.batch) {
      auto [it, fresh] = shadowIndex_.try_emplace(mesh.get(), groups);
      // A mesh met for the first time takes the next group, and a vector is added only when this
      // call needs more groups than there are.
      if (fresh && ++groups > shadowGroups_.size()) shadowGroups_.emplace_back();
      shadowGroups_[it->second].push_back(&item);
      continue;
    }
    shadow_.Set("uModel", item.model);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()), GL_UNSIGNED_INT,
                   nullptr);
    ++shadowDraws_;
  }
  if (groups > 0) DrawShadowGroups(groups);
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return unbounded;
}

// The first `count` of shadowGroups_: a caster alone with the plain program, the others
// as instances of their mesh.
void SceneRenderer::DrawShadowGroups(std::size_t count) {
  // The first walk draws lone casters and packs the other matrices into one array; the second
  // draws from that array. Both must keep the same order and size test, since first is a running
  // count. Groups of 3, 1 and 2 put their instances at 0 and 3.
  shadowData_.clear();
  for (std::size_t g = 0; g < count; ++g) {
    const std::vector<const Item*>& group = shadowGroups_[g];
    if (group.size() == 1) {
      const Item& item = *group.front();
      const MeshPtr& mesh = ShadowMeshOf(item);
      shadow_.Set("uModel", item.model);
      glBindVertexArray(resources_->Mesh(mesh)->vao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()), GL_UNSIGNED_INT,
                     nullptr);
      ++shadowDraws_;
      continue;
    }
    for (const Item* item : group) {
      const float* m = glm::value_ptr(item->model);
      shadowData_.insert(shadowData_.end(), m, m + InstanceGroups::kShadowFloats);
    }
  }
  if (shadowData_.empty()) return;
  // One upload serves all the groups, and Bind then picks out a group's share by its first
  // instance.
  instances_.Upload(shadowData_);
  shadowInstanced_.Use();
  shadowInstanced_.Set("uViewProj", shadowMatrix_);
  int first = 0;
  for (std::size_t g = 0; g < count; ++g) {
    const std::vector<const Item*>& group = shadowGroups_[g];
    if (group.size() < 2) continue;
    const MeshPtr& mesh = ShadowMeshOf(*group.front());
    glBindVertexArray(resources_->Mesh(mesh)->vao);
    instances_.Bind(first, InstanceGroups::kShadowFloats);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()),
                            GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(group.size()));
    InstanceBuffer::Unbind(InstanceGroups::kShadowFloats);
    first += static_cast<int>(group.size());
    ++shadowDraws_;
  }
  // Leaves the plain program bound, as it was on entry.
  shadow_.Use();
}

// Picks at most kMaxLights lights for a camera, ranked by the distance to the edge of a light's
// range and not to the lamp. One 100 units off with range 60 scores 40 and beats one 50 off with
// range 5, which scores 45. Scores of 120 and more are left out.
void SceneRenderer::ChooseLights(const View& view) {
  std::vector<std::pair<float, const LocalLight*>> ranked;
  for (const LocalLight& l : lights_) {
    float score = glm::distance(view.position, l.position) - std::max(0.1f, l.light->range);
    if (score < 120.0f) ranked.emplace_back(score, &l);
  }
  // Stable, so lights with equal scores keep their gathering order and don't trade places between
  // frames.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  lightCount_ = std::min(kMaxLights, static_cast<int>(ranked.size()));
  for (int i = 0; i < lightCount_; ++i) {
    const LocalLight& l = *ranked[static_cast<std::size_t>(i)].second;
    const Light& light = *l.light;
    Vec3 color = Rgb(light.color) * light.intensity;
    // The w components carry scalars: the range here, and for spots two cone cosines below.
    lightPos_[i] = Vec4{l.position, std::max(0.1f, light.range)};
    if (light.type == Light::Type::Spot) {
      // The cosines are taken at 70 percent of the half angle and at the full half angle. A 60
      // degree spot gives cos 21 = 0.93 and cos 30 = 0.87.
      float half = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
      lightColor_[i] = Vec4{color, std::cos(half * 0.7f)};
      lightDir_[i] = Vec4{l.direction, std::cos(half)};
    } else {
      lightColor_[i] = Vec4{color, 1.0f};
      // -2 lies below any cosine, so a cone test against it passes in every direction.
      lightDir_[i] = Vec4{0.0f, -1.0f, 0.0f, -2.0f};
    }
  }
}

// Shared by the lit and billboard programs; p must be bound already. With fog off both fog terms
// stay zero.
void SceneRenderer::SetFrameUniforms(ShaderProgram& p, const View& view, bool fog) {
  p.Set("uViewProj", view.viewProjection);
  p.Set("uCameraPos", view.position);
  // See the shaders' FogFactor: a linear ramp, or an exponential curve in powers of two.
  constexpr float kLog2E = 1.4426950f;
  // kLog2E is the base-2 logarithm of e: e^-x equals 2^(-1.4427 * x), so densities meant for base
  // e fit a shader that works in powers of two.
  Vec3 ramp{0.0f};
  Vec2 curve{0.0f};
  if (fog && RenderSettings::fog) {
    float density = RenderSettings::fogDensity;
    switch (RenderSettings::fogMode) {
      case RenderSettings::FogMode::Linear: {
        // A start of 20 and an end of 120 give a slope of 1 / 100, so a point 70 away is half
        // fogged.
        float start = RenderSettings::fogStartDistance;
        float end = RenderSettings::fogEndDistance;
        // No span at all: everything from the end on is fogged.
        ramp = end > start ? Vec3{start, 1.0f / (end - start), 0.0f} : Vec3{end, 1e20f, 0.0f};
        break;
      }
      case RenderSettings::FogMode::Exponential:
        // A ramp without slope and a weight of 1 leave the fog to the curve alone.
        ramp = Vec3{0.0f, 0.0f, 1.0f};
        curve = Vec2{kLog2E * density, 0.0f};
        break;
      case RenderSettings::FogMode::ExponentialSquared:
        ramp = Vec3{0.0f, 0.0f, 1.0f};
        // The exponent in this mode is (density * distance) squared, so density enters squared:
        // 0.01 gives about 0.000144.
        curve = Vec2{0.0f, kLog2E * density * density};
        break;
    }
  }
  p.Set("uFogRamp", ramp);
  p.Set("uFogCurve", curve);
  p.Set("uFogColor", Rgb(RenderSettings::fogColor));
}

const MeshPtr& SceneRenderer::ShadowMeshOf(const Item& item) {
  // A texel of the map is a few centimetres across: finer than a coarse shape's corners.
  return item.mesh->lowDetail ? item.mesh->lowDetail : item.mesh;
}

// Takes the coarse mesh when the part's bounding sphere is smaller on screen than
// kLowDetailPixels. In a view 1000 pixels high with a 90 degree field, cameraPixels_ is 500, so a
// radius of 2 at 50 units comes to 20 pixels. A part without bounds can't be measured and stays
// fine.
const MeshPtr& SceneRenderer::MeshOf(const Item& item) const {
  const MeshPtr& fine = item.mesh;
  if (!fine->lowDetail || !item.cull) return fine;
  float radius = glm::length(item.bounds.extents()) * cameraPixels_;
  if (!cameraLight_.view.orthographic) {
    radius /= std::max(0.01f, glm::distance(item.bounds.center, cameraLight_.view.position));
  }
  return radius < kLowDetailPixels ? fine->lowDetail : fine;
}

// Draws the sub-meshes of one part that belong to the current pass. Bit s of skip leaves out
// sub-mesh s because an instanced group draws it. A part with mixed materials goes through both
// passes, with each sub-mesh drawn in the fitting one.
void SceneRenderer::DrawItem(const Item& item, bool transparentPass, std::uint64_t skip) {
  const MeshPtr& chosen = MeshOf(item);
  GpuMesh* gpu = resources_->Mesh(chosen);
  if (!gpu) return;
  const Mesh& mesh = *chosen;
  const auto& mats = *item.materials;
  bool bound = false;
  ShaderProgram* withModel = nullptr;
  int variant = cameraVariant_;
  if ((variant & shaders::kLitShadows) && !InShadowedArea(item)) {
    variant &= ~(shaders::kLitShadows | shaders::kLitSoftShadows);
  }
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    // Shifting by 64 or more is undefined, so the mask covers the first 64 sub-meshes; GroupOpaque
    // offers none beyond them.
    if (s < 64 && (skip >> s) & 1u) continue;
    // A copy, because the facing test below may narrow its index range.
    Mesh::SubMesh sub = mesh.GetSubMesh(s);
    if (!SubMeshInRange(mesh, sub)) continue;
    const Material* m = &MaterialOf(mats, s);
    if (IsTransparent(*m) != transparentPass) continue;
    // A batch's faces a perspective camera is behind are left out before the driver shades
    // their corners only to find them facing away.
    if (item.facing && !cameraLight_.view.orthographic && mesh.subMeshCount() == 1) {
      item.facing->Visible(cameraLight_.view.position, &sub.indexStart, &sub.indexCount);
      if (sub.indexCount == 0) continue;
    }
    TexturePtr texture = m->mainTexture();
    ShaderProgram& lit = UseLit(variant | (texture ? shaders::kLitTextured : 0));
    // The program can change between sub-meshes, with a texture or without, and a uniform belongs
    // to one program. The matrices are therefore sent again when it changes, and otherwise just
    // once.
    if (withModel != &lit) {
      lit.Set("uModel", item.model);
      lit.Set("uNormalMat", glm::inverseTranspose(item.model));
      withModel = &lit;
    }
    // Done at the first sub-mesh really drawn, so a part with nothing in this pass changes no
    // state.
    if (!bound) {
      // A mirrored object turns its triangles round.
      glFrontFace(glm::determinant(Mat4(item.model)) < 0.0f ? GL_CCW : GL_CW);
      glBindVertexArray(gpu->vao);
      bound = true;
    }
    lit.Set("uColor", Rgba(m->color));
    lit.Set("uEmission", Rgb(m->emissionColor));
    lit.Set("uMode", ShadingMode(*m));
    lit.Set("uGloss", Gloss(*m));
    // (The program with everything stands in for a variant that failed: it samples too.)
    if (texture || &lit == &lit_[kFullLit]) {
      lit.Set("uTexST", Vec4{m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x,
                             m->mainTextureOffset.y});
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, resources_->Texture(texture));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                   IndexOffset(sub));
    ++drawn_;
  }
}

// Sub-meshes of moving parts that share a mesh and a look but for colour are offered to
// litGroups_; what is still (a batch) or see-through (drawn farthest first) is not.
void SceneRenderer::GroupOpaque(const std::vector<std::pair<float, const Item*>>& nearFirst) {
  // Keeps offers and items in step: item i owns the offers from offerStart_[i] up to offerStart_[i
  // + 1]. If three items offer 2, 0 and 1 sub-meshes, offerStart_ is 0, 2, 2, 3.
  litGroups_.Clear();
  offerSubs_.clear();
  offerStart_.assign(nearFirst.size() + 1, 0);
  bool grouping = instancing();
  for (std::size_t i = 0; i < nearFirst.size(); ++i) {
    // Written before the early exits below, so an item that offers nothing has an empty range.
    offerStart_[i] = offerSubs_.size();
    const Item& item = *nearFirst[i].second;
    if (!grouping || item.batch) continue;
    const MeshPtr& chosen = MeshOf(item);
    GpuMesh* gpu = resources_->Mesh(chosen);
    if (!gpu) continue;
    const Mesh& mesh = *chosen;
    // Mirrored parts need the opposite winding, and that can't change within one instanced draw,
    // so it is part of the look.
    bool mirrored = glm::determinant(Mat4(item.model)) < 0.0f;
    Mat4 normal = glm::inverseTranspose(item.model);
    for (int s = 0; s < std::min(mesh.subMeshCount(), 64); ++s) {
      Mesh::SubMesh sub = mesh.GetSubMesh(s);
      if (!SubMeshInRange(mesh, sub)) continue;
      const Material& m = MaterialOf(*item.materials, s);
      if (IsTransparent(m)) continue;
      const Texture* texture = m.mainTexture().get();
      int variant = cameraVariant_ | shaders::kLitInstanced | (texture ? shaders::kLitTextured : 0);
      // Without a working instanced program the sub-mesh isn't offered, and DrawItem draws it
      // alone.
      if (!LitProgram(variant).valid()) continue;
      InstanceLook look;
      look.mesh = &mesh;
      look.sub = s;
      look.texture = texture;
      // Untextured parts keep the default scale and offset, so values that have no effect on them
      // don't split a group.
      if (texture) {
        look.texST = Vec4{m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                          m.mainTextureOffset.y};
      }
      look.mode = ShadingMode(m);
      look.gloss = Gloss(m);
      look.mirrored = mirrored;
      // Colour, emission and the matrices travel per instance, so parts that differ only in those
      // share a group. Each Add must be paired with one push_back: GroupOfOffer is asked by the
      // same running number.
      litGroups_.Add(look, m, gpu->vao, item.model, normal, Rgba(m.color), Rgb(m.emissionColor));
      offerSubs_.push_back(s);
    }
  }
  offerStart_[nearFirst.size()] = offerSubs_.size();
  litGroups_.Finish();
  // All groups share this one upload; DrawGroup finds its instances through group.first.
  if (!litGroups_.data().empty()) instances_.Upload(litGroups_.data());
}

// Walks the parts nearest first and sees to it that a sub-mesh is drawn either by its group or by
// DrawItem, never by both. A negative group number means the offer joined no group and is left to
// DrawItem.
void SceneRenderer::DrawOpaque(const std::vector<std::pair<float, const Item*>>& nearFirst) {
  GroupOpaque(nearFirst);
  for (std::size_t i = 0; i < nearFirst.size(); ++i) {
    std::uint64_t grouped = 0;
    for (std::size_t o = offerStart_[i]; o < offerStart_[i + 1]; ++o) {
      // If sub-meshes 0 and 2 are grouped, the mask becomes 5.
      if (litGroups_.GroupOfOffer(o) >= 0) grouped |= std::uint64_t{1} << offerSubs_[o];
    }
    DrawItem(*nearFirst[i].second, false, grouped);
    // A group is drawn where its nearest part comes.
    for (std::size_t o = offerStart_[i]; o < offerStart_[i + 1]; ++o) {
      int g = litGroups_.GroupOfOffer(o);
      if (g >= 0 && !litGroups_.group(g).drawn) DrawGroup(litGroups_.group(g));
    }
  }
}

// Draws all instances of a group in one call, so members farther away come out along with the
// nearest. The flag is set so that their turn in DrawOpaque doesn't draw the group again.
void SceneRenderer::DrawGroup(InstanceGroups::Group& group) {
  group.drawn = true;
  const Material& m = *group.material;
  const InstanceLook& look = group.look;
  TexturePtr texture = m.mainTexture();
  // The flags must combine as in GroupOpaque, which checked that exactly this variant built.
  ShaderProgram& lit =
      UseLit(cameraVariant_ | shaders::kLitInstanced | (texture ? shaders::kLitTextured : 0));
  glFrontFace(look.mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(group.vao);
  instances_.Bind(group.first, InstanceGroups::kLitFloats);
  lit.Set("uMode", look.mode);
  lit.Set("uGloss", look.gloss);
  if (texture) {
    lit.Set("uTexST", look.texST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources_->Texture(texture));
  }
  Mesh::SubMesh sub = look.mesh->GetSubMesh(look.sub);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                          IndexOffset(sub), group.count);
  // Attribute bindings are recorded in the bound vertex array, which plain draws of the mesh use
  // as well, so they are taken off again.
  InstanceBuffer::Unbind(InstanceGroups::kLitFloats);
  ++drawn_;
}

// Covers the view with a single triangle that has no vertex data. Depth is tested but not written,
// so parts already drawn stay in front and later passes still see their depths.
void SceneRenderer::DrawSky(const View& view) {
  SkyColors sky = CurrentSky();
  // Stars fade in as the zenith darkens: none at luma 0.16, half strength at 0.10, full from 0.04
  // down.
  float stars = std::clamp((0.16f - Luma(sky.zenith)) / 0.12f, 0.0f, 1.0f);
  // A day sky has no stars to work out.
  ShaderProgram& p = stars > 0.0f ? starrySky_ : sky_;
  p.Use();
  // UseLit would otherwise believe that its last program is still bound.
  litInUse_ = nullptr;
  p.Set("uInvViewProj", glm::inverse(view.viewProjection));
  p.Set("uZenith", sky.zenith);
  p.Set("uHorizon", sky.horizon);
  p.Set("uGround", sky.ground);
  Light* sun = sun_.get();
  Vec3 toSun = sun ? -sun->transform().forward() : Vec3{0.0f, 1.0f, 0.0f};
  p.Set("uSunDir", toSun);
  p.Set("uSunColor", sun ? Rgb(sun->color) * std::min(sun->intensity, 1.5f) : Vec3{0.0f});
  p.Set("uStars", stars);
  p.Set("uHaze", RenderSettings::fog ? 0.85f : 0.0f);
  p.Set("uFogColor", Rgb(RenderSettings::fogColor));
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

// The state every billboard pass shares: the billboard program with this
// view's uniforms, both faces drawn, depth tested (where asked) but never written.
void SceneRenderer::BeginBillboards(const View& view, bool fog, bool depthTested) {
  billboard_.Use();
  litInUse_ = nullptr;
  SetFrameUniforms(billboard_, view, fog);
  billboard_.Set("uTex", 0);
  glDisable(GL_CULL_FACE);
  if (depthTested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Stays off for the passes that follow; DrawCamera turns it on again at its end.
  glDepthMask(GL_FALSE);
}

// Uploads the triangles and draws them in one call; BeginBillboards must have set the program and
// depth state. Texture 0 stands for the plain white one.
void SceneRenderer::Billboards(const std::vector<BillboardVertex>& vertices, int mode,
                               GLuint texture, bool additive, float fogScale) {
  if (vertices.empty()) return;
  billboard_.Set("uMode", mode);
  billboard_.Set("uFogScale", fogScale);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : resources_->white());
  glEnable(GL_BLEND);
  if (additive) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    // Alpha has factors of its own, so the target's alpha adds up coverage instead of multiplying
    // the source's alpha by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glBindVertexArray(billboardVao_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
  // Fresh storage on each call lets the GPU finish reading the previous batch's vertices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BillboardVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
}

// Lays each text out in font pixels, scales it to world units and collects the glyphs of all texts
// into one draw, as they share one atlas.
void SceneRenderer::DrawTexts(const Camera& camera, const View& view) {
  if (texts_.empty()) return;
  FontAtlas& atlas = FontAtlas::Default();
  if (!atlas.loaded()) return;
  std::vector<BillboardVertex> vertices;
  for (const Ref<TextMesh>& ref : texts_) {
    TextMesh* tm = ref.get();
    if (!tm || !camera.DrawsLayer(tm->gameObject().layer)) continue;
    TextStyle style;
    style.pixelSize = FontAtlas::kBakeSize;
    style.lineSpacing = 1.0f;
    // Measures the font's own line at spacing 1. If that line is 48 pixels and the text asks for
    // 0.5 units, the scale is 0.5 / 48, about 0.0104 units per pixel.
    TextLayout natural = atlas.Layout("Ag", style);
    if (natural.lineHeight <= 0.0f) continue;
    // Set after the measurement, so a text's spacing spreads its lines without changing the size
    // of its letters.
    style.lineSpacing = tm->lineSpacing;
    TextLayout layout = atlas.Layout(tm->text, style);
    float scale = tm->lineHeight() / natural.lineHeight;
    Vec2 anchor = AnchorFraction(tm->anchor);
    float ax = anchor.x;
    float ay = anchor.y;
    float alignX = tm->alignment == TextMesh::Alignment::Left     ? 0.0f
                   : tm->alignment == TextMesh::Alignment::Center ? 0.5f
                                                                  : 1.0f;
    Mat4 model = tm->transform().localToWorldMatrix();
    Color c = tm->color;
    auto vertex = [&](Vec2 px, Vec2 uv) {
      // Layout y runs down and world y runs up, hence the minus. Subtracting the anchor's share of
      // the size puts the anchor at the object's origin.
      Vec3 local{(px.x - ax * layout.size.x) * scale, -(px.y - ay * layout.size.y) * scale, 0.0f};
      Vec3 w = Vec3(model * Vec4(local, 1.0f));
      return BillboardVertex{{w.x, w.y, w.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    };
    for (const GlyphQuad& q : layout.quads) {
      float lineWidth = layout.lineWidths[static_cast<std::size_t>(q.line)];
      // Moves a shorter line within the block: 60 wide in a block of 100 shifts by 20 when centred
      // and by 40 when aligned right.
      Vec2 shift{(layout.size.x - lineWidth) * alignX, 0.0f};
      BillboardVertex a = vertex(q.min + shift, q.uvMin);
      BillboardVertex b = vertex(Vec2{q.max.x, q.min.y} + shift, Vec2{q.uvMax.x, q.uvMin.y});
      BillboardVertex d = vertex(q.max + shift, q.uvMax);
      BillboardVertex e = vertex(Vec2{q.min.x, q.max.y} + shift, Vec2{q.uvMin.x, q.uvMax.y});
      // The quad as two triangles along the diagonal from a to d. Culling is off here, so their
      // winding doesn't matter.
      for (const auto& corner : {a, b, d, a, d, e}) vertices.push_back(corner);
    }
  }
  if (vertices.empty()) return;
  GLuint font = fonts_->Get(atlas);
  BeginBillboards(view, true, true);
  // Plates sit on their backing: pull the glyphs forward so they win the depth test.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  Billboards(vertices, 1, font, false, 1.0f);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Systems are drawn farthest first by the position of their object; the particles within one keep
// their own order.
void SceneRenderer::DrawParticles(const Camera& camera, const View& view) {
  if (particles_.empty()) return;
  struct Batch {
    float distance;
    ParticleSystem* ps;
  };
  std::vector<Batch> batches;
  for (const Ref<ParticleSystem>& ref : particles_) {
    ParticleSystem* ps = ref.get();
    if (!ps || !camera.DrawsLayer(ps->gameObject().layer)) continue;
    batches.push_back({glm::distance(view.position, ps->transform().position()), ps});
  }
  std::sort(batches.begin(), batches.end(),
            [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
  BeginBillboards(view, true, true);
  std::vector<BillboardVertex> vertices;
  for (const Batch& batch : batches) {
    ParticleSystem& ps = *batch.ps;
    const Material* m = ps.material.get();
    TexturePtr texture = m ? m->mainTexture() : nullptr;
    Color tint = m ? m->color : Color::white();
    bool additive = m && (m->shader == ShaderKind::Emissive || m->IsKeywordEnabled("_ADDITIVE"));
    float stretchTime = m && m->HasProperty("_Stretch") ? m->GetFloat("_Stretch") : 0.04f;
    bool local = ps.simulationSpace == ParticleSystem::SimulationSpace::Local;
    const Transform& t = ps.transform();
    Mat4 model = t.localToWorldMatrix();
    Quat rotation = t.rotation();
    float averageSpeed = 0.0f;
    // The average speed decides for the whole system. The max below avoids dividing by zero for a
    // system that has emptied since it was gathered.
    for (const auto& p : ps.particles()) averageSpeed += glm::length(p.velocity);
    averageSpeed /= static_cast<float>(std::max<std::size_t>(1, ps.particles().size()));
    // Untextured particles become streaks when they travel more than 1.5 start sizes in
    // stretchTime: at speed 10 with 0.04 and size 0.05, 0.4 exceeds 0.075.
    bool streaks = !texture && averageSpeed * stretchTime > ps.startSize * 1.5f;
    vertices.clear();
    for (const auto& p : ps.particles()) {
      // Particles in local space move with the object. Their velocity is only turned, so the
      // object's scale doesn't change it.
      Vec3 pos = local ? Vec3(model * Vec4(p.position, 1.0f)) : p.position;
      Vec3 vel = local ? rotation * p.velocity : p.velocity;
      Color c = p.color * tint;
      float half = std::max(0.001f, p.size * 0.5f);
      Vec3 ax = view.right * half;
      Vec3 ay = view.up * half;
      if (streaks) {
        // Fast drops and sparks smear along their path into streaks.
        Vec3 along = vel - view.forward * glm::dot(vel, view.forward);
        float len = glm::length(along);
        // What is left of the velocity lies in the screen plane. A particle flying straight at the
        // eye has almost none, so it stays a square instead of dividing by zero.
        if (len > 1e-4f) {
          Vec3 dir = along / len;
          Vec3 side = glm::normalize(glm::cross(dir, view.forward));
          ax = side * half * 0.5f;
          // The length uses the full speed: 10 units a second over 0.04 seconds adds 0.2 at each
          // end.
          ay = dir * (half + glm::length(vel) * stretchTime * 0.5f);
        }
      }
      auto v = [&](Vec3 w, float u, float vv) {
        return BillboardVertex{{w.x, w.y, w.z}, {u, vv}, {c.r, c.g, c.b, c.a}};
      };
      BillboardVertex a = v(pos - ax - ay, 0.0f, 0.0f);
      BillboardVertex b = v(pos + ax - ay, 1.0f, 0.0f);
      BillboardVertex d = v(pos + ax + ay, 1.0f, 1.0f);
      BillboardVertex e = v(pos - ax + ay, 0.0f, 1.0f);
      for (const auto& corner : {a, b, d, a, d, e}) vertices.push_back(corner);
    }
    int mode = texture ? 2 : streaks ? 4 : 0;
    Billboards(vertices, mode, texture ? resources_->Texture(texture) : 0, additive, 1.0f);
  }
}

// Draws a glow for the gathered local lights, including those ChooseLights left out. Orthographic
// views get none.
void SceneRenderer::DrawHalos(const View& view) {
  if (lights_.empty() || view.orthographic) return;
  // Ambient light dims the glow but leaves a fifth of it: luma 0.2 gives 1 - 0.44 = 0.56, and from
  // about 0.36 up it stays at 0.2.
  float night = 1.0f - std::clamp(Luma(Rgb(RenderSettings::EffectiveAmbient())) * 2.2f, 0.0f, 0.8f);
  std::vector<BillboardVertex> vertices;
  for (const LocalLight& l : lights_) {
    Vec3 toLight = l.position - view.position;
    float distance = glm::length(toLight);
    // The near limit also keeps the divisions by distance below away from zero.
    if (distance < 0.5f || distance > 200.0f || glm::dot(toLight, view.forward) <= 0.0f) continue;
    float facing = 1.0f;
    if (l.light->type == Light::Type::Spot) {
      // The dot is 1 when the beam points at the eye. The glow is full from 0.7 up and gone at
      // -0.1, where the lamp is seen from behind.
      facing = glm::smoothstep(-0.1f, 0.7f, glm::dot(l.direction, -toLight / distance));
    }
    float strength = std::min(1.0f, l.light->intensity) * 0.55f * night * facing;
    if (strength <= 0.01f) continue;
    Color c = l.light->color;
    // A range of 10 gives a half size of 0.6; from 40 up it stays at 1.35.
    float half = 0.35f + std::min(l.light->range, 40.0f) * 0.025f;
    // Nudged towards the eye so the lamp's own housing does not hide its glow.
    Vec3 pos = l.position - toLight / distance * std::min(0.6f, distance * 0.2f);
    Vec3 ax = view.right * half;
    Vec3 ay = view.up * half;
    auto v = [&](Vec3 w, float u, float vv) {
      return BillboardVertex{{w.x, w.y, w.z}, {u, vv}, {c.r, c.g, c.b, strength}};
    };
    BillboardVertex a = v(pos - ax - ay, 0.0f, 0.0f);
    BillboardVertex b = v(pos + ax - ay, 1.0f, 0.0f);
    BillboardVertex d = v(pos + ax + ay, 1.0f, 1.0f);
    BillboardVertex e = v(pos - ax + ay, 0.0f, 1.0f);
    for (const auto& corner : {a, b, d, a, d, e}) vertices.push_back(corner);
  }
  if (vertices.empty()) return;
  BeginBillboards(view, true, true);
  // Additive light gives the same sum in any order, so the halos need no sorting.
  Billboards(vertices, 0, 0, true, 0.5f);
}

void SceneRenderer::DrawRoutes(const View& view) {
  if (routes_.empty()) return;
  std::vector<BillboardVertex> vertices;
  for (const Ref<MinimapRoute>& ref : routes_) {
    MinimapRoute* route = ref.get();
    if (!route) continue;
    std::vector<Vec3> points = route->Points();
    // lineWidth is in pixels, so a route keeps its width on screen at any zoom: 6 pixels at 3
    // pixels per unit give a half width of 1 unit.
    float half = route->lineWidth * 0.5f / std::max(0.001f, view.pixelsPerUnit);
    Color c = route->lineColor;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      Vec3 a = points[i];
      Vec3 b = points[i + 1];
      // Height is left out, since the line lies flat for a view from above. Points straight above
      // each other give no direction and are skipped.
      Vec3 d{b.x - a.x, 0.0f, b.z - a.z};
      float len = glm::length(d);
      if (len < 1e-4f) continue;
      Vec3 side = Vec3{-d.z, 0.0f, d.x} / len * half;
      // Caps as long as the line is wide round off the joints between segments.
      Vec3 cap = d / len * half;
      a -= cap;
      b += cap;
      auto v = [&](Vec3 w) {
        return BillboardVertex{{w.x, w.y + 0.5f, w.z}, {0.5f, 0.5f}, {c.r, c.g, c.b, c.a}};
      };
      BillboardVertex p0 = v(a - side), p1 = v(a + side), p2 = v(b + side), p3 = v(b - side);
      for (const auto& corner : {p0, p1, p2, p0, p2, p3}) vertices.push_back(corner);
    }
  }
  // Without a depth test the route shows over whatever stands above it; the test is switched on
  // again afterwards.
  BeginBillboards(view, false, false);
  Billboards(vertices, 3, 0, false, 0.0f);
  glEnable(GL_DEPTH_TEST);
}

// Draws one camera into a rectangle of the bound framebuffer. The scissor is needed besides the
// viewport because glClear ignores the viewport and would wipe other cameras' pictures. A
// rectangle without area draws nothing.
void SceneRenderer::DrawCamera(const Camera& camera, int x, int y, int width, int height) {
  drawn_ = 0;
  if (width <= 0 || height <= 0) return;
  glViewport(x, y, width, height);
  glScissor(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
  View view = ViewOf(camera, static_cast<float>(width) / static_cast<float>(height),
                     static_cast<float>(height));
  // A clear leaves depth untouched while depth writing is off.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
      // Colour isn't cleared here: DrawSky paints whatever the opaque parts leave open.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::SolidColor: {
      Color b = camera.backgroundColor;
      glClearColor(b.r, b.g, b.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case Camera::ClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Nothing:
      break;
  }
  ChooseLights(view);

  // Every lit variant this camera uses takes these on its first draw.
  ++cameraSerial_;
  // The shadow passes bind programs of their own, so the record from before can't be relied on.
  litInUse_ = nullptr;
  Color ambient = RenderSettings::EffectiveAmbient();
  SkyColors sky = CurrentSky();
  Vec3 amb = Rgb(ambient);
  Light* sun = sun_.get();
  cameraLight_.view = view;
  // Pixels a metre covers: at a metre's distance in perspective, anywhere from above.
  cameraPixels_ = view.orthographic ? view.pixelsPerUnit
                                    : view.projection[1][1] * 0.5f * static_cast<float>(height);
  // The sky's share is 15 percent and scaled by the ambient's own brightness, so a bright zenith
  // doesn't light a dark scene.
  cameraLight_.ambientSky = glm::mix(amb * 1.12f, sky.zenith * Luma(amb) * 1.6f, 0.15f);
  cameraLight_.ambientGround = glm::mix(amb * 0.55f, sky.ground * 0.5f, 0.2f);
  cameraLight_.sunDir = sun ? -sun->transform().forward() : Vec3{0.0f, 1.0f, 0.0f};
  cameraLight_.sunColor = sun ? Rgb(sun->color) * sun->intensity : Vec3{0.0f};
  // Collects what the whole camera shares; the texture and instancing flags are added per draw.
  cameraVariant_ = 0;
  if (shadowsOn_) {
    cameraVariant_ |= shaders::kLitShadows | (softShadows_ ? shaders::kLitSoftShadows : 0);
  }
  if (lightCount_ > 0) cameraVariant_ |= shaders::kLitLights;
  // SetFrameUniforms weighs the exponential curve in only for the exponential modes.
  if (RenderSettings::fog && RenderSettings::fogMode != RenderSettings::FogMode::Linear) {
    cameraVariant_ |= shaders::kLitFogCurve;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE0);

  Frustum frustum(view.viewProjection);
  // Points into items_, which must not change until the camera is done.
  std::vector<const Item*> visible;
  visible.reserve(items_.size());
  for (const Item& item : items_) {
    if (!camera.DrawsLayer(item.layer)) continue;
    if (item.cull && !frustum.Sees(item.bounds)) continue;
    // Draw distance is a perspective view's: a map seen from above shows its whole square.
    if (item.cull && drawDistance_ > 0.0f && !view.orthographic &&
        item.bounds.SqrDistance(view.position) > drawDistance_ * drawDistance_) {
      continue;
    }
    visible.push_back(&item);
  }

  // Nearest first, so the depth test throws away what lies behind before it is shaded.
  std::vector<std::pair<float, const Item*>> nearFirst;
  nearFirst.reserve(visible.size());
  for (const Item* item : visible) {
    // Parts without bounds count as distance 0 and go first.
    float d = item->cull ? std::sqrt(item->bounds.SqrDistance(view.position)) : 0.0f;
    nearFirst.emplace_back(d, item);
  }
  std::stable_sort(nearFirst.begin(), nearFirst.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawOpaque(nearFirst);
  // A mirrored part drawn last leaves the winding reversed.
  glFrontFace(GL_CW);
  glDisable(GL_CULL_FACE);

  if (camera.clearFlags == Camera::ClearFlags::Skybox) DrawSky(view);

  // Drawn before the see-through parts, so text behind glass is tinted by it.
  DrawTexts(camera, view);

  // See-through surfaces, farthest first.
  std::vector<std::pair<float, const Item*>> transparent;
  for (const Item* item : visible) {
    // One see-through material is enough to list a part, and the break keeps it from being listed
    // twice. A part without bounds is placed by its origin, the model's last column.
    for (const MaterialPtr& m : *item->materials) {
      if (m && IsTransparent(*m)) {
        Vec3 centre = item->cull ? item->bounds.center : Vec3(item->model[3]);
        transparent.emplace_back(glm::distance(centre, view.position), item);
        break;
      }
    }
  }
  if (!transparent.empty()) {
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // The passes in between may have bound other programs.
    litInUse_ = nullptr;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes one see-through surface can't block another; the order alone decides
    // how they blend.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [d, item] : transparent) DrawItem(*item, true);
    glFrontFace(GL_CW);
  }

  DrawParticles(camera, view);
  DrawHalos(view);
  bool isMinimap = false;
  for (const Ref<MinimapCamera>& mini : minimapCameras_) {
    // Routes are drawn only for a camera that an active minimap component uses.
    if (mini && mini->camera() == &camera) isMinimap = true;
  }
  if (isMinimap) DrawRoutes(view);

  // Puts back the state the passes changed, so the next clear reaches depth and isn't cut to this
  // rectangle.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform::sdl
