/*
 * Builds triangle meshes for simple solids, and keeps normals, sub-meshes and bounds up to date
 * when one mesh is appended to another. The builders lay out vertices with their outward normals
 * through the Add helpers, which lead to AddTriangle, where the winding is settled from those
 * normals; Finish then names the mesh and measures it. Positions, normals and texture coordinates
 * are parallel arrays with one entry per vertex. boundedVertices_ records how many vertices the
 * bounds cover, and Append reads it to choose between growing the bounds and measuring afresh.
 */
#include "platform/present/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Adds a triangle wound counter-clockwise around the outward normal its
/// vertices carry, whatever order the caller listed them in.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vec3& pa = m.vertices[a];
  Vec3 face = glm::cross(m.vertices[b] - pa, m.vertices[c] - pa);
  if (glm::dot(face, face) < 1e-14f) return;  // degenerate: a pole or a seam
  Vec3 outward = m.normals[a] + m.normals[b] + m.normals[c];
  // The sum of the three normals settles the side even where they differ, as on a sphere; swapping
  // two corners turns the triangle over.
  if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

/// A grid of (cols + 1) x (rows + 1) vertices made by `at(i, j)` and joined into quads.
template <class F>
void AddGrid(Mesh& m, int cols, int rows, F at) {
  // `at` must add exactly one vertex per call, because index() relies on that order: with cols =
  // 2, vertex (1, 1) is base + 4.
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= cols; ++i) at(i, j);
  }
  auto index = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (cols + 1) + i); };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols; ++i) {
      AddTriangle(m, index(i, j), index(i + 1, j), index(i + 1, j + 1));
      AddTriangle(m, index(i, j), index(i + 1, j + 1), index(i, j + 1));
    }
  }
}

/// One flat face: `corner` plus the spans `u` and `v`.
void AddFace(Mesh& m, const Vec3& corner, const Vec3& u, const Vec3& v, const Vec3& normal,
             int segments = 1) {
  // Each face gets its own vertices, (segments + 1) squared of them, so two faces meeting at an
  // edge keep separate normals and the edge stays sharp.
  AddGrid(m, segments, segments, [&](int i, int j) {
    float s = static_cast<float>(i) / segments;
    float t = static_cast<float>(j) / segments;
    AddVertex(m, corner + u * s + v * t, normal, Vec2{s, t});
  });
}

/// A disc of `segments` around `centre` in the XZ plane, facing `up` (+1) or down (-1).
void AddDisc(Mesh& m, const Vec3& centre, float radius, int segments, float up) {
  Vec3 n{0.0f, up, 0.0f};
  std::uint32_t mid = AddVertex(m, centre, n, Vec2{0.5f, 0.5f});
  auto first = static_cast<std::uint32_t>(m.vertices.size());
  // The last rim vertex sits where the first does, at angle 0 and a full turn, so the fan closes
  // without wrapping an index.
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / segments;
    Vec3 p{std::cos(a) * radius, 0.0f, std::sin(a) * radius};
    AddVertex(m, centre + p, n, Vec2{0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    AddTriangle(m, mid, first + static_cast<std::uint32_t>(i),
                first + static_cast<std::uint32_t>(i + 1));
  }
}

/// A latitude band of a sphere from polar angle `from` to `to`, its centre shifted by `offset`.
void AddSphereBand(Mesh& m, float radius, int segments, int rings, float from, float to,
                   const Vec3& offset, float v0, float v1) {
  AddGrid(m, segments, rings, [&](int i, int j) {
    // theta runs down from +Y: 0 is the top pole and pi the bottom one. A row at a pole is one
    // point repeated, and AddTriangle drops the flat triangles there.
    float theta = from + (to - from) * static_cast<float>(j) / rings;
    float phi = 2.0f * kPi * static_cast<float>(i) / segments;
    Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    float v = v0 + (v1 - v0) * static_cast<float>(j) / rings;
    // The last column repeats the first in position but has u = 1 instead of 0; sharing one vertex
    // would squeeze the picture backwards into the last strip. v is flipped so the top gets 1.
    AddVertex(m, offset + n * radius, n, Vec2{static_cast<float>(i) / segments, 1.0f - v});
  });
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, std::string name) {
  m->name = std::move(name);
  m->RecalculateBounds();
  return m;
}

}  // namespace

// ---------------------------------------------------------------- mesh

Mesh::SubMesh Mesh::GetSubMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
  if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
  return subMeshes[static_cast<std::size_t>(index)];
}

