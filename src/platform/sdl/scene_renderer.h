#pragma once
// Draws the world of the loaded scenes as a camera sees it: meshes lit by the
// sun (with soft shadows), a gentle sky-and-ground ambient and a handful of
// point and spot lights, fogged into a gradient sky; then text meshes,
// particles, light halos and see-through surfaces.
//
// The sky comes from RenderSettings::skybox: its colour ("_Tint" when set) is
// the zenith; "_HorizonColor" and "_GroundColor", when set, colour the horizon
// and the ground below it (otherwise they follow from the zenith). A dark sky
// shows stars. Materials read "_Glossiness" (0..1) for their shine.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/present/camera.h"
#include "platform/present/color.h"
#include "platform/present/graphics_quality.h"
#include "platform/sdl/gl_shader.h"
#include "platform/sdl/gpu_resources.h"
#include "platform/sdl/instance_groups.h"
#include "platform/sdl/shader_sources.h"
#include "platform/sdl/static_batches.h"
#include "platform/sdl/ui_painter.h"

namespace platform {
class Component;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
class MinimapRoute;
class MinimapCamera;
class RainDropEffect;
class FeedbackPlayer;
}  // namespace platform

namespace platform::sdl {

/// Where a camera looks from, in the world's left-handed axes (+X shows on the right).
struct View {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Vec3 position{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  bool orthographic = false;
  float pixelsPerUnit = 1.0f;  // orthographic views: target pixels per world unit
};

/// The view of `camera` on a target `aspect` wide (width over height).
View ViewOf(const Camera& camera, float aspect, float targetHeight);

/// The sky's three colours for the current render settings.
struct SkyColors {
  Vec3 zenith{0.0f};
  Vec3 horizon{0.0f};
  Vec3 ground{0.0f};
};
SkyColors CurrentSky();

class SceneRenderer {
 public:
  static constexpr int kMaxLights = 8;
  /// The shadow map's side until a quality level says otherwise.
  static constexpr int kShadowSize = 2048;
  /// The sun's shadowed area follows the camera in steps of this many metres.
  static constexpr float kShadowStep = 8.0f;
  /// A part whose bounding sphere is narrower than this many pixels (as a radius) is drawn
  /// with its mesh's low-detail stand-in, where it has one: a coarse sphere's corners are
  /// then a third of a pixel off the fine one's outline.
  static constexpr float kLowDetailPixels = 4.0f;

  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(const std::string& shaderHeader, GpuResources* resources, FontTexture* fonts,
            std::string* error);

  /// Follows a graphics-quality level: shadows on or off, the shadow map's size, the
  /// draw distance. Cheap when nothing changed; a new map size takes effect at once.
  void ApplyQuality(const GraphicsProfile& profile);
  int shadowMapSize() const { return shadowSize_; }
  /// True when the last RenderShadows left a shadow map for the cameras to read.
  bool shadowsOn() const { return shadowsOn_; }

  /// Collects what the loaded scenes show; once a frame, before any camera draws.
  void Gather();
  /// Renders the sun's shadow map around `focus` (the main camera) when the sun casts shadows.
  void RenderShadows(const Camera* focus);
  /// Draws the world into the bound framebuffer's viewport (pixels from the lower left).
  void DrawCamera(const Camera& camera, int x, int y, int width, int height);

