/*
 * Exercises the bus garage screen against a scene built in code, with option tables, lists, locks
 * and hover marks for seven categories. Tests call Build, then Open, which stores the selected bus
 * and loads it, then Select followed by the buy, save or leave call. Results are read from the
 * preferences store, from the basket price and from the look of the bus on show. Preferences
 * written before Build or Open play the part of earlier sessions, so that order matters. The
 * category numbers 0 to 6 must mean the same in kOptions, Parts, Select and kLockFamilies.
 */
#include "menu/bus_customization_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "menu/plate_text.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace {

using game::CustomizationsGetter;
using game::CustomizationsManager;
using platform::Color;
using platform::GameObject;
using platform::PrefsStore;
using platform::Ref;
namespace keys = game::prefs_keys;

// The option tables of a garage model: as many options as the garage offers.
constexpr std::array<int, 7> kOptions = {20, 44, 10, 10, 10, 23, 16};

/// A garage of two bus models with every list, lock, label and button of the seven categories.
class GarageTest : public testing_support::EngineTest {
 protected:
  // The 5000 coins cover the dearest basket, seven categories at 500 or 3500 in all, so a test
  // that sets no coins of its own isn't stopped by the balance.
  void SetUp() override {
    EngineTest::SetUp();
    PrefsStore::SetInt(keys::kCoins, 5000);
  }

  // Builds one bus whose options can be told apart by value or by pointer. It must run between
  // BeginBuild and EndBuild, and it hands the bus back inactive, so whoever uses it decides when
  // it is shown.
  CustomizationsGetter* Model(int v) {
    GameObject* bus = Create("Bus" + std::to_string(v));
    auto* g = bus->AddComponent<CustomizationsGetter>();
    g->vehicleID = v;
    g->bodyMaterial = std::make_shared<platform::Material>("Paint");
    g->glassMaterial = std::make_shared<platform::Material>("Glass");
    g->rimMaterial = std::make_shared<platform::Material>("Rims");
    g->caliperMaterial = std::make_shared<platform::Material>("Calipers");
    // The tag keeps the four colour tables apart and k / 64 gives each entry its own green value.
    // Body option 3 is {0.1, 0.046875, 0, 1}, which matches no other entry, so comparing colours
    // identifies the option.
    auto colours = [](int n, float tag) {
      std::vector<Color> table;
      for (int k = 0; k < n; ++k) table.push_back(Color{tag, static_cast<float>(k) / 64.0f, 0, 1});
      return table;
    };
    g->bodyColours = colours(kOptions[0], 0.1f);
    g->glassColours = colours(kOptions[2], 0.2f);
    g->rimsColours = colours(kOptions[3], 0.3f);
    g->caliperColours = colours(kOptions[4], 0.4f);
    // Left and right shapes are separate mesh objects, so a pointer comparison tells the option
    // and the side.
    for (int k = 0; k < kOptions[1]; ++k) {
      g->rimLMeshes.push_back(std::make_shared<platform::Mesh>());
      g->rimRMeshes.push_back(std::make_shared<platform::Mesh>());
    }
    // Starts at 1 because option 0 means no spoiler: 23 options need 22 objects, and option k is
    // spoilers[k - 1].
    for (int k = 1; k < kOptions[5]; ++k) {
      g->spoilers.emplace_back(Create("Spoiler" + std::to_string(k), &bus->transform()));
    }
    // These materials share one name, so tests tell them apart by pointer.
    for (int k = 0; k < kOptions[6]; ++k) {
      g->plateMaterials.push_back(std::make_shared<platform::Material>("Plate"));
    }
    // One wheel is enough here: the tests in this fixture read the rim shape from the front left
    // wheel and leave the other renderers unset.
    g->rimFLRenderer = Create("FL", &bus->transform())->AddComponent<platform::MeshFilter>();
    GameObject* front = Create("Front", &bus->transform());
    g->frontPlate = front->AddComponent<platform::MeshRenderer>();
    g->plateTextFront = Create("Text", &front->transform())->AddComponent<platform::TextMesh>();
    GameObject* back = Create("Back", &bus->transform());
    g->backPlate = back->AddComponent<platform::MeshRenderer>();
    g->plateTextBack = Create("Text", &back->transform())->AddComponent<platform::TextMesh>();
    bus->SetActive(false);
    return g;
  }