void Mesh::RecalculateBounds() {
  boundedVertices_ = vertices.size();
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Seeded from a real vertex: starting at zero would pull the origin into the bounds of a mesh
  // that lies away from it.
  low_ = vertices.front();
  high_ = vertices.front();
  GrowBounds(0);
}

// low_ and high_ must already cover the vertices before `from`. Moving existing vertices needs
// RecalculateBounds instead, since their count doesn't show that they moved.
void Mesh::GrowBounds(std::size_t from) {
  for (std::size_t i = from; i < vertices.size(); ++i) {
    low_ = glm::min(low_, vertices[i]);
    high_ = glm::max(high_, vertices[i]);
  }
  boundedVertices_ = vertices.size();
  bounds_ = Bounds::FromMinMax(low_, high_);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3{0.0f});
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Not normalised: the length grows with the triangle's area, so larger triangles weigh more in
    // a shared vertex's normal. The winding decides which way it points.
    Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    // A vertex that no triangle uses, or whose faces cancel out, gets up instead of a division by
    // zero.
    n = len > 1e-12f ? n / len : kUp;
  }
}

// Copies the other mesh in, moved by `matrix`. `other` has to be a different mesh, since the index
// loop reads its size after this mesh's list has grown.
void Mesh::Append(const Mesh& other, const Mat4& matrix, bool asSubMesh) {
  const std::size_t base = vertices.size();
  auto indexStart = static_cast<std::uint32_t>(indices.size());
  // The inverse transpose keeps normals square to the surface under uneven scale: with x doubled,
  // the slope (1, -1) becomes (2, -1) and its normal (1, 1) becomes (0.5, 1), and their dot
  // product is still 0.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
  bool withColors = !colors.empty() || !other.colors.empty();
  const std::size_t count = other.vertices.size();
  // Sized once per call (growing geometrically), not a push per vertex.
  vertices.resize(base + count);
  normals.resize(base, kUp);
  normals.resize(base + count);
  uv.resize(base, Vec2{0.0f});
  uv.resize(base + count);
  if (withColors && colors.size() < base) colors.resize(base, Color::white());
  const std::size_t colorBase = colors.size();
  if (withColors) colors.resize(colorBase + count);
  for (std::size_t i = 0; i < count; ++i) {
    vertices[base + i] = Vec3(matrix * Vec4(other.vertices[i], 1.0f));
    Vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : kUp;
    float len = glm::length(n);
    normals[base + i] = len > 1e-12f ? n / len : kUp;
    uv[base + i] = i < other.uv.size() ? other.uv[i] : Vec2{0.0f};
    if (withColors)
      colors[colorBase + i] = i < other.colors.size() ? other.colors[i] : Color::white();
  }
  indices.resize(indexStart + other.indices.size());
  for (std::size_t i = 0; i < other.indices.size(); ++i) {
    // The other mesh counts from its own first vertex: with 8 vertices here already, its 0, 1, 2
    // become 8, 9, 10.
    indices[indexStart + i] = static_cast<std::uint32_t>(base) + other.indices[i];
  }
  auto added = static_cast<std::uint32_t>(indices.size()) - indexStart;
  if (asSubMesh) {
    // The first sub-mesh added to a plain mesh turns what was there into sub-mesh 0: 36 old and 12
    // new indices give {0, 36} and {36, 12}.
    if (subMeshes.empty() && indexStart > 0) subMeshes.push_back({0, indexStart});
    subMeshes.push_back({indexStart, added});
  } else if (!subMeshes.empty()) {
    subMeshes.back().indexCount += added;
  }
  // A mesh built by appending many small parts would otherwise walk all its earlier vertices
  // again on every part; the bounds only grow by the new ones when they were up to date.
  if (base > 0 && boundedVertices_ == base) {
    GrowBounds(base);
  } else {
    // An empty mesh has no low_ and high_ to grow from, and a differing count means vertices
    // arrived without being measured.
    RecalculateBounds();
  }
}

void Mesh::SetColor(const Color& color) { colors.assign(vertices.size(), color); }

