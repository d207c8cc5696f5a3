/*
 * Gives each test a reset engine, an empty log capture and a saved-state store in its own
 * temporary directory, and removes them afterwards. TearDown resets the engine while the store is
 * still open, then closes the store before deleting its directory.
 */
#include "support/engine_fixture.h"

#include <cstdlib>

#include "platform/services/prefs_store.h"

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and returns null on failure; path_ then stays empty and
  // the destructor removes nothing.
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void EngineTest::SetUp() {
  platform::Engine::Reset();
  platform::Log::SetEcho(false);
  platform::Log::ClearCapture();
  // A fixed seed makes random choices repeat from run to run.
  platform::Random::InitState(1);
  platform::Device::OverrideMemoryMB(std::nullopt);
  std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-test-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) dataDir_ = made;
  platform::Application::persistentDataPath = dataDir_.string();
  platform::PrefsStore::Open(dataDir_);
}

void EngineTest::TearDown() {
  platform::Engine::Reset();
  platform::PrefsStore::Close();
  std::error_code ignored;
  if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
}

void EngineTest::ReopenPrefs() {
  platform::PrefsStore::Close();
  platform::PrefsStore::Open(dataDir_);
}

}  // namespace testing_support
