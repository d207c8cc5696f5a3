/*
 * Merges mesh parts that stay unchanged into world-space batches and takes them out again when
 * they change. Update, meant to run once a frame, compares the parts with their entries in
 * tracks_, drops the entries it didn't meet, then rebuilds groups. Merge and Unmerge only edit the
 * member lists in groups_ and mark them dirty, so a group is rebuilt at most once per Update
 * however many parts join or leave. batches_ is a flat copy of the groups' results, renewed
 * together with generation_.
 */
#include "platform/sdl/static_batches.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/sdl/gpu_resources.h"

namespace platform::sdl {
namespace {

// Floor rather than a plain cast, which rounds towards zero: -10 / 64 gives tile -1, while a cast
// would give 0 and make the tile around the origin twice as wide.
int TileOf(float coordinate) {
  return static_cast<int>(std::floor(coordinate / StaticBatches::kTileSize));
}

// Sub-meshes past the end of the list share its last material: with two materials, sub-mesh 5
// takes index 1. The null for an empty list is static because a reference to it is returned.
const MaterialPtr& SlotMaterial(const std::vector<MaterialPtr>& materials, int subMesh) {
  static const MaterialPtr kNone;
  if (materials.empty()) return kNone;
  return materials[std::min(static_cast<std::size_t>(subMesh), materials.size() - 1)];
}

std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

// 0.0f and -0.0f compare equal and so hash alike; the sign of a zero doesn't split a look.
std::size_t Bits(float f) { return std::hash<float>{}(f); }

std::size_t Mix(std::size_t seed, const Color& c) {
  return Mix(Mix(Mix(Mix(seed, Bits(c.r)), Bits(c.g)), Bits(c.b)), Bits(c.a));
}

/// What of a material the renderer reads to draw an opaque surface, but its colour,
/// which a batch carries in its vertices.
std::size_t ShadingOf(const Material* m) {
  if (!m) return 1;
  std::size_t h = Mix(0, static_cast<std::size_t>(m->shader));
  h = Mix(h, static_cast<std::size_t>(m->renderQueue));
  h = Mix(h, m->emissionColor);
  h = Mix(Mix(h, Bits(m->mainTextureScale.x)), Bits(m->mainTextureScale.y));
  h = Mix(Mix(h, Bits(m->mainTextureOffset.x)), Bits(m->mainTextureOffset.y));
  h = Mix(h, reinterpret_cast<std::uintptr_t>(m->mainTexture().get()));
  // The -1 marks a missing property, so such a material doesn't match one whose gloss is set to 0.
  h = Mix(h, Bits(m->HasProperty("_Glossiness") ? m->GetFloat("_Glossiness") : -1.0f));
  return h;
}

/// Everything of a material the renderer reads to draw an opaque surface.
std::size_t LookOf(const Material* m) { return m ? Mix(ShadingOf(m), m->color) : 1; }

Color ColourOf(const Material* m) { return m ? m->color : Color{0.8f, 0.8f, 0.8f, 1.0f}; }

}  // namespace

// True if the part would still be drawn as it was when tracked. The matrix is compared exactly, so
// the slightest drift counts as a move. Both the material pointer and its look are checked: an
// edit in place changes only the look.
bool StaticBatches::Same(const Track& t, const BatchPart& p, std::size_t signature) {
  if (t.mesh != p.mesh || t.meshSignature != signature || t.model != p.model ||
      t.layer != p.layer || t.castsShadow != p.castsShadow) {
    return false;
  }
  const auto& mats = p.renderer->sharedMaterials();
  if (mats.size() != t.materials.size()) return false;
  for (std::size_t i = 0; i < mats.size(); ++i) {
    if (mats[i] != t.materials[i] || LookOf(mats[i].get()) != t.looks[i]) return false;
  }
  return true;
}

void StaticBatches::Update(const std::vector<BatchPart>& parts, std::vector<char>& merged) {
  ++frame_;
  merged.assign(parts.size(), 0);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const BatchPart& p = parts[i];
    std::size_t signature = MeshSignature(*p.mesh);
    auto [it, fresh] = tracks_.try_emplace(p.renderer);
    Track& t = it->second;
    // The same address may hold a new renderer once the old one is gone.
    if (!fresh && t.renderer.get() != p.renderer) {
      // Must come before the reset, which wipes the list of groups Unmerge walks.
      if (t.merged) Unmerge(p.renderer);
      t = Track{};
      fresh = true;
    }
    if (fresh || !Same(t, p, signature)) {
      if (!fresh) {
        if (t.merged) Unmerge(p.renderer);
        // Stays set as long as this track lives, so the part isn't merged again even if it then
        // stands still.
        t.restless = true;
      }
      t.renderer = p.renderer;
      t.mesh = p.mesh;
      t.meshSignature = signature;
      t.model = p.model;
      t.layer = p.layer;
      t.castsShadow = p.castsShadow;
      t.materials = p.renderer->sharedMaterials();
      t.looks.clear();
      for (const MaterialPtr& m : t.materials) t.looks.push_back(LookOf(m.get()));
      t.stillFrames = 0;
    } else {
      ++t.stillFrames;
    }
    t.seen = frame_;
    // A part first seen in frame 1 and unchanged since reaches 60 in frame 61. Its group is
    // rebuilt later in this same call, so merged[i] can already be set.
    if (!t.merged && !t.restless && p.mergeable && t.stillFrames >= kSettleFrames) {
      Merge(t, p.renderer);
    }
    merged[i] = t.merged ? 1 : 0;
  }
  // Parts not drawn this frame (hidden, switched off, gone) leave their batches for good.
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    if (it->second.seen == frame_) {
      ++it;
      continue;
    }
    // Unmerge looks the track up by key, so it has to run before the erase. A renderer that
    // returns later starts a new track, with no still frames and not restless.
    if (it->second.merged) Unmerge(it->first);
    it = tracks_.erase(it);
  }
  bool changed = false;
  for (auto it = groups_.begin(); it != groups_.end();) {
    Group& g = it->second;
    // Empty groups go before the dirty test, because Rebuild reads members.front().
    if (g.members.empty()) {
      it = groups_.erase(it);
      changed = true;
      continue;
    }
    if (g.dirty) {
      Rebuild(g);
      changed = true;
    }
    ++it;
  }
  if (!changed) return;
  ++generation_;
  batches_.clear();
  for (const auto& [key, g] : groups_) {
    if (g.batch.mesh) batches_.push_back(g.batch);
  }
}