// ---------------------------------------------------------------- builders

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  // +X, -X, +Y, -Y, +Z, -Z: a corner and the two spans of each face.
  AddFace(*m, {h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0}, kRight);
  AddFace(*m, {-h.x, -h.y, h.z}, {0, 0, -size.z}, {0, size.y, 0}, kLeft);
  AddFace(*m, {-h.x, h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z}, kUp);
  AddFace(*m, {-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z}, kDown);
  AddFace(*m, {h.x, -h.y, h.z}, {-size.x, 0, 0}, {0, size.y, 0}, kForward);
  AddFace(*m, {-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, size.y, 0}, kBack);
  return Finish(m, "Box");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(1, segments);
  AddFace(*m, {-width * 0.5f, 0.0f, -depth * 0.5f}, {width, 0, 0}, {0, 0, depth}, kUp, segments);
  return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  AddFace(*m, {-width * 0.5f, -height * 0.5f, 0.0f}, {width, 0, 0}, {0, height, 0}, kBack);
  return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  float h = height * 0.5f;
  AddGrid(*m, segments, 1, [&](int i, int j) {
    float a = 2.0f * kPi * static_cast<float>(i) / segments;
    Vec3 n{std::cos(a), 0.0f, std::sin(a)};
    AddVertex(*m, n * radius + Vec3{0.0f, j == 0 ? -h : h, 0.0f}, n,
              Vec2{static_cast<float>(i) / segments, static_cast<float>(j)});
  });
  // The caps have rim vertices of their own, facing up or down, because the side's normals point
  // outwards.
  AddDisc(*m, {0.0f, h, 0.0f}, radius, segments, 1.0f);
  AddDisc(*m, {0.0f, -h, 0.0f}, radius, segments, -1.0f);
  return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  // Two rings at least: with one, both rows would be poles and no triangle would have any area.
  AddSphereBand(*m, radius, std::max(3, segments), std::max(2, rings), 0.0f, kPi, Vec3{0.0f}, 0.0f,
                1.0f);
  return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  // Half the straight part. Height 2 and radius 0.5 give middle 0.5 and top 0.5, so the caps take
  // the outer quarters of v and the side runs from 0.75 to 0.25. At a height of two radii or less
  // it is 0, and the caps alone form a sphere of the full radius.
  float middle = std::max(0.0f, height * 0.5f - radius);
  float top = height > 0.0f ? middle / (middle + radius) : 0.0f;
  AddSphereBand(*m, radius, segments, capRings, 0.0f, kPi * 0.5f, {0.0f, middle, 0.0f}, 0.0f,
                0.5f - 0.5f * top);
  if (middle > 0.0f) {
    AddGrid(*m, segments, 1, [&](int i, int j) {
      float a = 2.0f * kPi * static_cast<float>(i) / segments;
      Vec3 n{std::cos(a), 0.0f, std::sin(a)};
      AddVertex(
          *m, n * radius + Vec3{0.0f, j == 0 ? middle : -middle, 0.0f}, n,
          Vec2{static_cast<float>(i) / segments, j == 0 ? 0.5f + 0.5f * top : 0.5f - 0.5f * top});
    });
  }
  AddSphereBand(*m, radius, segments, capRings, kPi * 0.5f, kPi, {0.0f, -middle, 0.0f},
                0.5f + 0.5f * top, 1.0f);
  return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  float h = height * 0.5f;
  float slant = std::sqrt(radius * radius + height * height);
  auto sideNormal = [&](float a) {
    // Square to the line from rim to tip: radius 3 and height 4 give slant 5 and a normal 0.8
    // outwards and 0.6 up.
    return slant > 0.0f ? Vec3{std::cos(a) * height, radius, std::sin(a) * height} / slant : kUp;
  };
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / segments;
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / segments;
    float mid = (a0 + a1) * 0.5f;
    std::uint32_t b0 = AddVertex(*m, {std::cos(a0) * radius, -h, std::sin(a0) * radius},
                                 sideNormal(a0), {static_cast<float>(i) / segments, 0.0f});
    std::uint32_t b1 = AddVertex(*m, {std::cos(a1) * radius, -h, std::sin(a1) * radius},
                                 sideNormal(a1), {static_cast<float>(i + 1) / segments, 0.0f});
    // Each strip has its own tip vertex with the normal of its middle angle, as a shared tip could
    // hold only one normal for all the strips.
    std::uint32_t tip = AddVertex(*m, {0.0f, h, 0.0f}, sideNormal(mid),
                                  {(static_cast<float>(i) + 0.5f) / segments, 1.0f});
    AddTriangle(*m, b0, b1, tip);
  }
  AddDisc(*m, {0.0f, -h, 0.0f}, radius, segments, -1.0f);
  return Finish(m, "Cone");
}

