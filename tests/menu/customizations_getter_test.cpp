/*
 * Checks how a bus puts on its saved look when it is shown: colours, rims, spoiler, plate and
 * plate text. Most tests write preferences, call Build, which creates and activates a bus, and
 * compare Shown with the expected options. Shown works back from materials, meshes and active
 * objects to option numbers, so the tests judge what is visible and not what the getter remembers.
 * Its seven entries follow the order of the Part values and of Save's arguments, and the three
 * must stay in step.
 */
#include "menu/customizations_getter.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/plate_text.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace {

using game::CustomizationsGetter;
using Part = game::CustomizationsGetter::Part;
using platform::Color;
using platform::GameObject;
using platform::PrefsStore;
namespace keys = game::prefs_keys;

/// A bus with three options of everything (spoilers: "none" and three), on a front and a
/// back axle and one extra axle.
class CustomizationsGetterTest : public testing_support::EngineTest {
 protected:
  struct Bus {
    GameObject* root = nullptr;
    CustomizationsGetter* getter = nullptr;
  };

  static platform::MeshFilter* Filter(GameObject* parent, const std::string& name) {
    return platform::CreateGameObject(name, &parent->transform())
        ->AddComponent<platform::MeshFilter>();
  }

  // Wires the bus completely before EndBuild. With active set to false it stays hidden, so a test
  // can still change its fields before the bus is first shown.
  Bus Build(int vehicleID, bool active = true) {
    engine().BeginBuild();
    Bus bus;
    bus.root = Create("Bus" + std::to_string(vehicleID));
    auto* g = bus.root->AddComponent<CustomizationsGetter>();
    bus.getter = g;
    g->vehicleID = vehicleID;
    g->bodyMaterial = std::make_shared<platform::Material>("Paint");
    g->rimMaterial = std::make_shared<platform::Material>("Rims");
    g->glassMaterial = std::make_shared<platform::Material>("Glass");
    g->caliperMaterial = std::make_shared<platform::Material>("Calipers");
    for (int k = 0; k < 3; ++k) {
      // Gives 0.1, 0.2 and 0.3, so the entries of a table differ and a colour leads back to one
      // option.
      const float f = 0.1f * static_cast<float>(k + 1);
      g->bodyColours.push_back(Color{f, 0.0f, 0.0f, 1.0f});
      g->glassColours.push_back(Color{0.0f, f, 0.0f, 0.5f});
      g->rimsColours.push_back(Color{0.0f, 0.0f, f, 1.0f});
      g->caliperColours.push_back(Color{f, f, 0.0f, 1.0f});
      g->rimLMeshes.push_back(std::make_shared<platform::Mesh>());
      g->rimRMeshes.push_back(std::make_shared<platform::Mesh>());
      g->plateMaterials.push_back(
          std::make_shared<platform::Material>("Plate" + std::to_string(k)));
      // Three objects make four spoiler options: 0 is "none" and option k + 1 is the object added
      // here.
      g->spoilers.emplace_back(Create("Spoiler" + std::to_string(k + 1), &bus.root->transform()));
    }
    g->rimFLRenderer = Filter(bus.root, "FL");
    g->rimFRRenderer = Filter(bus.root, "FR");
    g->rimRLRenderer = Filter(bus.root, "RL");
    g->rimRRRenderer = Filter(bus.root, "RR");
    g->extraLeftRim.emplace_back(Filter(bus.root, "ML"));
    g->extraRightRim.emplace_back(Filter(bus.root, "MR"));
    // The plate's name decides which pair of fields is filled, the front ones or the back ones.
    for (const char* plate : {"Front", "Back"}) {
      GameObject* p = Create(plate, &bus.root->transform());
      (std::string(plate) == "Front" ? g->frontPlate : g->backPlate) =
          p->AddComponent<platform::MeshRenderer>();
      (std::string(plate) == "Front" ? g->plateTextFront : g->plateTextBack) =
          Create("Text", &p->transform())->AddComponent<platform::TextMesh>();
    }
    if (!active) bus.root->SetActive(false);
    engine().EndBuild();
    return bus;
  }