  // Points at the garage's own fields rather than copying them, so Build can fill them in and a
  // test reads the very references the garage uses.
  struct Category {
    Ref<platform::Text>* label;
    std::vector<Ref<GameObject>>* locks;
    Ref<GameObject>* hover;
    Ref<GameObject>* first;
    Ref<platform::Scrollbar>* bar;
  };

  // The row order is the category number, so a new row has to go in at the same place as in
  // kOptions and Select. The table is rebuilt on each call, but its pointers lead into the garage
  // and stay good after the return. The garage must exist first.
  Category Parts(int c) {
    CustomizationsManager& g = *garage;
    const std::array<Category, 7> all = {{
        {&g.currentBPText, &g.bodyPaintLocks, &g.paintHover, &g.firstBodyPaintButton,
         &g.paintScrollBar},
        {&g.currentRimText, &g.rimsLocks, &g.rimHover, &g.firstRimBtn, &g.rimScrollBar},
        {&g.currentWPText, &g.windowPaintLocks, &g.glassHover, &g.firstGlassbtn, &g.glassScrollBar},
        {&g.currentRPText, &g.rimsPaintLocks, &g.rimPaintHover, &g.firstRimPaintBtn,
         &g.rimPaintScrollBar},
        {&g.currentCPText, &g.caliperPaintLocks, &g.calipherHover, &g.firstCalipherBtn,
         &g.calipherPaintScrollBar},
        {&g.currentSpoilerText, &g.spoilerLocks, &g.spoilerHover, &g.firstSpoilerBtn,
         &g.spoilerScrollBar},
        {&g.currentNPText, &g.numberPlateLocks, &g.numberPlateHover, &g.firstNumberPlateBtn,
         &g.numberPlateScrollBar},
    }};
    return all[static_cast<std::size_t>(c)];
  }

  // Wires the whole screen between BeginBuild and EndBuild, with the models listed in the order of
  // their bus numbers, so that vehiclesCustomizations[v] is bus v.
  void Build(int models = 2) {
    engine().BeginBuild();
    GameObject* root = platform::CreateUiObject("Garage");
    garage = root->AddComponent<CustomizationsManager>();
    garage->_scTargetManager = root->AddComponent<game::ScrollRectTargetPositioner>();
    for (int v = 0; v < models; ++v) garage->vehiclesCustomizations.emplace_back(Model(v));
    for (int c = 0; c < 7; ++c) {
      Category parts = Parts(c);
      GameObject* list = platform::CreateUiObject("List" + std::to_string(c), &root->transform());
      *parts.label =
          platform::CreateUiObject("Label", &list->transform())->AddComponent<platform::Text>();
      *parts.hover = platform::CreateUiObject("Hover", &list->transform());
      *parts.bar = list->AddComponent<platform::Scrollbar>();
      for (int k = 0; k < kOptions[static_cast<std::size_t>(c)]; ++k) {
        GameObject* button =
            platform::CreateUiObject("Option" + std::to_string(k), &list->transform());
        // Options stand 10 units apart, so the place of the hover mark tells which option it is
        // on: option 7 lies at x = 70.
        button->GetComponent<platform::RectTransform>()->anchoredPosition = {10.0f * k, 0.0f};
        // Option 0 is free and gets no lock object, which shifts the lock list by one: locks[k -
        // 1] belongs to option k.
        if (k == 0) {
          *parts.first = button;
        } else {
          parts.locks->emplace_back(platform::CreateUiObject("Lock", &button->transform()));
        }
      }
    }
    garage->priceText =
        platform::CreateUiObject("Price", &root->transform())->AddComponent<platform::Text>();
    garage->cashText =
        platform::CreateUiObject("Cash", &root->transform())->AddComponent<platform::Text>();
    garage->BuyButton =
        platform::CreateUiObject("Buy", &root->transform())->AddComponent<platform::Button>();
    garage->saveAndLeaveButton = platform::CreateUiObject("Save", &root->transform());
    engine().EndBuild();
  }