void StaticBatches::Merge(Track& t, const MeshRenderer* key) {
  for (int s = 0; s < t.mesh->subMeshCount(); ++s) {
    Mesh::SubMesh sub = t.mesh->GetSubMesh(s);
    // Rebuild reads this index range without checking it again, so a run past the end must be kept
    // out here.
    if (sub.indexCount == 0 ||
        static_cast<std::size_t>(sub.indexStart) + sub.indexCount > t.mesh->indices.size()) {
      continue;
    }
    const MaterialPtr& m = SlotMaterial(t.materials, s);
    // The bounds are the whole mesh's, so a part's sub-meshes land on one tile, and a part wider
    // than a tile goes by its centre: x 130 and z -10 give tile (2, -1).
    Bounds b = t.mesh->bounds().Transformed(t.model);
    Key k{ShadingOf(m.get()), t.layer, t.castsShadow, TileOf(b.center.x), TileOf(b.center.z)};
    Group& g = groups_[k];
    g.layer = t.layer;
    g.castsShadow = t.castsShadow;
    g.members.emplace_back(key, s);
    g.dirty = true;
    t.groups.push_back(k);
  }
  t.merged = true;
}

void StaticBatches::Unmerge(const MeshRenderer* key) {
  Track& t = tracks_[key];
  for (const Key& k : t.groups) {
    auto it = groups_.find(k);
    if (it == groups_.end()) continue;
    auto& members = it->second.members;
    // Removes all of the part's sub-meshes from the group at once; if two of them share a key, the
    // second pass finds nothing left.
    std::erase_if(members, [key](const auto& m) { return m.first == key; });
    it->second.dirty = true;
  }
  t.groups.clear();
  t.merged = false;
}

namespace {

/// The run of a triangle facing `front` (unit, or zero for a sliver).
int RunOf(const Vec3& front) {
  // Only faces square to an axis: their planes along it are exact to a millimetre a kilometre off.
  constexpr float kSquare = 1e-6f;
  bool alongX = std::fabs(front.y) < kSquare && std::fabs(front.z) < kSquare;
  bool alongZ = std::fabs(front.x) < kSquare && std::fabs(front.y) < kSquare;
  if (alongX) return front.x > 0.0f ? 0 : 4;
  if (alongZ) return front.z > 0.0f ? 1 : 3;
  return 2;
}

}  // namespace

// Trims unseen or empty runs from both ends and returns the rest as one range. Run 2 stops both
// loops, so a can't pass b. With starts 0, 30, 60, 90, 120, 150 and only runs 0 and 3 unseen, the
// range is 30 to 150: run 3 lies between seen runs and is drawn along.
void StaticBatches::Facing::Visible(const Vec3& eye, std::uint32_t* first,
                                    std::uint32_t* count) const {
  // A face is seen only from in front of its plane; a little margin for rounding.
  constexpr float kMargin = 0.01f;
  bool seen[kRuns] = {eye.x > plane[0] - kMargin, eye.z > plane[1] - kMargin, true,
                      eye.z < plane[2] + kMargin, eye.x < plane[3] + kMargin};
  int a = 0;
  while (a < 2 && (!seen[a] || start[a] == start[a + 1])) ++a;
  int b = kRuns - 1;
  while (b > 2 && (!seen[b] || start[b] == start[b + 1])) --b;
  *first = start[a];
  *count = start[b + 1] - start[a];
}

