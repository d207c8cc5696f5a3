#include "platform/present/audio/sound_bank.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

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
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GT(peak, 0.05f) << name << " is silent";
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
  platform::Log::ClearCapture();
  EXPECT_EQ(SoundBank::Get("kazoo"), nullptr);
  EXPECT_TRUE(platform::Log::Contains("kazoo"));
}

}  // namespace