  /// Opens the garage on bus `v`, as the showroom's customise button does.
  void Open(int v) {
    // The selection has to be stored before SetCarForCustomisation, which takes the bus to show
    // from it.
    PrefsStore::SetInt(keys::kSelectedBus, v);
    // Resets the total and its label by hand, so a case in a loop doesn't start with the sum of
    // the one before it.
    garage->price = 0;
    garage->priceText->text = "0";
    garage->SetCarForCustomisation();
    Step();
  }

  // Goes through the garage's public method for the category, as a press on an option would.
  // Category 6, the plate, falls to the default branch.
  void Select(int c, int k) {
    switch (c) {
      case 0:
        garage->PaintBodyColour(k);
        break;
      case 1:
        garage->SetRim(k);
        break;
      case 2:
        garage->PaintWindowColour(k);
        break;
      case 3:
        garage->PaintRims(k);
        break;
      case 4:
        garage->PaintCalipers(k);
        break;
      case 5:
        garage->SetSpoiler(k);
        break;
      default:
        garage->SetPlate(k);
        break;
    }
  }

  // Marks an option as bought directly in the store, without touching the coins or the basket.
  static void Buy(int v, int c, int k) {
    PrefsStore::SetInt(keys::kLockFamilies[static_cast<std::size_t>(c)].lockKey(v, k), 1);
  }
  // The default of -1 tells a key that was never created from one that is locked, which holds 0.
  static int Lock(int v, int c, int k) {
    return PrefsStore::GetInt(keys::kLockFamilies[static_cast<std::size_t>(c)].lockKey(v, k), -1);
  }
  // Valid only after Open, which gives the garage its current bus.
  CustomizationsGetter& Shown() { return *garage->currentVehicleCustomisations; }

  CustomizationsManager* garage = nullptr;
};

// The store is filled before Build with one bought paint for bus 1, a body colour of 99 where 20
// options exist, and a usable rim choice. Opening must add the missing keys around these and cope
// with the bad one.
TEST_F(GarageTest, AFirstVisitCreatesEveryLockKeyOfEveryBusAndShowsTheSavedLook) {
  PrefsStore::SetInt(keys::VehicleBodyColourLock(1, 4), 1);  // bought before
  PrefsStore::SetInt(keys::VehicleBodyColour(0), 99);        // from an older, larger garage
  PrefsStore::SetInt(keys::VehicleRims(0), 7);
  Build();
  Open(0);
  for (int v = 0; v < 2; ++v) {
    for (const keys::LockFamily& family : keys::kLockFamilies) {
      for (int k = family.firstOption; k <= family.lastOption; ++k) {
        ASSERT_TRUE(PrefsStore::HasKey(family.lockKey(v, k))) << family.lockKey(v, k);
      }
    }
  }
  EXPECT_EQ(PrefsStore::GetInt(keys::VehicleBodyColourLock(1, 4)), 1) << "never overwritten";
  EXPECT_EQ(PrefsStore::GetInt(keys::kLocksPrefsSet), 1);
  // Bus 0 has bought nothing, so its locks all show. Bus 1's bought paint must not hide one here.
  for (int c = 0; c < 7; ++c) {
    for (const auto& lock : *Parts(c).locks) EXPECT_TRUE(lock->activeSelf());
  }
  // The unusable body colour reads as option 0, as the bus itself shows it.
  EXPECT_EQ(garage->currentBodyPaint, 0);
  EXPECT_EQ(garage->currentRim, 7);
  // On opening, the label counts from 1: option 0 reads "1" and rim 7 reads "8".
  EXPECT_EQ(garage->currentBPText->text, "1");
  EXPECT_EQ(garage->currentRimText->text, "8");
  EXPECT_EQ(garage->currentBPText->color, (Color{0, 1, 0, 1}));
  // The mark sits on the button of rim 7, at 7 * 10 = 70.
  EXPECT_EQ(garage->rimHover->GetComponent<platform::RectTransform>()->anchoredPosition.x, 70.0f);
  EXPECT_TRUE(garage->vehiclesCustomizations[0]->gameObject().activeSelf());
  EXPECT_FALSE(garage->vehiclesCustomizations[1]->gameObject().activeSelf());

  // Bus 1's bought paint shows unlocked for bus 1 only.
  Open(1);
  // Index 3 is the lock of option 4, the bought one; index 2 belongs to option 3, which is still
  // locked.
  EXPECT_FALSE((*Parts(0).locks)[3]->activeSelf());
  EXPECT_TRUE((*Parts(0).locks)[2]->activeSelf());
}

