/*
 * Keeps GPU copies of the game's meshes, textures and render textures, made on first use and
 * renewed when their source changes. Entries are found by the source's address and hold a weak
 * reference to it, which shows when the address has passed to another object. Mesh, Texture and
 * Target stamp an entry with the current frame, and BeginFrame uses stamps and expired references
 * to free what is no longer needed. All of it, the destructor included, needs the GL context
 * current.
 */
#include "platform/sdl/gpu_resources.h"

#include <cstring>
#include <functional>

namespace platform::sdl {
namespace {

// Folds one value into a running hash. The shifted seed makes the order count, so swapping two
// sizes gives another result.
std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

// Takes the float's exact bits, so even the smallest change of a coordinate reaches the hash.
std::size_t FloatBits(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Packs the mesh's separate arrays into one interleaved buffer and describes its layout in a
// vertex array. Normals, uv and colours may be shorter than the vertices: the rest get an upward
// normal, uv 0 and white.
void UploadMesh(GpuMesh& gpu, const platform::Mesh& m) {
  std::vector<MeshVertex> vertices(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    MeshVertex& v = vertices[i];
    v.position[0] = m.vertices[i].x;
    v.position[1] = m.vertices[i].y;
    v.position[2] = m.vertices[i].z;
    Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
    v.normal[0] = n.x;
    v.normal[1] = n.y;
    v.normal[2] = n.z;
    Vec2 uv = i < m.uv.size() ? m.uv[i] : Vec2{0.0f};
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
  }
  // Made once per entry; a changed mesh refills the same buffers, as glBufferData replaces their
  // storage.
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this index buffer binding, so it must be bound while the array is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  // Locations 0 to 3 carry position, normal, uv and colour; shaders drawing these meshes must use
  // the same numbers.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // Unbound so that a later index buffer binding can't end up in this mesh's vertex array.
  glBindVertexArray(0);
}

void ReleaseMesh(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  gpu = GpuMesh{};
}

}  // namespace

/// Changes when a mesh is rebuilt: its sizes, its storage or a few of its vertices.
std::size_t MeshSignature(const platform::Mesh& m) {
  std::size_t h = Mix(m.vertices.size(), m.indices.size());
  h = Mix(h, m.normals.size());
  h = Mix(h, m.uv.size());
  h = Mix(h, m.colors.size());
  // A reallocated array changes the signature even when sizes and sampled vertices agree.
  h = Mix(h, reinterpret_cast<std::uintptr_t>(m.vertices.data()));
  h = Mix(h, reinterpret_cast<std::uintptr_t>(m.indices.data()));
  if (!m.vertices.empty()) {
    // Samples the first, middle and last vertex, so the cost doesn't grow with the mesh: of 9
    // vertices, numbers 0, 4 and 8. A single vertex is simply mixed in three times.
    for (std::size_t i : {std::size_t{0}, m.vertices.size() / 2, m.vertices.size() - 1}) {
      h = Mix(h, FloatBits(m.vertices[i].x));
      h = Mix(h, FloatBits(m.vertices[i].y));
      h = Mix(h, FloatBits(m.vertices[i].z));
    }
  }
  if (!m.colors.empty()) {
    const Color& c = m.colors.front();
    // The weights tell channels apart: opaque red gives 1 + 8 = 9, opaque green 2 + 8 = 10.
    h = Mix(h, FloatBits(c.r + 2.0f * c.g + 4.0f * c.b + 8.0f * c.a));
  }
  return h;
}

GpuResources::GpuResources() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // GL's default minifying filter wants mipmaps, and without them this one-level texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuResources::~GpuResources() {
  for (auto& [key, gpu] : meshes_) ReleaseMesh(gpu);
  for (auto& [key, gpu] : textures_) Release(gpu);
  glDeleteTextures(1, &white_);
}

// Gives the mesh's GPU copy, uploading it first if it is new or changed; null for a mesh with
// nothing to draw. The pointer leads into the cache, so don't keep it past BeginFrame, which may
// free the entry.
GpuMesh* GpuResources::Mesh(const MeshPtr& mesh) {
  if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
  GpuMesh& gpu = meshes_[mesh.get()];
  std::size_t sig = MeshSignature(*mesh);
  // The same address may belong to a new mesh once the old one is gone.
  if (!gpu.vao || gpu.source.lock() != mesh || gpu.signature != sig) {
    UploadMesh(gpu, *mesh);
    gpu.source = mesh;
    gpu.signature = sig;
  }
  gpu.lastUsed = frame_;
  return &gpu;
}

void GpuResources::Upload(GpuTexture& gpu, const platform::Texture& texture) {
  if (!gpu.id) glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  // Bilinear textures get mipmaps and smooth filtering; other modes keep hard pixels and a single
  // level.
  bool mip = texture.filterMode == Texture::Filter::Bilinear;
  GLint wrap = texture.wrapMode == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mip ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.pixels.data());
  // Has to follow each upload, or the smaller levels would still show the old picture.
  if (mip) glGenerateMipmap(GL_TEXTURE_2D);
  gpu.version = texture.version;
  gpu.width = texture.width;
  gpu.height = texture.height;
}