  /// Draw calls of the last DrawCamera's meshes (for benchmarks and tests).
  int drawnObjects() const { return drawn_; }
  /// Draw calls of the last RenderShadows.
  int shadowDraws() const { return shadowDraws_; }
  /// How often the still city's shadows have been drawn (they are kept while the
  /// shadowed area, the sun and the still parts stay as they were).
  int staticShadowRedraws() const { return staticShadowRedraws_; }
  /// Merging of still parts into batches, on unless switched off (tests compare both ways;
  /// while off, the batches are kept as they were and every part is drawn on its own).
  void SetBatching(bool on) { batching_ = on; }
  /// Moving parts of one mesh and look drawn together in instanced draws where the context
  /// has them, on unless switched off (tests compare both ways; off, every part is drawn on
  /// its own, as it is while batching is off).
  void SetInstancing(bool on) { instancingOn_ = on; }
  bool instancing() const { return instancing_ && instancingOn_ && batching_; }
  const StaticBatches& batches() const { return batches_; }
  /// The screen effects found by the last Gather: rain on the glass, flashes.
  const std::vector<Ref<RainDropEffect>>& rainDrops() const { return rainDrops_; }
  const std::vector<Ref<FeedbackPlayer>>& feedbacks() const { return feedbacks_; }

 private:
  struct Item {
    MeshPtr mesh;
    Mat4 model;
    Bounds bounds;
    bool cull;
    int layer;
    const std::vector<MaterialPtr>* materials;  // one per sub-mesh
    bool castsShadow;
    bool batch;                           // a batch of still parts
    const StaticBatches::Facing* facing;  // a batch's triangles by the way they face
  };
  struct LocalLight {
    Light* light;
    Vec3 position;
    Vec3 direction;
  };
  struct BillboardVertex {
    float p[3];
    float uv[2];
    float c[4];
  };

  void SetFrameUniforms(ShaderProgram& p, const View& view, bool fog);
  /// The lit program of `variant` (shaders::LitVariant bits), built on first use; the
  /// program with everything stands in for a variant the driver refuses.
  ShaderProgram& LitProgram(int variant);
  /// Makes `variant` the lit program in use, with the camera being drawn's uniforms on it.
  ShaderProgram& UseLit(int variant);
  void SetCameraUniforms(ShaderProgram& p);
  /// The mesh `item` is drawn with in the sun's map, and by the camera being drawn.
  static const MeshPtr& ShadowMeshOf(const Item& item);
  const MeshPtr& MeshOf(const Item& item) const;
  /// Draws `item`'s sub-meshes of the pass, but for those in `skip` (bits by sub-mesh).
  void DrawItem(const Item& item, bool transparentPass, std::uint64_t skip = 0);
  /// The opaque parts nearest first; parts of one mesh and look go in instanced draws.
  void DrawOpaque(const std::vector<std::pair<float, const Item*>>& nearFirst);
  /// Offers the opaque sub-meshes of moving parts to litGroups_.
  void GroupOpaque(const std::vector<std::pair<float, const Item*>>& nearFirst);
  void DrawGroup(InstanceGroups::Group& group);
  /// Draws the first `count` groups of moving casters that share a mesh.
  void DrawShadowGroups(std::size_t count);
  void DrawSky(const View& view);
  void DrawTexts(const Camera& camera, const View& view);
  void DrawParticles(const Camera& camera, const View& view);
  void DrawHalos(const View& view);
  void DrawRoutes(const View& view);
  void BeginBillboards(const View& view, bool fog, bool depthTested);
  void Billboards(const std::vector<BillboardVertex>& vertices, int mode, GLuint texture,
                  bool additive, float fogScale);
  void ChooseLights(const View& view);
  void AllocateShadowMap(int size);
  void AllocateStaticShadowMap(int size);
  /// A rectangle of shadow-map texels, [x0, x1) by [y0, y1).
  struct TexelRect {
    int x0, y0, x1, y1;
  };
  /// Draws the casters in `area`; with `touched`, adds the texels each one may have drawn
  /// into (true when one has no bounds to tell).
  bool DrawShadowCasters(GLuint fbo, const Bounds& area, std::optional<bool> still,
                         std::vector<TexelRect>* touched = nullptr);
  /// Whether any of `item` may lie where the sun's shadow map shades the picture.
  bool InShadowedArea(const Item& item) const;
  /// The texels `bounds` covers in the sun's map, false when none.
  bool TexelRectOf(const Bounds& bounds, TexelRect* rect) const;
  /// Puts the still city's shadows back into this frame's map: everywhere, or only where
  /// the last frame's moving casters drew.
  void RestoreStillShadows(bool everywhere);
  void MergeStillParts();
  /// Whether a component of `c`'s kind is one Gather collects.
  bool Shows(const Component& c);