TEST_F(GarageTest, TheBasketCostsFiveHundredForEachCategoryHoldingALockedChoice) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> choices;  // category, option
    int price;
  };
  // The price is 500 times the number of categories whose present choice is locked, not the number
  // of presses: paint 3 and then paint 5 still cost 500, three categories 1500, all seven 3500. In
  // the last case 20 and 23 lie one past the ends of their lists and -1 lies before the start, so
  // those choices change nothing.
  const Case cases[] = {
      {"a locked paint", {{0, 3}}, 500},
      {"a second locked paint", {{0, 3}, {0, 5}}, 500},
      {"back to the free paint", {{0, 3}, {0, 0}}, 0},
      {"a bought rim", {{1, 2}}, 0},
      {"from locked to bought", {{1, 9}, {1, 2}}, 0},
      {"three categories", {{0, 3}, {1, 7}, {5, 2}}, 1500},
      {"every category", {{0, 19}, {1, 43}, {2, 9}, {3, 9}, {4, 9}, {5, 22}, {6, 15}}, 3500},
      {"an option the bus has none of", {{0, 20}, {5, 23}, {1, -1}}, 0},
  };
  Build();
  // Makes rim 2 a bought option before the garage first opens, so creating the lock keys must
  // leave it at 1.
  Buy(0, 1, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(0);
    // Leave goes back to the saved look, so the choices of the previous case don't count towards
    // this one.
    garage->Leave();
    for (auto [category, option] : c.choices) Select(category, option);
    Step();
    EXPECT_EQ(garage->price, c.price);
    EXPECT_EQ(garage->priceText->text, std::to_string(c.price));
    const bool unpaid = c.price > 0;
    // Just one of the two buttons shows at a time: buying while something is owed, saving once
    // nothing is.
    EXPECT_EQ(garage->BuyButton->gameObject().activeSelf(), unpaid);
    EXPECT_EQ(garage->saveAndLeaveButton->activeSelf(), !unpaid)
        << "only free or bought looks save";
  }
  // A locked choice reads red, a free one green; the label counts from 0 once chosen.
  Open(0);
  garage->Leave();
  Select(0, 3);
  EXPECT_EQ(garage->currentBPText->text, "3");
  EXPECT_EQ(garage->currentBPText->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(Shown().bodyMaterial->color, Shown().bodyColours[3]) << "previewed at once";
  // Rim 2 was bought above, so it reads green although it isn't the free option 0.
  Select(1, 2);
  EXPECT_EQ(garage->currentRimText->color, (Color{0, 1, 0, 1}));
}