std::shared_ptr<Mesh> Mesh::Wedge(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  AddFace(*m, {-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z}, kDown);
  AddFace(*m, {-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, size.y, 0}, kBack);
  // Square to the slope's span (0, -size.y, size.z): height 3 and depth 4 give (0, 0.8, 0.6).
  Vec3 slope = glm::normalize(Vec3{0.0f, size.z, size.y});
  AddFace(*m, {-h.x, h.y, -h.z}, {size.x, 0, 0}, {0, -size.y, size.z}, slope);
  for (float side : {-1.0f, 1.0f}) {
    Vec3 n{side, 0.0f, 0.0f};
    std::uint32_t a = AddVertex(*m, {side * h.x, -h.y, -h.z}, n, {0, 0});
    std::uint32_t b = AddVertex(*m, {side * h.x, -h.y, h.z}, n, {1, 0});
    std::uint32_t c = AddVertex(*m, {side * h.x, h.y, -h.z}, n, {0, 1});
    AddTriangle(*m, a, b, c);
  }
  return Finish(m, "Wedge");
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vec3& size, float radius, int segments) {
  Vec3 h = size * 0.5f;
  radius = std::min(radius, std::min(h.x, std::min(h.y, h.z)));
  if (radius <= 1e-5f) {
    auto box = Box(size);
    box->name = "RoundedBox";
    return box;
  }
  segments = std::max(1, segments);
  auto m = std::make_shared<Mesh>();
  Vec3 inner = h - Vec3{radius};
  // Along each axis: the rounded rim (even angle steps), the flat span, the other rim.
  auto stops = [&](float half, float in) {
    std::vector<float> s;
    for (int k = segments; k >= 0; --k) {
      // Each face covers 45 of an edge's 90 degrees, and tan turns even angles into distances
      // along the face, so the steps come out even once place() projects them. Half 1, radius 0.25
      // and one segment give -1, -0.75, 0.75, 1.
      s.push_back(-in - radius * std::tan(0.25f * kPi * static_cast<float>(k) / segments));
    }
    for (int k = 0; k <= segments; ++k) {
      s.push_back(in + radius * std::tan(0.25f * kPi * static_cast<float>(k) / segments));
    }
    // Sets the ends exactly, so neighbouring faces meet at the same edge points whatever tan
    // rounds to.
    s.front() = -half;
    s.back() = half;
    return s;
  };
  std::vector<float> sx = stops(h.x, inner.x), sy = stops(h.y, inner.y), sz = stops(h.z, inner.z);
  auto place = [&](const Vec3& onBox, const Vec2& uvw) {
    // Moves the point to `radius` from the nearest point of the inner box. The flat part stays
    // where it was; in a box of half size 1 with radius 0.25, the corner (1, 1, 1) goes to about
    // 0.894 on each axis.
    Vec3 core = glm::clamp(onBox, -inner, inner);
    Vec3 out = onBox - core;
    float len = glm::length(out);
    Vec3 n = len > 1e-9f ? out / len : kUp;
    AddVertex(*m, core + n * radius, n, uvw);
  };
  // Each face walks two axes' stops at the fixed third coordinate.
  struct FaceSpec {
    int fixedAxis;
    float sign;
  };
  for (FaceSpec f : {FaceSpec{0, 1}, FaceSpec{0, -1}, FaceSpec{1, 1}, FaceSpec{1, -1},
                     FaceSpec{2, 1}, FaceSpec{2, -1}}) {
    int ua = (f.fixedAxis + 1) % 3;
    int va = (f.fixedAxis + 2) % 3;
    const std::vector<float>* all[3] = {&sx, &sy, &sz};
    const std::vector<float>& us = *all[ua];
    const std::vector<float>& vs = *all[va];
    int cols = static_cast<int>(us.size()) - 1;
    int rows = static_cast<int>(vs.size()) - 1;
    // Points on a shared edge are made once by each face, with the same position and normal, so
    // shading runs smoothly across it.
    AddGrid(*m, cols, rows, [&](int i, int j) {
      Vec3 p{0.0f};
      p[f.fixedAxis] = f.sign * h[f.fixedAxis];
      p[ua] = us[static_cast<std::size_t>(i)];
      p[va] = vs[static_cast<std::size_t>(j)];
      place(p, Vec2{static_cast<float>(i) / cols, static_cast<float>(j) / rows});
    });
  }
  return Finish(m, "RoundedBox");
}

}  // namespace platform
