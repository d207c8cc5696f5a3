#pragma once
// The fixture every test builds on: a fresh engine with one empty scene, the
// captured log, a saved-state store in a temporary directory, and stepping at
// a chosen frame time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/platform.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::Engine& engine() { return platform::Engine::Get(); }
  /// The frame time StepFrames and StepFor use (1/60 s unless a test sets it).
  float frameTime = 1.0f / 60.0f;
  void StepFrames(int frames) { engine().StepFrames(frames, frameTime); }
  void StepFor(double seconds) { engine().StepFor(seconds, frameTime); }
  void Step() { engine().Step(frameTime); }

  platform::GameObject* Create(std::string name, platform::Transform* parent = nullptr) {
    return platform::CreateGameObject(std::move(name), parent);
  }
  /// True when some line logged since SetUp contains `fragment`.
  bool LogContains(std::string_view fragment) const { return platform::Log::Contains(fragment); }
  /// The folder the saved-state store of this test lives in.
  const std::filesystem::path& dataDir() const { return dataDir_; }
  /// Closes and reopens the store, as a new run of the game would.
  void ReopenPrefs();

 private:
  std::filesystem::path dataDir_;
};

/// A fresh temporary directory, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