TEST_F(GarageTest, BuyingUnlocksTheChoicesForThisBusOnly) {
  Build();
  // Exactly the price of three locked categories, 3 * 500, so this also checks that a balance
  // equal to the price is enough and ends at 0.
  PrefsStore::SetInt(keys::kCoins, 1500);
  Open(1);
  Select(0, 3);
  Select(1, 7);
  Select(5, 2);
  ASSERT_EQ(garage->price, 1500);
  garage->BuyCustomizations();
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 0);
  EXPECT_EQ(Lock(1, 0, 3), 1);
  EXPECT_EQ(Lock(1, 1, 7), 1);
  EXPECT_EQ(Lock(1, 5, 2), 1);
  // Expecting 0 rather than the -1 of a missing key also shows that opening bus 1 created the
  // locks of bus 0.
  EXPECT_EQ(Lock(0, 0, 3), 0) << "bus 0 keeps its own locks";
  EXPECT_EQ(Lock(1, 0, 4), 0);
  // The lock object of option 3 disappears right after the purchase, without opening the garage
  // again.
  EXPECT_FALSE((*Parts(0).locks)[2]->activeSelf());
  EXPECT_EQ(garage->price, 0);
  EXPECT_EQ(garage->priceText->text, "0");
  EXPECT_FALSE(garage->BuyButton->interactable);
  for (int c = 0; c < 7; ++c) EXPECT_FALSE(garage->Unpaid(c));
  EXPECT_EQ(garage->currentSpoilerText->color, (Color{0, 1, 0, 1}));
  Step();
  EXPECT_TRUE(garage->saveAndLeaveButton->activeSelf());
  EXPECT_EQ(garage->cashText->text, "0");
  // Bought is not saved: the look is stored by saving.
  EXPECT_EQ(PrefsStore::GetInt(keys::VehicleBodyColour(1)), 0);
}

TEST_F(GarageTest, ABasketTheCoinsDoNotCoverOrThatIsNoPriceBuysNothing) {
  struct Case {
    const char* what;
    int coins;
    int categories;   // locked choices made
    int forcedPrice;  // a price set from outside the garage's sums; -1 keeps its own
  };
  // Three locked choices cost 1500, one more than 1499. An empty basket costs 0, which a balance
  // of -10 still doesn't cover. Subtracting a basket of -500 from 1000 coins would pay out 500, so
  // a negative price has to be refused too.
  const Case cases[] = {
      {"one coin short", 1499, 3, -1},
      {"a negative balance, even for an empty basket", -10, 0, -1},
      {"a negative basket", 1000, 0, -500},
      {"a basket no choices add up to", 100000000, 1, 2000000000},
  };
  // The cases share one garage, so a purchase that slipped through would leave option 1 unlocked
  // and upset the cases after it.
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrefsStore::SetInt(keys::kCoins, c.coins);
    Open(0);
    garage->Leave();
    // Here k is the category and the option is 1 throughout, so three categories mean paint 1, rim
    // 1 and glass 1. The lock checks below rely on the same pairing.
    for (int k = 0; k < c.categories; ++k) Select(k, 1);
    if (c.forcedPrice != -1) garage->price = c.forcedPrice;
    // Read after the forced price is in place, so the check below shows that a refused purchase
    // leaves the basket as it was.
    const int price = garage->price;
    garage->BuyCustomizations();
    EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), c.coins);
    EXPECT_EQ(garage->price, price);
    for (int k = 0; k < c.categories; ++k) {
      EXPECT_EQ(Lock(0, k, 1), 0);
      EXPECT_TRUE(garage->Unpaid(k));
    }
  }
}

TEST_F(GarageTest, LeavingWithoutSavingRestoresTheSavedLookAndKeepsWhatWasBought) {
  PrefsStore::SetInt(keys::VehicleBodyColour(0), 2);
  PrefsStore::SetInt(keys::VehicleSpoiler(0), 4);
  Build();
  Open(0);
  Select(0, 6);
  // Taking the spoiler off is free, so the basket holds only paint 6. Both changes differ from the
  // saved look, which gives Leave two things to restore.
  Select(5, 0);
  garage->BuyCustomizations();
  ASSERT_EQ(Shown().bodyMaterial->color, Shown().bodyColours[6]);
  garage->Leave();
  EXPECT_EQ(Shown().bodyMaterial->color, Shown().bodyColours[2]);
  // Spoiler option 4 is object 3 in the list, since "none" has no object.
  EXPECT_TRUE(Shown().spoilers[3]->activeSelf());
  EXPECT_EQ(garage->currentBodyPaint, 2);
  EXPECT_EQ(garage->currentSpoiler, 4);
  EXPECT_EQ(PrefsStore::GetInt(keys::VehicleBodyColour(0)), 2);
  EXPECT_EQ(Lock(0, 0, 6), 1) << "bought stays bought";
  for (int c = 0; c < 7; ++c) EXPECT_FALSE(garage->Unpaid(c));
}

