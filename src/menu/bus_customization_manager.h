#pragma once
// The garage: the player restyles the bus chosen in the showroom. Every choice
// is previewed on the bus's garage model at once. Option 0 of each category is
// free, every other option is locked per bus until bought; the locked options
// on show make up a basket of 500 coins per category, and buying it unlocks
// them for this bus only. Saving stores the choices, which every mode's bus then
// wears (CustomizationsGetter). The plate text is free and stored as it is typed.
#include <string>
#include <vector>

#include "menu/customizations_getter.h"
#include "menu/scroll_rect_target_positioner.h"
#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_text.h"

namespace game {

class CustomizationsManager : public platform::Behaviour {
 public:
  /// What one category of the basket costs while it holds a locked option.
  static constexpr int kCategoryPrice = 500;
  static constexpr int kCategories = CustomizationsGetter::kParts;

  // Categories 0..6: body paint, rims, window paint, rim paint, caliper paint, spoiler, plate.
  platform::Ref<platform::GameObject> bodyPaintPortion, rimsPortion, windowPaintPortion,
      rimsPaintPortion, caliperPaintPortion, spoilerPortion, numberPlatePortion;
  platform::Ref<platform::GameObject> bodyPaintImage, rimsPortionImage, windowPaintImage,
      rimsPaintImage, caliperPaintImage, spoilerImage, numberPlateImage;
  /// Rims, rim paint and caliper paint share rimsCam.
  platform::Ref<platform::GameObject> bodyPaintCam, rimsCam, windowCam, spoilerCam, numberPlateCam;
  platform::Ref<platform::Text> currentBPText, currentRimText, currentWPText, currentRPText,
      currentCPText, currentSpoilerText, currentNPText;
  /// Overlay k - 1 locks option k and is a child of that option's button.
  std::vector<platform::Ref<platform::GameObject>> bodyPaintLocks, rimsLocks, windowPaintLocks,
      rimsPaintLocks, caliperPaintLocks, spoilerLocks, numberPlateLocks;
  platform::Ref<platform::Scrollbar> paintScrollBar, rimScrollBar, glassScrollBar,
      rimPaintScrollBar, calipherPaintScrollBar, spoilerScrollBar, numberPlateScrollBar;
  platform::Ref<platform::GameObject> paintHover, rimHover, glassHover, rimPaintHover,
      calipherHover, spoilerHover, numberPlateHover;
  platform::Ref<platform::GameObject> firstBodyPaintButton, firstRimBtn, firstGlassbtn,
      firstRimPaintBtn, firstCalipherBtn, firstSpoilerBtn, firstNumberPlateBtn;

  /// The garage's bus models, by bus index.
  std::vector<platform::Ref<CustomizationsGetter>> vehiclesCustomizations;
  platform::Ref<CustomizationsGetter> currentVehicleCustomisations;
  /// Tinted with body paint 1 of the bus on show (the first button with paint 0).
  platform::Ref<platform::GameObject> secondBodyPaintButton;
  platform::Ref<platform::Text> numberPlateTextField;
  /// Where the player types the plate text; it starts from the stored text (optional).
  platform::Ref<platform::InputField> plateTextInput;
  /// The row of category tabs.
  platform::Ref<platform::Scrollbar> optionsScrollBar;
  platform::Ref<ScrollRectTargetPositioner> _scTargetManager;
  int currentVehicle = 0;
  int currentBodyPaint = 0, currentRim = 0, currentWindowPaint = 0, currentRimsPaint = 0,
      currentCaliper = 0, currentSpoiler = 0, currentPlate = 0;
  /// The garage; the first one created keeps the place.
  static inline platform::Ref<CustomizationsManager> instance;
  /// The basket's price in coins.
  int price = 0;
  platform::Ref<platform::Text> priceText;
  platform::Ref<platform::Button> BuyButton;
  platform::Ref<platform::GameObject> saveAndLeaveButton;
  /// Set while the category's option on show is locked and counted in the price.
  bool unpaidBPSelected = false, unpaidRimSelected = false, unpaidWPSelected = false,
       unpaidRPSelected = false, unpaidCPSelected = false, unpaidSpoilerSelected = false,
       unpaidNPSelected = false;
  platform::Ref<platform::Text> cashText;

  /// The garage's screen and its stage of models and cameras, shown by Open and hidden by Close.
  platform::Ref<platform::GameObject> garagePanel;
  platform::Ref<platform::GameObject> garageStage;
  /// Runs when the garage closes, so the menu can show what it hid.
  platform::EventList onClosed;

  void Awake() override;
  void Update() override;

  /// Loads bus "SelectedBus" into the garage in its saved look.
  void SetCarForCustomisation();
  void Startfunction();
  /// Shows category 0..6: its panel, header and camera.
  void OpenPortion(int portionToOpen);
  /// Scrolls the tab row to tab `s_index` of 6.
  void scrollIndex(int s_index);
  void PaintBodyColour(int colourID);
  void SetRim(int rimID);
  void PaintWindowColour(int windowColourID);
  void PaintRims(int rimColourID);
  void PaintCalipers(int caliperColourID);
  void SetSpoiler(int spoilerID);
  void SetPlate(int plateID);
  /// Stores and shows a plate text (cut to the plate and cleaned of what it can't print).
  void SetPlateText(const std::string& text);
  /// Pays for the basket, when the coins cover it.
  void BuyCustomizations();
  /// Stores the options on show (never while one is unpaid).
  void SaveSettingsAndLeave();
  /// Drops the options not saved: the bus shows its saved look again.
  void Leave();

  /// Shows the garage's screen and stage.
  void Open();
  /// Hides them and runs onClosed.
  void Close();

  /// The option on show in category `c` (0..6).
  [[nodiscard]] int CurrentOption(int c) const;
  /// True while category `c` holds a locked option counted in the price.
  [[nodiscard]] bool Unpaid(int c) const;

 private:
  struct Category;
  Category Parts(int c);
  void Select(int c, int k);
  void CreateLockKeys() const;
  void ShowLocks();
  void PlaceHover(Category& parts, int option);
  void ShowPrice();
  void ClearUnpaid();
};

}  // namespace game
