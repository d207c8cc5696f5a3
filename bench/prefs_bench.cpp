// What the saved-state store costs the frame: reads and writes from game components, and the
// flush at the end of a career level with a garage's worth of changed keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace {

using platform::PrefsStore;

// Owns a uniquely named folder for one benchmark's lifetime; copying is deleted because two owners
// would both remove the same folder.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/kerbside-prefs-bench-XXXXXX";
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array; on
    // failure path_ stays empty.
    if (mkdtemp(pattern) != nullptr) {
      path_ = pattern;
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    // The error_code overload reports failures without throwing, since an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The lock keys the garage creates for ten buses: the bulk of a real store.
std::vector<std::string> GarageKeys() {
  std::vector<std::string> keys;
  for (int v = 0; v < 10; ++v) {
    for (const auto& family : game::prefs_keys::kLockFamilies) {
      // lastOption is inclusive: options 1 to 3 give three keys per bus.
      for (int k = family.firstOption; k <= family.lastOption; ++k) {
        keys.push_back(family.lockKey(v, k));
      }
    }
  }
  return keys;
}

void BM_GetInt(benchmark::State& state) {
  PrefsStore::Close();
  const std::vector<std::string> keys = GarageKeys();
  for (const std::string& key : keys) {
    PrefsStore::SetInt(key, 1);
  }
  size_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PrefsStore::GetInt(keys[n]));
    // Wraps by comparison, keeping a division out of the timed loop: with three keys n runs 0, 1,
    // 2, 0.
    n = n + 1 == keys.size() ? 0 : n + 1;
  }
  PrefsStore::Close();
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
  PrefsStore::Close();
  const std::vector<std::string> keys = GarageKeys();
  size_t n = 0;
  int value = 0;
  for (auto _ : state) {
    PrefsStore::SetInt(keys[n], value);
    // The value rises once per full pass, so successive writes to a key differ: 0 on the first
    // pass, 1 on the second.
    if (++n == keys.size()) {
      n = 0;
      ++value;
    }
  }
  PrefsStore::Close();
}
BENCHMARK(BM_SetInt);

void BM_SaveThousandChangedKeys(benchmark::State& state) {
  TempDir dir;
  if (!PrefsStore::Open(dir.path())) {
    state.SkipWithError("cannot open a store in a temporary folder");
    return;
  }
  const std::vector<std::string> all = GarageKeys();
  // Needs at least 1000 garage keys, as the range is taken unchecked.
  const std::vector<std::string> keys(all.begin(), all.begin() + 1000);
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new value each round leaves all 1000 keys changed since the last save; setting them stays
    // untimed.
    ++value;
    for (const std::string& key : keys) {
      PrefsStore::SetInt(key, value);
    }
    state.ResumeTiming();
    if (!PrefsStore::Save()) {
      state.SkipWithError("Save failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  // Closes the store before dir's destructor removes its folder.
  PrefsStore::Close();
}
BENCHMARK(BM_SaveThousandChangedKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
