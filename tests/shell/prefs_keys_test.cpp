/*
 * Pins down the exact text of the keys that progress is saved under, so a change to a key builder
 * fails here instead of leaving stored progress under a name that is no longer looked up. The
 * first test compares composed keys and fixed constants with literal strings. The second walks the
 * table of lock families, checking its option ranges and that no two generated keys coincide. The
 * tests handle strings alone and store nothing, so they need no engine fixture.
 */
#include "shell/prefs_keys.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace game {
namespace {

TEST(PrefsKeys, ComposedKeysAreSpelledAsTheSavedProgressExpects) {
  namespace k = prefs_keys;
  // Holding the key as a std::string makes the EXPECT_EQ below compare characters; between two
  // const char* values it would compare addresses.
  struct Case {
    std::string key;
    const char* expected;
  };
  const Case cases[] = {
      {k::CareerLevelCompleted(3), "CareerLevel3Completed"},
      {k::CareerLevelCompleted(10), "CareerLevel10Completed"},
      {k::LevelCompleted(20), "Level20Completed"},
      {k::Bus(0), "bus0"},
      {k::Bus(-1), "bus-1"},
      {k::Profile(""), "Profile"},
      {k::Profile("Kerbside Transit"), "Kerbside TransitProfile"},
      {k::VehicleBodyColour(2), "Vehicle2BodyColour"},
      {k::VehicleRims(2), "Vehicle2Rims"},
      {k::VehicleGlassColour(2), "Vehicle2GlassColour"},
      {k::VehicleRimsColour(2), "Vehicle2RimsColour"},
      {k::VehicleCaliperColour(2), "Vehicle2CaliperColour"},
      {k::VehicleSpoiler(2), "Vehicle2Spoiler"},
      {k::VehiclePlate(2), "Vehicle2Plate"},
      {k::VehiclePlateText(11), "Vehicle11PlateText"},
      {k::VehicleBodyColourLock(2, 5), "Vehicle2BodyColourLock5"},
      {k::VehicleRimsLocks(0, 43), "Vehicle0RimsLocks43"},
      {k::VehicleGlassColourLocks(1, 9), "Vehicle1GlassColourLocks9"},
      {k::VehicleRimsColourLocks(1, 1), "Vehicle1RimsColourLocks1"},
      {k::VehicleCaliperColourLocks(3, 7), "Vehicle3CaliperColourLocks7"},
      {k::VehicleSpoilerLocks(4, 22), "Vehicle4SpoilerLocks22"},
      {k::VehiclePlateLocks(5, 15), "Vehicle5PlateLocks15"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.key, c.expected);
  }
  // The odd spellings are the ones existing progress is stored under.
  EXPECT_STREQ(k::kRewardWacthed, "RewardWacthed");
  EXPECT_STREQ(k::kLevelsCleared, "levelsCleared");
  EXPECT_STREQ(k::kLevelsClearedDog, "levelsClearedDog");
  EXPECT_STREQ(k::kDefaultPlateText, "Brindlecraft Studios");
}

TEST(PrefsKeys, LockFamiliesCoverTheGarageOptionsOfEveryBusWithDistinctKeys) {
  namespace k = prefs_keys;
  // Matched to the table by position: entry 0 is the body colour with 19 options, entry 6 the
  // plate with 15. Reordering the table means reordering these numbers.
  const int expectedLast[] = {19, 43, 9, 9, 9, 22, 15};
  // Must stop the test on a mismatch, because the loop indexes expectedLast by the table's size
  // and a longer table would read past its end.
  ASSERT_EQ(k::kLockFamilies.size(), std::size(expectedLast));
  for (size_t n = 0; n < k::kLockFamilies.size(); ++n) {
    EXPECT_EQ(k::kLockFamilies[n].firstOption, 1) << n;
    EXPECT_EQ(k::kLockFamilies[n].lastOption, expectedLast[n]) << n;
  }
  EXPECT_EQ(k::kLockFamilies[0].lockKey(2, 5), "Vehicle2BodyColourLock5");
  EXPECT_EQ(k::kLockFamilies[6].optionKey(2), "Vehicle2Plate");

  // Buses 1 and 11 or options 1 and 11 must never meet in one key.
  std::set<std::string> keys;
  // The set drops duplicates, so any collision leaves it smaller than this count. Each bus adds 7
  // option keys and 19+43+9+9+9+22+15 = 126 lock keys, so 13 buses make 1729.
  size_t created = 0;
  for (int v = 0; v <= 12; ++v) {
    for (const k::LockFamily& family : k::kLockFamilies) {
      keys.insert(family.optionKey(v));
      ++created;
      for (int option = family.firstOption; option <= family.lastOption; ++option) {
        keys.insert(family.lockKey(v, option));
        ++created;
      }
    }
  }
  EXPECT_EQ(keys.size(), created);
}

}  // namespace
}  // namespace game