  static void Save(int v, int body, int rims, int glass, int rimPaint, int calipers, int spoiler,
                   int plate) {
    PrefsStore::SetInt(keys::VehicleBodyColour(v), body);
    PrefsStore::SetInt(keys::VehicleRims(v), rims);
    PrefsStore::SetInt(keys::VehicleGlassColour(v), glass);
    PrefsStore::SetInt(keys::VehicleRimsColour(v), rimPaint);
    PrefsStore::SetInt(keys::VehicleCaliperColour(v), calipers);
    PrefsStore::SetInt(keys::VehicleSpoiler(v), spoiler);
    PrefsStore::SetInt(keys::VehiclePlate(v), plate);
  }

  /// Which option of each part the bus shows, read back from what it looks like.
  static std::array<int, 7> Shown(const CustomizationsGetter& g) {
    auto colour = [](const std::vector<Color>& table, const platform::MaterialPtr& m) {
      for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k] == m->color) return static_cast<int>(k);
      }
      // -1 stands for a look that matches no option, which differs from any expected option and so
      // fails the comparison.
      return -1;
    };
    // Meshes and materials are compared by pointer: the bus must use the very object from its
    // table.
    auto index = [](const auto& table, const auto& value) {
      for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k] == value) return static_cast<int>(k);
      }
      return -1;
    };
    int spoiler = 0;
    for (std::size_t k = 0; k < g.spoilers.size(); ++k) {
      // One active spoiler gives its option number, list index plus 1, and none gives 0. A second
      // active one turns the result into -1, because a bus may show only one at a time.
      if (g.spoilers[k]->activeSelf()) spoiler = spoiler == 0 ? static_cast<int>(k) + 1 : -1;
    }
    return {colour(g.bodyColours, g.bodyMaterial),
            index(g.rimLMeshes, g.rimFLRenderer->mesh),
            colour(g.glassColours, g.glassMaterial),
            colour(g.rimsColours, g.rimMaterial),
            colour(g.caliperColours, g.caliperMaterial),
            spoiler,
            index(g.plateMaterials, g.frontPlate->sharedMaterial())};
  }
};