void StaticBatches::Rebuild(Group& g) {
  g.dirty = false;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Static batch";
  std::vector<std::uint32_t> runs[Facing::kRuns];
  Facing& facing = g.batch.facing;
  // Start values no eye position reaches: a run without faces keeps its plane out there and counts
  // as unseen.
  facing.plane[0] = facing.plane[1] = 1e30f;
  facing.plane[2] = facing.plane[3] = -1e30f;
  std::vector<std::int64_t> remap;
  for (const auto& [key, s] : g.members) {
    const Track& t = tracks_[key];
    const Mesh& src = *t.mesh;
    // The part's own colour rides in its vertices; the batch's material is white.
    Color tint = ColourOf(SlotMaterial(t.materials, s).get());
    Mesh::SubMesh sub = src.GetSubMesh(s);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(t.model)));
    // A mirrored part turns its triangles round, as the renderer does when it draws it alone.
    bool mirrored = glm::determinant(glm::mat3(t.model)) < 0.0f;
    // Starts afresh for each member: corners shared within a sub-mesh are copied once, but not
    // across members, whose matrices and tints differ.
    remap.assign(src.vertices.size(), -1);
    std::uint32_t triangle[3];
    for (std::uint32_t i = 0; i < sub.indexCount; ++i) {
      std::uint32_t v = src.indices[sub.indexStart + i];
      if (v >= src.vertices.size()) v = 0;
      if (remap[v] < 0) {
        remap[v] = static_cast<std::int64_t>(mesh->vertices.size());
        mesh->vertices.push_back(Vec3(t.model * Vec4(src.vertices[v], 1.0f)));
        Vec3 n = v < src.normals.size() ? normalMatrix * src.normals[v] : Vec3{0.0f, 1.0f, 0.0f};
        float len = glm::length(n);
        mesh->normals.push_back(len > 1e-12f ? n / len : Vec3{0.0f, 1.0f, 0.0f});
        mesh->uv.push_back(v < src.uv.size() ? src.uv[v] : Vec2{0.0f});
        mesh->colors.push_back((v < src.colors.size() ? src.colors[v] : Color::white()) * tint);
      }
      triangle[i % 3] = static_cast<std::uint32_t>(remap[v]);
      if (i % 3 == 2) {
        std::uint32_t corners[3] = {triangle[0], mirrored ? triangle[2] : triangle[1],
                                    mirrored ? triangle[1] : triangle[2]};
        const Vec3& p0 = mesh->vertices[corners[0]];
        const Vec3& p1 = mesh->vertices[corners[1]];
        const Vec3& p2 = mesh->vertices[corners[2]];
        // The way the triangle faces, from its winding as the renderer culls it.
        Vec3 front = glm::cross(p1 - p0, p2 - p0);
        // The cross product's length is twice the area. Slivers have no dependable direction and
        // go to run 2, which Visible doesn't cull by side.
        float area = glm::length(front);
        int run = area > 1e-12f ? RunOf(front / area) : 2;
        Vec3 lo = glm::min(p0, glm::min(p1, p2));
        Vec3 hi = glm::max(p0, glm::max(p1, p2));
        if (run == 0) facing.plane[0] = std::min(facing.plane[0], lo.x);
        if (run == 1) facing.plane[1] = std::min(facing.plane[1], lo.z);
        if (run == 3) facing.plane[2] = std::max(facing.plane[2], hi.z);
        if (run == 4) facing.plane[3] = std::max(facing.plane[3], hi.x);
        runs[run].insert(runs[run].end(), corners, corners + 3);
      }
    }
  }
  for (int r = 0; r < Facing::kRuns; ++r) {
    facing.start[r] = static_cast<std::uint32_t>(mesh->indices.size());
    mesh->indices.insert(mesh->indices.end(), runs[r].begin(), runs[r].end());
  }
  facing.start[Facing::kRuns] = static_cast<std::uint32_t>(mesh->indices.size());
  mesh->RecalculateBounds();
  const auto& [firstKey, firstSlot] = g.members.front();
  const MaterialPtr& first = SlotMaterial(tracks_[firstKey].materials, firstSlot);
  // A clone, so that setting it white leaves the material the parts themselves use untouched. Any
  // member's material would serve, as the group's key holds their common shading.
  MaterialPtr white = first
                          ? first->Clone()
                          : std::make_shared<Material>("Default", ShaderKind::Lit, Color::white());
  white->color = Color::white();
  g.batch.materials = {white};
  g.batch.layer = g.layer;
  g.batch.castsShadow = g.castsShadow;
  g.batch.mesh = mesh->indices.empty() ? nullptr : mesh;
  g.batch.bounds = mesh->bounds();
  // Counts sub-meshes: a part with two in this group counts twice.
  g.batch.parts = static_cast<int>(g.members.size());
}

void StaticBatches::Clear() {
  if (!batches_.empty()) ++generation_;
  tracks_.clear();
  groups_.clear();
  batches_.clear();
}

}  // namespace platform::sdl