TEST_F(GarageTest, SavingStoresEveryCategoryAndEveryModeSeesIt) {
  // Seven different numbers, each within its own category's range, so two categories storing under
  // each other's keys would show up.
  const std::array<int, 7> chosen = {4, 11, 3, 2, 5, 9, 7};
  Build();
  // Unlocks the choices first, because saving is refused while a locked one is on show.
  for (int c = 0; c < 7; ++c) Buy(1, c, chosen[static_cast<std::size_t>(c)]);
  Open(1);
  for (int c = 0; c < 7; ++c) Select(c, chosen[static_cast<std::size_t>(c)]);
  garage->SaveSettingsAndLeave();
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(PrefsStore::GetInt(keys::kLockFamilies[static_cast<std::size_t>(c)].optionKey(1)),
              chosen[static_cast<std::size_t>(c)]);
    EXPECT_EQ(garage->CurrentOption(c), chosen[static_cast<std::size_t>(c)]);
  }
  EXPECT_EQ(PrefsStore::GetInt(keys::VehicleBodyColour(0)), 0) << "the other bus keeps its look";
  // A bus spawned later (any mode's) wears the saved look.
  engine().BeginBuild();
  // A second model with the same vehicleID, activated during the build, has to find the look in
  // the store by itself, as the garage holds no reference to it.
  CustomizationsGetter* spawned = Model(1);
  spawned->gameObject().SetActive(true);
  engine().EndBuild();
  EXPECT_EQ(spawned->bodyMaterial->color, spawned->bodyColours[4]);
  EXPECT_EQ(spawned->rimFLRenderer->mesh, spawned->rimLMeshes[11]);
  // Saved spoiler option 9 is object 8.
  EXPECT_TRUE(spawned->spoilers[8]->activeSelf());
  EXPECT_EQ(spawned->backPlate->sharedMaterial(), spawned->plateMaterials[7]);
}

TEST_F(GarageTest, NothingIsSavedWhileALockedChoiceIsUnpaid) {
  Build();
  Open(0);
  // Option 8 was never bought. The save must be refused as a whole, leaving the stored colour at 0
  // and the choice still marked unpaid.
  Select(0, 8);
  garage->SaveSettingsAndLeave();
  EXPECT_EQ(PrefsStore::GetInt(keys::VehicleBodyColour(0)), 0);
  EXPECT_TRUE(garage->Unpaid(0));
  EXPECT_TRUE(LogContains("saves nothing while a locked option is on show"));
}

TEST_F(GarageTest, ThePlateTextIsStoredAsTypedWithinThePlateAndShownOnBothPlates) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // Control characters are dropped and the text is cut at 20 characters: "THIS TEXT IS FAR TOO" is
  // exactly 20 long, and the text with the quote loses its last two dashes. The literal with \x7f
  // is split because a D straight after it would be read as part of the hex escape.
  const Case cases[] = {
      {"KERB 42", "KERB 42"},
      {"THIS TEXT IS FAR TOO LONG FOR A PLATE", "THIS TEXT IS FAR TOO"},
      {"A\tB\nC\x7f"
       "D",
       "ABCD"},
      {"'; DROP TABLE prefs;--", "'; DROP TABLE prefs;"},
      {"", ""},
  };
  Build();
  // Bus 0 is opened first so that its default plate text gets stored; the last check then shows
  // that editing bus 1 left it alone.
  Open(0);
  Open(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    garage->SetPlateText(c.typed);
    EXPECT_EQ(PrefsStore::GetString(keys::VehiclePlateText(1)), c.stored);
    EXPECT_LE(c.stored.size(), game::kPlateTextLength);
    EXPECT_EQ(Shown().plateTextFront->text, c.stored);
    EXPECT_EQ(Shown().plateTextBack->text, c.stored);
  }
  // Free and kept at once, without saving.
  garage->SetPlateText("KEPT");
  // Leave undoes unsaved choices, but the plate text was stored when it was set and so has to
  // survive it.
  garage->Leave();
  EXPECT_EQ(PrefsStore::GetString(keys::VehiclePlateText(1)), "KEPT");
  EXPECT_EQ(Shown().plateTextBack->text, "KEPT");
  EXPECT_EQ(PrefsStore::GetString(keys::VehiclePlateText(0)), "Brindlecraft Studios");
}