TEST_F(CustomizationsGetterTest, ABusNeverCustomisedGetsItsKeysAndShowsOptionZero) {
  Bus bus = Build(4);
  for (const std::string& key :
       {keys::VehicleBodyColour(4), keys::VehicleRims(4), keys::VehicleGlassColour(4),
        keys::VehicleRimsColour(4), keys::VehicleCaliperColour(4), keys::VehicleSpoiler(4),
        keys::VehiclePlate(4)}) {
    ASSERT_TRUE(PrefsStore::HasKey(key)) << key;
    // The default of -1 makes sure that the 0 was really stored and isn't just the answer for a
    // missing key.
    EXPECT_EQ(PrefsStore::GetInt(key, -1), 0) << key;
  }
  EXPECT_EQ(PrefsStore::GetString(keys::VehiclePlateText(4)), "Brindlecraft Studios");
  EXPECT_EQ(Shown(*bus.getter), (std::array<int, 7>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bus.getter->plateTextFront->text, "Brindlecraft Studios");
  // A first visit is no error, so it must not log the warning meant for unusable options.
  EXPECT_FALSE(LogContains("option 0 is shown"));
}

TEST_F(CustomizationsGetterTest, TheSavedLookIsShownOnEveryWheelPlateAndSpoiler) {
  // Body 1, rims 2, glass 1, rim paint 2, calipers 1, spoiler 3 and plate 2: none is 0, so falling
  // back to the default look would be noticed.
  Save(2, 1, 2, 1, 2, 1, 3, 2);
  PrefsStore::SetString(keys::VehiclePlateText(2), "KERB 42");
  // Another bus's text, which must not turn up on bus 2.
  PrefsStore::SetString(keys::VehiclePlateText(3), "OTHER");
  Bus bus = Build(2);
  const CustomizationsGetter& g = *bus.getter;
  EXPECT_EQ(Shown(g), (std::array<int, 7>{1, 2, 1, 2, 1, 3, 2}));
  EXPECT_EQ(g.spoilerID, 3);
  // Left wheels take the left rim shape, right wheels the right one, extra axles included.
  for (const auto* left : {&g.rimFLRenderer, &g.rimRLRenderer, &g.extraLeftRim[0]}) {
    EXPECT_EQ((*left)->mesh, g.rimLMeshes[2]);
  }
  for (const auto* right : {&g.rimFRRenderer, &g.rimRRRenderer, &g.extraRightRim[0]}) {
    EXPECT_EQ((*right)->mesh, g.rimRMeshes[2]);
  }
  EXPECT_EQ(g.backPlate->sharedMaterial(), g.plateMaterials[2]);
  EXPECT_EQ(g.plateTextFront->text, "KERB 42");
  EXPECT_EQ(g.plateTextBack->text, "KERB 42");
}

TEST_F(CustomizationsGetterTest, BusesKeepTheirOwnLooksAndShowingABusAgainDropsAPreview) {
  Save(0, 2, 0, 0, 0, 0, 1, 0);
  Bus first = Build(0);
  // Bus 1 has nothing saved. It must show option 0 without taking over or resetting the look of
  // bus 0.
  Bus second = Build(1);
  EXPECT_EQ(Shown(*first.getter)[0], 2);
  EXPECT_EQ(Shown(*second.getter)[0], 0);
  EXPECT_EQ(PrefsStore::GetInt(keys::VehicleBodyColour(0)), 2) << "never overwritten";

  // A preview (as the garage shows one) lasts until the bus is shown again.
  first.getter->ShowOption(Part::BodyColour, 1);
  first.getter->ShowOption(Part::Spoiler, 0);
  EXPECT_EQ(Shown(*first.getter)[0], 1);
  // Hiding and showing is what makes the bus read its saved look again; paint 2 and spoiler 1 then
  // replace the previewed ones.
  first.root->SetActive(false);
  first.root->SetActive(true);
  EXPECT_EQ(Shown(*first.getter), (std::array<int, 7>{2, 0, 0, 0, 0, 1, 0}));
}

TEST_F(CustomizationsGetterTest, ASavedOptionTheBusHasNoneOfShowsOptionZeroWithAWarning) {
  // Each part's tables hold 3 options (spoilers 4 with "none"): older builds, damaged stores and
  // buses with fewer options can leave any other number behind.
  struct Case {
    Part part;
    std::string (*key)(int);
    int saved;
  };
  // Colours, rims and plates run from 0 to 2, so 3 is the first number too high; spoilers run to
  // 3, so theirs is 4. The extremes of int are included, the lowest written as a subtraction
  // because 2147483648 doesn't fit an int.
  const Case cases[] = {
      {Part::BodyColour, &keys::VehicleBodyColour, 3},
      {Part::BodyColour, &keys::VehicleBodyColour, -1},
      {Part::Rims, &keys::VehicleRims, 43},
      {Part::GlassColour, &keys::VehicleGlassColour, 2147483647},
      {Part::RimsColour, &keys::VehicleRimsColour, -2147483647 - 1},
      {Part::CaliperColour, &keys::VehicleCaliperColour, 9},
      {Part::Spoiler, &keys::VehicleSpoiler, 4},
      {Part::Spoiler, &keys::VehicleSpoiler, -1},
      {Part::Plate, &keys::VehiclePlate, 15},
  };
  for (const Case& c : cases) {
    const std::string key = c.key(7);
    SCOPED_TRACE(key + " = " + std::to_string(c.saved));
    // Empties the captured log so that the warning found below belongs to this case.
    platform::Log::ClearCapture();
    // Every other part shows a saved option of its own, which must stay.
    Save(7, 1, 1, 1, 1, 1, 1, 1);
    // Must come after Save, which has just written 1 under the same key.
    PrefsStore::SetInt(key, c.saved);
    Bus bus = Build(7);
    std::array<int, 7> expected{1, 1, 1, 1, 1, 1, 1};
    // Uses the Part value as an index, so only the damaged part may fall back to 0 while the
    // others keep option 1.
    expected[static_cast<std::size_t>(c.part)] = 0;
    EXPECT_EQ(Shown(*bus.getter), expected);
    EXPECT_TRUE(LogContains("Saved option " + std::to_string(c.saved) + " of \"" + key +
                            "\" is not one of the"));
    EXPECT_EQ(PrefsStore::GetInt(key), c.saved) << "the saved value is left as it was";
    // Removes the bus at once, since the next case builds another with the same number.
    platform::DestroyImmediate(bus.root);
  }
}

TEST_F(CustomizationsGetterTest, ABusWithEmptyTablesKeepsItsBuiltLookAndDoesNotFail) {
  // This bus has a body material but no colours, wheels, plates or spoilers. Waking must get by
  // without them and leave the material's colour as it was built.
  engine().BeginBuild();
  auto* g = Create("Bare")->AddComponent<CustomizationsGetter>();
  g->bodyMaterial = std::make_shared<platform::Material>("Paint");
  g->bodyMaterial->color = Color{0.3f, 0.3f, 0.3f, 1.0f};
  engine().EndBuild();
  EXPECT_EQ(g->bodyMaterial->color, (Color{0.3f, 0.3f, 0.3f, 1.0f}));
  EXPECT_EQ(g->OptionCount(Part::Spoiler), 1);  // "none" only
}

TEST_F(CustomizationsGetterTest, ThePlatesShowTheSavedTextAsPlainTextThatFits) {
  struct Case {
    std::string saved;
    std::string shown;
    bool warned;
  };
  // The alphabet is cut after 20 letters, T being the last. Control characters and bytes outside
  // ASCII are dropped, so the accented letter and the invisible mark vanish from "Zo 42". The NUL
  // is appended as a character because a literal would end there when turned into a string, and
  // "42" stands apart so that it isn't read into the hex escape.
  const Case cases[] = {
      {"KB 105", "KB 105", false},
      {"{0} %s <b>; DROP", "{0} %s <b>; DROP", false},  // shown as typed, never read as markup
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST", true},
      {std::string("TAB\tNEW\nNUL") + '\0' + "END", "TABNEWNULEND", true},
      {"Zo\xc3\xab \xe2\x80\xae"
       "42",
       "Zo 42", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    platform::Log::ClearCapture();
    PrefsStore::SetString(keys::VehiclePlateText(5), c.saved);
    Bus bus = Build(5);
    EXPECT_EQ(bus.getter->plateTextFront->text, c.shown);
    EXPECT_EQ(bus.getter->plateTextBack->text, c.shown);
    EXPECT_LE(bus.getter->plateTextFront->text.size(), game::kPlateTextLength);
    // The warning is due only when the plates show something other than the saved text. An empty
    // text fits and logs nothing.
    EXPECT_EQ(LogContains("plates show what fits"), c.warned);
    platform::DestroyImmediate(bus.root);
  }
}

TEST_F(CustomizationsGetterTest, ALongPlateTextIsDrawnSmallerToStayOnThePlate) {
  // Built hidden so that the text width and character size are in place before the bus first lays
  // out its plates.
  Bus bus = Build(0, false);
  bus.getter->plateTextWidth = 0.48f;
  bus.getter->plateCharacterSize = 0.075f;
  PrefsStore::SetString(keys::VehiclePlateText(0), "KB 105");
  bus.root->SetActive(true);
  const platform::TextMesh& plate = *bus.getter->plateTextFront;
  // The six characters fit at the full size, so nothing is scaled down.
  EXPECT_FLOAT_EQ(plate.characterSize, 0.075f);
  PrefsStore::SetString(keys::VehiclePlateText(0), "Brindlecraft Studios");
  // The new text is picked up when the bus is shown again, so it has to be hidden first.
  bus.root->SetActive(false);
  bus.root->SetActive(true);
  EXPECT_LT(plate.characterSize, 0.075f);
  // About 0.55 of a line's height per character: the text spans the room, no more.
  const float width = 20.0f * 0.55f * plate.lineHeight();
  EXPECT_NEAR(width, 0.48f, 0.005f);
}

}  // namespace
