/*
 * Sorts the offered parts by look and packs each group of two or more into one run of floats,
 * which InstanceBuffer hands to the GPU as per-instance attributes. A pass runs in order: Clear,
 * Add for each part, Finish once, and only then are data() and GroupOfOffer ready. Add merely
 * collects, since a group's place in the array depends on the sizes of those before it.
 */
#include "platform/sdl/instance_groups.h"

#include <functional>

#include <glm/gtc/type_ptr.hpp>

namespace platform::sdl {
namespace {

void Combine(std::size_t& h, std::size_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

// The first instance attribute; the lit program reads 4..12, the shadow program 4..7.
constexpr GLuint kFirstAttribute = 4;

}  // namespace

bool InstanceLook::operator==(const InstanceLook& o) const {
  return mesh == o.mesh && sub == o.sub && texture == o.texture && texST == o.texST &&
         mode == o.mode && gloss == o.gloss && mirrored == o.mirrored;
}

std::size_t InstanceGroups::LookHash::operator()(const InstanceLook& l) const {
  std::size_t h = std::hash<const void*>{}(l.mesh);
  Combine(h, std::hash<int>{}(l.sub));
  Combine(h, std::hash<const void*>{}(l.texture));
  for (int i = 0; i < 4; ++i) Combine(h, std::hash<float>{}(l.texST[i]));
  // Both values share one number without clashing: mode 3 gives 6 plain and 7 mirrored.
  Combine(h, std::hash<int>{}(l.mode * 2 + (l.mirrored ? 1 : 0)));
  Combine(h, std::hash<float>{}(l.gloss));
  return h;
}

void InstanceGroups::Clear() {
  index_.clear();
  groups_.clear();
  pending_.clear();
  offers_.clear();
  data_.clear();
}

void InstanceGroups::Add(const InstanceLook& look, const Material& material, GLuint vao,
                         const Mat4& model, const Mat4& normal, const Vec4& color,
                         const Vec3& glow) {
  // A new look gets the index its group is about to have in groups_. The group keeps a pointer to
  // its first member's material, which must outlive the group's use.
  auto [it, fresh] = index_.try_emplace(look, static_cast<int>(groups_.size()));
  if (fresh) groups_.push_back(Group{look, &material, vao, 0, 0, false});
  ++groups_[static_cast<std::size_t>(it->second)].count;
  // offers_ and pending_ grow together, so Finish can use one index for both.
  offers_.push_back(it->second);
  pending_.push_back({it->second, model, normal, color, glow});
}

void InstanceGroups::Finish() {
  int next = 0;
  for (Group& g : groups_) {
    // Groups of one take no room: counts of 3, 1 and 2 give `first` 0, 3 and 3, and five instances
    // in all.
    g.first = next;
    if (g.count > 1) next += g.count;
  }
  data_.assign(static_cast<std::size_t>(next) * kLitFloats, 0.0f);
  std::vector<int> filled(groups_.size(), 0);
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const Pending& p = pending_[i];
    Group& g = groups_[static_cast<std::size_t>(p.group)];
    if (g.count < 2) {
      offers_[i] = -1;
      continue;
    }
    // Members fill their group's run in the order they were offered.
    int slot = g.first + filled[static_cast<std::size_t>(p.group)]++;
    float* out = data_.data() + static_cast<std::size_t>(slot) * kLitFloats;
    const float* m = glm::value_ptr(p.model);
    for (int k = 0; k < 16; ++k) out[k] = m[k];
    // The upper left of the full normal matrix, as a single part's draw takes it.
    for (int c = 0; c < 3; ++c) {
      for (int r = 0; r < 3; ++r) out[16 + c * 3 + r] = p.normal[c][r];
    }
    const float colour[7] = {p.color.r, p.color.g, p.color.b, p.color.a,
                             p.glow.r,  p.glow.g,  p.glow.b};
    for (int k = 0; k < 7; ++k) out[25 + k] = colour[k];
  }
  pending_.clear();
}

// Needs the GL context that made the buffer to be current.
InstanceBuffer::~InstanceBuffer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool InstanceBuffer::Supported() {
  // Instanced draws and attribute divisors are core from GL 3.3 and GL ES 3.0.
#if defined(__EMSCRIPTEN__)
  return true;  // the page runs only on WebGL 2, which has them
#else
  return epoxy_is_desktop_gl() ? epoxy_gl_version() >= 33 : epoxy_gl_version() >= 30;
#endif
}

void InstanceBuffer::Upload(const std::vector<float>& data) {
  if (!vbo_) glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);
}

void InstanceBuffer::Bind(int first, int floats) const {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto stride = static_cast<GLsizei>(floats * sizeof(float));
  // In bytes: instance 5 with 32 floats starts at 5 * 128 = 640.
  std::uintptr_t base = static_cast<std::uintptr_t>(first) * static_cast<std::uintptr_t>(stride);
  auto attribute = [&](GLuint location, GLint size, int offsetFloats) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetFloats * sizeof(float)));
    // Steps once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // A matrix attribute takes one location per column, hence four here and three for the normal
  // matrix. The offsets must match the layout Finish writes.
  for (GLuint c = 0; c < 4; ++c) attribute(kFirstAttribute + c, 4, static_cast<int>(c) * 4);
  if (floats == InstanceGroups::kShadowFloats) return;
  for (GLuint c = 0; c < 3; ++c)
    attribute(kFirstAttribute + 4 + c, 3, 16 + static_cast<int>(c) * 3);
  attribute(kFirstAttribute + 7, 4, 25);
  attribute(kFirstAttribute + 8, 3, 29);
}

// `floats` must be the value given to Bind. The vertex array remembers enabled attributes, so any
// left on would also be read by later ordinary draws of the mesh.
void InstanceBuffer::Unbind(int floats) {
  GLuint count = floats == InstanceGroups::kShadowFloats ? 4 : 9;
  for (GLuint i = 0; i < count; ++i) glDisableVertexAttribArray(kFirstAttribute + i);
}

}  // namespace platform::sdl