TEST_F(GarageTest, AStoredBusTheGarageHasNoModelOfOpensBusZero) {
  Build();
  // With two models, 2 is the first index past the end; -1 and 1000000 cover a negative and a far
  // too large number.
  for (int stored : {2, -1, 1000000}) {
    SCOPED_TRACE(stored);
    Open(stored);
    EXPECT_EQ(garage->currentVehicle, 0);
    EXPECT_EQ(garage->currentVehicleCustomisations.get(), garage->vehiclesCustomizations[0].get());
  }
  EXPECT_TRUE(LogContains("is not one of the game's buses"));
}

TEST_F(GarageTest, EachTabShowsItsPortionAndCamera) {
  Build();
  engine().BeginBuild();
  // Build leaves cameras and portions unset, so this test adds them in a second build before it
  // opens a tab.
  for (auto* cam : {&garage->bodyPaintCam, &garage->rimsCam, &garage->windowCam,
                    &garage->spoilerCam, &garage->numberPlateCam}) {
    *cam = Create("Cam");
  }
  for (auto* portion :
       {&garage->bodyPaintPortion, &garage->rimsPortion, &garage->windowPaintPortion,
        &garage->rimsPaintPortion, &garage->caliperPaintPortion, &garage->spoilerPortion,
        &garage->numberPlatePortion}) {
    *portion = Create("Portion");
  }
  engine().EndBuild();
  // Rims, rim paint and calipers share the rims camera, so tabs 1, 3 and 4 name the same object
  // here.
  const std::array<GameObject*, 7> cameras = {garage->bodyPaintCam.get(),  garage->rimsCam.get(),
                                              garage->windowCam.get(),     garage->rimsCam.get(),
                                              garage->rimsCam.get(),       garage->spoilerCam.get(),
                                              garage->numberPlateCam.get()};
  const std::array<GameObject*, 7> portions = {
      garage->bodyPaintPortion.get(),    garage->rimsPortion.get(),
      garage->windowPaintPortion.get(),  garage->rimsPaintPortion.get(),
      garage->caliperPaintPortion.get(), garage->spoilerPortion.get(),
      garage->numberPlatePortion.get()};
  for (int tab = 0; tab < 7; ++tab) {
    garage->OpenPortion(tab);
    for (int other = 0; other < 7; ++other) {
      EXPECT_EQ(portions[static_cast<std::size_t>(other)]->activeSelf(), other == tab);
      // Compares the camera objects rather than the tab numbers: opening tab 1 also leaves the
      // camera of tabs 3 and 4 on, as it is the same one.
      EXPECT_EQ(cameras[static_cast<std::size_t>(other)]->activeSelf(),
                cameras[static_cast<std::size_t>(other)] == cameras[static_cast<std::size_t>(tab)]);
    }
  }
  // 7 is one past the last tab. It selects nothing, so every portion and camera goes off.
  garage->OpenPortion(7);
  for (GameObject* portion : portions) EXPECT_FALSE(portion->activeSelf());
  for (GameObject* camera : cameras) EXPECT_FALSE(camera->activeSelf());
}

}  // namespace
