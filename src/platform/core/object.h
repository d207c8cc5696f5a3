#pragma once
// The root of everything a scene holds: game objects and their components.
#include <memory>
#include <string>

namespace platform {

/// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { token_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  /// False from the moment the object is destroyed, even while its memory is still held.
  bool alive() const { return token_->alive; }

 protected:
  void MarkDestroyed() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

}  // namespace platform