void GpuResources::Release(GpuTexture& gpu) {
  if (gpu.target.fbo) glDeleteFramebuffers(1, &gpu.target.fbo);
  if (gpu.target.depth) glDeleteRenderbuffers(1, &gpu.target.depth);
  if (gpu.target.color) glDeleteTextures(1, &gpu.target.color);
  // A render texture's id is its target's colour texture, already deleted above.
  if (gpu.id && gpu.id != gpu.target.color) glDeleteTextures(1, &gpu.id);
  gpu = GpuTexture{};
}

// Gives a texture name ready to bind, falling back to the white pixel when there is nothing
// usable. A render texture goes through Target, which may create its framebuffer here and leave
// framebuffer 0 bound.
GLuint GpuResources::Texture(const TexturePtr& texture) {
  if (!texture) return white_;
  // Noted before the size checks; the last texture seen under a name is the one TextureNamed
  // finds.
  if (!texture->name.empty()) names_[texture->name] = texture;
  if (texture->isRenderTexture()) {
    RenderTarget* t = Target(std::static_pointer_cast<RenderTexture>(texture));
    return t && t->color ? t->color : white_;
  }
  // Four bytes a pixel: 64 x 32 needs 8192. GL would read past the end of a shorter array. Widened
  // before multiplying, so large sizes don't overflow int.
  std::size_t expected = static_cast<std::size_t>(std::max(0, texture->width)) *
                         static_cast<std::size_t>(std::max(0, texture->height)) * 4;
  if (texture->width <= 0 || texture->height <= 0 || texture->pixels.size() != expected) {
    return white_;
  }
  GpuTexture& gpu = textures_[texture.get()];
  if (!gpu.id || gpu.source.lock() != texture || gpu.version != texture->version ||
      gpu.width != texture->width || gpu.height != texture->height) {
    Upload(gpu, *texture);
    gpu.source = texture;
  }
  gpu.lastUsed = frame_;
  return gpu.id;
}

RenderTarget* GpuResources::Target(const RenderTexturePtr& texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
  if (!texture->name.empty()) names_[texture->name] = texture;
  GpuTexture& gpu = textures_[texture.get()];
  RenderTarget& t = gpu.target;
  if (gpu.source.lock() != texture || t.width != texture->width || t.height != texture->height) {
    // Clears the whole entry, `t` included, so the new size can only be set afterwards.
    Release(gpu);
    t.width = texture->width;
    t.height = texture->height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    // A fresh picture reads as the camera's clear colour would: dark, not garbage.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Leaves the default framebuffer bound, so callers bind their own after this call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gpu.id = t.color;
    gpu.source = texture;
    gpu.width = t.width;
    gpu.height = t.height;
  }
  gpu.lastUsed = frame_;
  return &t;
}

// Finds a texture by name among those already passed to Texture or Target. Unlike Texture it gives
// 0, not white, for an unknown name or one whose texture is gone.
GLuint GpuResources::TextureNamed(const std::string& name) {
  if (name.empty()) return 0;
  auto it = names_.find(name);
  if (it == names_.end()) return 0;
  TexturePtr texture = it->second.lock();
  if (!texture) {
    names_.erase(it);
    return 0;
  }
  return Texture(texture);
}

void GpuResources::BeginFrame() {
  ++frame_;
  // The caches are swept every 120 frames only.
  if (frame_ % 120 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // An idle mesh goes although its source lives, as Mesh can upload it again. Last used in frame
    // 100, it survives the sweep at 600 (500 frames idle) and goes at 720 (620).
    if (it->second.source.expired() || frame_ - it->second.lastUsed > 600) {
      ReleaseMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    // Textures go only with their source: an idle render texture keeps its picture, which Target
    // could only replace with a cleared one.
    if (it->second.source.expired()) {
      Release(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::sdl
