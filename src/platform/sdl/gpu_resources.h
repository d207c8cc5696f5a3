#pragma once
// What the GPU holds for the presentation model: vertex buffers of meshes,
// textures of pictures, framebuffers of render textures. Each is made on first
// use, refreshed when its source changes and dropped once its source is gone.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/present/material.h"
#include "platform/present/mesh.h"

namespace platform::sdl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  std::weak_ptr<Mesh> source;
  std::size_t signature = 0;
  std::int64_t lastUsed = 0;
};

/// A render texture's framebuffer: a colour texture the picture lands in and a depth buffer.
struct RenderTarget {
  GLuint fbo = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
};

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  int width = 0;
  int height = 0;
  std::weak_ptr<Texture> source;
  std::int64_t lastUsed = 0;
  RenderTarget target;  // render textures only
};

class GpuResources {
 public:
  GpuResources();
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  /// The buffers of `mesh`, uploaded again when its vertices or indices changed.
  GpuMesh* Mesh(const MeshPtr& mesh);
  /// The texture of `texture` (a render texture's colour picture for one); white when empty.
  GLuint Texture(const TexturePtr& texture);
  /// The framebuffer a camera draws `texture` in, sized to it.
  RenderTarget* Target(const RenderTexturePtr& texture);
  /// A picture known by name: a render texture or a texture a material used.
  GLuint TextureNamed(const std::string& name);
  GLuint white() const { return white_; }

  /// Marks the start of a frame; sources gone for a while are released.
  void BeginFrame();

 private:
  void Upload(GpuTexture& gpu, const platform::Texture& texture);
  void Release(GpuTexture& gpu);

  std::int64_t frame_ = 0;
  GLuint white_ = 0;
  std::unordered_map<const platform::Mesh*, GpuMesh> meshes_;
  std::unordered_map<const platform::Texture*, GpuTexture> textures_;
  std::unordered_map<std::string, std::weak_ptr<platform::Texture>> names_;
};

/// Changes when a mesh is rebuilt: its sizes, its storage or a few of its vertices.
std::size_t MeshSignature(const platform::Mesh& mesh);

/// The vertex layout of meshes on the GPU.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

}  // namespace platform::sdl