  GpuResources* resources_ = nullptr;
  FontTexture* fonts_ = nullptr;
  std::string header_;
  ShaderProgram lit_[shaders::kLitVariants];
  bool litTried_[shaders::kLitVariants]{};
  std::uint64_t litCamera_[shaders::kLitVariants]{};  // the camera whose uniforms each holds
  ShaderProgram* litInUse_ = nullptr;
  ShaderProgram shadow_;
  ShaderProgram shadowInstanced_;
  bool instancing_ = false;  // the context draws instances and their programs built
  bool instancingOn_ = true;
  InstanceGroups litGroups_;
  InstanceBuffer instances_;
  std::vector<std::size_t> offerStart_;  // per opaque draw: its first offer to litGroups_
  std::vector<int> offerSubs_;           // the sub-mesh of each offer
  std::unordered_map<const Mesh*, std::size_t> shadowIndex_;
  std::vector<std::vector<const Item*>> shadowGroups_;
  std::vector<float> shadowData_;
  ShaderProgram sky_;
  ShaderProgram starrySky_;
  ShaderProgram billboard_;
  GLuint emptyVao_ = 0;
  GLuint billboardVao_ = 0;
  GLuint billboardVbo_ = 0;
  GLuint shadowFbo_ = 0;
  GLuint shadowMap_ = 0;

  std::unordered_map<std::type_index, bool> showingTypes_;
  std::vector<Item> items_;
  std::vector<BatchPart> parts_;
  std::vector<char> merged_;
  StaticBatches batches_;
  bool batching_ = true;
  int shadowDraws_ = 0;
  GLuint staticFbo_ = 0;
  GLuint staticDepth_ = 0;
  bool staticValid_ = false;
  Mat4 staticMatrix_{1.0f};
  std::uint64_t staticGeneration_ = 0;
  int staticShadowRedraws_ = 0;
  // Where the last frame's moving casters drew into the map: all it differs from the still
  // city's there. Not valid: the whole map is put back.
  std::vector<TexelRect> movedTexels_;
  bool movedTexelsValid_ = false;
  std::vector<Ref<TextMesh>> texts_;
  std::vector<Ref<ParticleSystem>> particles_;
  std::vector<Ref<MinimapRoute>> routes_;
  std::vector<Ref<MinimapCamera>> minimapCameras_;
  std::vector<Ref<RainDropEffect>> rainDrops_;
  std::vector<Ref<FeedbackPlayer>> feedbacks_;
  std::vector<LocalLight> lights_;
  Ref<Light> sun_;

  /// What every lit draw of the camera being drawn shares.
  struct CameraLight {
    View view;
    Vec3 ambientSky{0.0f};
    Vec3 ambientGround{0.0f};
    Vec3 sunDir{0.0f, 1.0f, 0.0f};
    Vec3 sunColor{0.0f};
  };
  CameraLight cameraLight_;
  std::uint64_t cameraSerial_ = 0;
  int cameraVariant_ = 0;      // the shadow and light bits of the camera being drawn
  float cameraPixels_ = 1.0f;  // pixels a metre covers a metre away (from above: anywhere)

  bool shadowsOn_ = false;
  bool shadowsAllowed_ = true;
  bool softShadows_ = false;
  int shadowSize_ = kShadowSize;
  float drawDistance_ = 0.0f;
  Mat4 shadowMatrix_{1.0f};
  Vec4 lightPos_[kMaxLights]{};
  Vec4 lightColor_[kMaxLights]{};
  Vec4 lightDir_[kMaxLights]{};
  int lightCount_ = 0;
  int drawn_ = 0;
};

}  // namespace platform::sdl
