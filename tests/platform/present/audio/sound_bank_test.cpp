/*
 * Checks that the sound bank gives the same samples for a name each time, whether they are made or
 * read back from disk. Get answers from memory when it can; otherwise a kept file under the
 * persistent data path may serve if it proves right, and a bad one is replaced. Clear empties the
 * memory, so tests call it when the next Get has to look further.
 */
#include "platform/present/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace {

using platform::SoundBank;

TEST(SoundBankTest, EverySoundIsAudibleInRangeAndTheSameEachTime) {
  ASSERT_GE(SoundBank::Names().size(), 20u);
  for (const std::string& name : SoundBank::Names()) {
    auto clip = SoundBank::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->frequency, SoundBank::kFrequency) << name;
    ASSERT_FALSE(clip->samples.empty()) << name;
    float peak = 0.0f;
    for (float s : clip->samples) {
      // This has to come before the peak: std::max(peak, NaN) returns peak, so a NaN would slip
      // past both limits below.
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GT(peak, 0.05f) << name << " is silent";
    // The pointers are compared, not the samples: a second Get hands out the same clip.
    EXPECT_EQ(SoundBank::Get(name), clip) << "made once";
  }
  auto before = SoundBank::Get("thunder")->samples;
  SoundBank::Clear();
  EXPECT_EQ(SoundBank::Get("thunder")->samples, before);
}

TEST(SoundBankTest, TheScenesSoundsAreThereAndUnknownNamesAreReported) {
  for (const char* name :
       {"horn", "indicator", "lights_on", "wipers", "park_brake", "radio_chatter_0",
        "radio_chatter_4", "typing_click", "coin_chime", "crash", "thunder", "rain_loop", "door",
        "engine_hum", "menu_music", "level_music", "passenger_chatter", "cheer"}) {
    EXPECT_TRUE(SoundBank::Has(name)) << name;
  }
  // Empties the captured log first, so an earlier line cannot pass for the report on this name.
  platform::Log::ClearCapture();
  EXPECT_EQ(SoundBank::Get("kazoo"), nullptr);
  EXPECT_TRUE(platform::Log::Contains("kazoo"));
}

namespace fs = std::filesystem;

/// A sound bank that keeps its made sounds in a scratch folder beside a scratch save.
class SoundCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kerbside-sound-cache-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    platform::Application::persistentDataPath = dir_.string();
    // A sound still in memory would be returned without touching the folder, so the bank is
    // emptied before the test asks for one.
    SoundBank::Clear();
  }
  // The path is cleared so that later tests do not write here. A failed delete is reported through
  // ec instead of throwing.
  void TearDown() override {
    platform::Application::persistentDataPath.clear();
    SoundBank::Clear();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File(const std::string& name) const { return dir_ / "sounds" / (name + ".pcm"); }
  // A file that can't be opened gives an empty vector.
  std::vector<char> Bytes(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Creates no folders, so a Get must have kept a sound first.
  void Write(const std::string& name, const std::vector<char>& bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
};

TEST_F(SoundCacheTest, AMadeSoundIsKeptAndReadBackTheSame) {
  std::vector<float> made = SoundBank::Get("stop_bell")->samples;
  ASSERT_TRUE(fs::exists(File("stop_bell")));
  EXPECT_FALSE(fs::exists(File("horn"))) << "only the sounds asked for are kept";
  SoundBank::Clear();
  // Read back from the kept file, the sound is exactly the one made.
  EXPECT_EQ(SoundBank::Get("stop_bell")->samples, made);
  // Without a folder for the saves nothing is kept, and the sound is still made.
  platform::Application::persistentDataPath.clear();
  SoundBank::Clear();
  EXPECT_EQ(SoundBank::Get("door")->samples.size(),
            static_cast<std::size_t>(std::llround(1.2f * SoundBank::kFrequency)));
  EXPECT_FALSE(fs::exists(File("door")));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Damage {
  const char* name;
  std::function<void(std::vector<char>&)> apply;
};

class SoundCacheDamageTest : public SoundCacheTest, public testing::WithParamInterface<Damage> {};

// A kept file that doesn't match is made again, rewritten, and plays the right samples.
TEST_P(SoundCacheDamageTest, ABadKeptFileIsMadeAgain) {
  std::vector<float> made = SoundBank::Get("coin_chime")->samples;
  std::vector<char> good = Bytes("coin_chime");
  ASSERT_GT(good.size(), made.size() * sizeof(float));
  std::vector<char> bad = good;
  GetParam().apply(bad);
  Write("coin_chime", bad);
  // Without this the clip in memory would answer and the damaged file would not be read.
  SoundBank::Clear();
  EXPECT_EQ(SoundBank::Get("coin_chime")->samples, made);
  EXPECT_EQ(Bytes("coin_chime"), good) << "rewritten";
}

// The checksum is the last eight bytes, from 24 on; the samples follow as four-byte floats.
constexpr std::size_t kHeader = 32;  // magic, version, rate, spare, count, checksum

INSTANTIATE_TEST_SUITE_P(
    Damages, SoundCacheDamageTest,
    testing::Values(
        Damage{"Empty", [](std::vector<char>& b) { b.clear(); }},
        Damage{"Truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        Damage{"Lengthened", [](std::vector<char>& b) { b.insert(b.end(), 8, '\0'); }},
        Damage{"WrongMagic", [](std::vector<char>& b) { b[0] = 'X'; }},
        Damage{"OtherVersion", [](std::vector<char>& b) { b[4] = static_cast<char>(b[4] + 1); }},
        Damage{"FlippedSample",
               [](std::vector<char>& b) { b[kHeader + 4 * 1001] ^= static_cast<char>(0x40); }},
        // Samples of another recipe under a matching checksum: only the samples
        // made afresh tell them apart.
        Damage{"OtherRecipeResummed",
               [](std::vector<char>& b) {
                 // The sum takes in each sample's 32 bits in order, by xor and multiply. It must
                 // match the bank's own sum, or this case would only repeat a failed checksum.
                 std::uint64_t h = 0xcbf29ce484222325ull;
                 for (std::size_t i = kHeader; i + 4 <= b.size(); i += 4) {
                   float f = 0.25f;
                   std::memcpy(&b[i], &f, sizeof f);
                   std::uint32_t bits = 0;
                   std::memcpy(&bits, &f, sizeof bits);
                   h = (h ^ bits) * 0x100000001b3ull;
                 }
                 std::memcpy(&b[24], &h, sizeof h);
               }}),
    [](const testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

}  // namespace
