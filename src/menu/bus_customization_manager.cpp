/*
 * Runs the garage over numbered categories, whose separate fields Parts gathers into one record so
 * that the same loops serve them all. SetCarForCustomisation picks the bus and then loads its
 * locks, labels and hover marks. Select previews an option and, when it is locked, marks the
 * category unpaid and adds to the shared price. BuyCustomizations unlocks the previewed options,
 * and SaveSettingsAndLeave stores them as the bus's look once nothing is unpaid. Update chooses
 * between the save and buy buttons from the unpaid flags each frame.
 */
#include "menu/bus_customization_manager.h"

#include <array>

#include "menu/plate_text.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"
#include "ui/attention_pop.h"

namespace game {

using platform::GameObject;
using platform::PrefsStore;
using platform::Ref;
using Part = CustomizationsGetter::Part;

namespace {

const platform::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const platform::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// There is no range check: c must be a valid category index, in the same order as in Parts.
const prefs_keys::LockFamily& Family(int c) {
  return prefs_keys::kLockFamilies[static_cast<std::size_t>(c)];
}

void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

void SetLabel(const Ref<platform::Text>& label, int number, const platform::Color& colour) {
  if (!label) return;
  label->text = std::to_string(number);
  label->color = colour;
}

}  // namespace

/// The scene parts and the state of one category, as the garage's fields hold them.
struct CustomizationsManager::Category {
  Part part;
  // These members are references, so a write through a Category changes the manager's own fields,
  // and the record must not outlive the manager.
  Ref<GameObject>& portion;
  Ref<GameObject>& image;
  Ref<GameObject>& camera;
  Ref<platform::Text>& label;
  std::vector<Ref<GameObject>>& locks;
  Ref<platform::Scrollbar>& scrollbar;
  Ref<GameObject>& hover;
  Ref<GameObject>& first;
  int& current;
  bool& unpaid;
};

// The case numbers must agree with kLockFamilies, CurrentOption, Unpaid and the indices the public
// setters pass to Select. An index outside 0 to 5 yields the plate, so a range check has to come
// before the call where the index is not known to be valid.
CustomizationsManager::Category CustomizationsManager::Parts(int c) {
  switch (c) {
    case 0:
      return {Part::BodyColour,     bodyPaintPortion, bodyPaintImage,  bodyPaintCam,
              currentBPText,        bodyPaintLocks,   paintScrollBar,  paintHover,
              firstBodyPaintButton, currentBodyPaint, unpaidBPSelected};
    case 1:
      return {Part::Rims,   rimsPortion, rimsPortionImage, rimsCam,    currentRimText,   rimsLocks,
              rimScrollBar, rimHover,    firstRimBtn,      currentRim, unpaidRimSelected};
    case 2:
      return {Part::GlassColour, windowPaintPortion, windowPaintImage, windowCam,
              currentWPText,     windowPaintLocks,   glassScrollBar,   glassHover,
              firstGlassbtn,     currentWindowPaint, unpaidWPSelected};
    case 3:
      return {Part::RimsColour, rimsPaintPortion, rimsPaintImage,    rimsCam,
              currentRPText,    rimsPaintLocks,   rimPaintScrollBar, rimPaintHover,
              firstRimPaintBtn, currentRimsPaint, unpaidRPSelected};
    case 4:
      return {Part::CaliperColour, caliperPaintPortion, caliperPaintImage,      rimsCam,
              currentCPText,       caliperPaintLocks,   calipherPaintScrollBar, calipherHover,
              firstCalipherBtn,    currentCaliper,      unpaidCPSelected};
    case 5:
      return {Part::Spoiler,      spoilerPortion, spoilerImage,         spoilerCam,
              currentSpoilerText, spoilerLocks,   spoilerScrollBar,     spoilerHover,
              firstSpoilerBtn,    currentSpoiler, unpaidSpoilerSelected};
    default:
      return {Part::Plate,         numberPlatePortion, numberPlateImage,     numberPlateCam,
              currentNPText,       numberPlateLocks,   numberPlateScrollBar, numberPlateHover,
              firstNumberPlateBtn, currentPlate,       unpaidNPSelected};
  }
}

void CustomizationsManager::Awake() {
  // A manager that wakes while another is registered leaves that one in place.
  if (!instance) instance = this;
}

void CustomizationsManager::Update() {
  bool anyUnpaid = false;
  for (int c = 0; c < kCategories; ++c) anyUnpaid = anyUnpaid || Unpaid(c);
  // The two buttons exclude each other: one unpaid category is enough to hide saving and offer
  // buying.
  Show(saveAndLeaveButton, !anyUnpaid);
  if (BuyButton) BuyButton->gameObject().SetActive(anyUnpaid);
  if (cashText) cashText->text = std::to_string(PrefsStore::GetInt(prefs_keys::kCoins));
}

void CustomizationsManager::SetCarForCustomisation() {
  if (vehiclesCustomizations.empty()) {
    platform::Log::Error("The garage has no bus models to show");
    return;
  }
  // A stored bus the garage has no model of (an older build, a damaged store) shows bus 0.
  const int v = saved_numbers::SelectedBus(static_cast<int>(vehiclesCustomizations.size()));
  // ShowLocks and Startfunction build their store keys from this index, so it is set before either
  // runs.
  currentVehicle = v;
  currentVehicleCustomisations = vehiclesCustomizations[static_cast<std::size_t>(v)];
  // The chosen model is hidden too, so that showing it again is a fresh activation even when the
  // same bus was already on show. SaveSettingsAndLeave and Leave need this to bring back the saved
  // look.
  for (const auto& model : vehiclesCustomizations) {
    if (model) model->gameObject().SetActive(false);
  }
  // Showing the model dresses it in its saved look.
  if (currentVehicleCustomisations) currentVehicleCustomisations->gameObject().SetActive(true);
  if (!PrefsStore::HasKey(prefs_keys::kLocksPrefsSet)) CreateLockKeys();
  ShowLocks();
  Startfunction();
}

void CustomizationsManager::CreateLockKeys() const {
  const int buses = static_cast<int>(vehiclesCustomizations.size());
  for (int bus = 0; bus < buses; ++bus) {
    for (const prefs_keys::LockFamily& family : prefs_keys::kLockFamilies) {
      for (int k = family.firstOption; k <= family.lastOption; ++k) {
        const std::string key = family.lockKey(bus, k);
        // An existing key keeps its value, so options already bought stay unlocked.
        if (!PrefsStore::HasKey(key)) PrefsStore::SetInt(key, 0);
      }
    }
  }
  // The marker is written last, so it is set only after the loops have gone through all the keys.
  PrefsStore::SetInt(prefs_keys::kLocksPrefsSet, 1);
}

void CustomizationsManager::ShowLocks() {
  for (int c = 0; c < kCategories; ++c) {
    Category parts = Parts(c);
    // All overlays come back first, so the unlocked options of a previously shown bus do not carry
    // over; only a stored 1 hides one again.
    for (const auto& overlay : parts.locks) Show(overlay, true);
    const prefs_keys::LockFamily& family = Family(c);
    for (int k = family.firstOption; k <= family.lastOption; ++k) {
      // Option 0 has no overlay, so option 3 uses locks[2]. A k of 0 would wrap to a huge index
      // and fail the size check below.
      const auto index = static_cast<std::size_t>(k - 1);
      if (index < parts.locks.size() && PrefsStore::GetInt(family.lockKey(currentVehicle, k)) == 1)
        Show(parts.locks[index], false);
    }
  }
}

void CustomizationsManager::Startfunction() {
  OpenPortion(0);
  CustomizationsGetter* model = currentVehicleCustomisations.get();
  for (int c = 0; c < kCategories; ++c) {
    Category parts = Parts(c);
    // The same check the bus makes: an option it lacks reads as option 0.
    parts.current = model ? model->SavedOption(parts.part)
                          : PrefsStore::GetInt(Family(c).optionKey(currentVehicle));
    SetLabel(parts.label, parts.current + 1, kGreen);
    // The marker is placed for every category now, although only the first portion is open, so
    // each is right when its portion opens.
    PlaceHover(parts, parts.current);
  }
  const std::string plateText =
      model ? model->SavedPlateText()
            : CleanPlateText(PrefsStore::GetString(prefs_keys::VehiclePlateText(currentVehicle)));
  // Filling the field silently keeps its change listeners from running for a text the player did
  // not type.
  if (plateTextInput) plateTextInput->SetTextWithoutNotify(plateText);
  if (numberPlateTextField) numberPlateTextField->text = plateText;
  if (!model) return;
  const std::vector<platform::Color>& paints = model->bodyColours;
  // Only the first two paint buttons take their colour from the model; a shorter paint list leaves
  // the remaining button as it is.
  const std::pair<const Ref<GameObject>*, std::size_t> tinted[] = {{&firstBodyPaintButton, 0},
                                                                   {&secondBodyPaintButton, 1}};
  for (auto [button, k] : tinted) {
    platform::Image* image = *button ? (*button)->GetComponent<platform::Image>() : nullptr;
    if (image && k < paints.size()) image->color = paints[k];
  }
}

void CustomizationsManager::OpenPortion(int portionToOpen) {
  for (int c = 0; c < kCategories; ++c) {
    Category parts = Parts(c);
    Show(parts.portion, false);
    Show(parts.image, false);
  }
  // Five cameras serve all the categories, as rims, rim colour and calipers share rimsCam. All are
  // switched off before the chosen one comes on, so no two of them stay active together.
  for (const auto* cam : {&bodyPaintCam, &rimsCam, &windowCam, &spoilerCam, &numberPlateCam}) {
    Show(*cam, false);
  }
  // An index out of range therefore closes everything and opens nothing.
  if (portionToOpen < 0 || portionToOpen >= kCategories) return;
  Category parts = Parts(portionToOpen);
  Show(parts.portion, true);
  Show(parts.image, true);
  Show(parts.camera, true);
}

void CustomizationsManager::scrollIndex(int s_index) {
  if (_scTargetManager && optionsScrollBar) {
    _scTargetManager->ScrollToSpecificObject(s_index, 6, *optionsScrollBar);
  }
}

void CustomizationsManager::PaintBodyColour(int colourID) { Select(0, colourID); }
void CustomizationsManager::SetRim(int rimID) { Select(1, rimID); }
void CustomizationsManager::PaintWindowColour(int windowColourID) { Select(2, windowColourID); }
void CustomizationsManager::PaintRims(int rimColourID) { Select(3, rimColourID); }
void CustomizationsManager::PaintCalipers(int caliperColourID) { Select(4, caliperColourID); }
void CustomizationsManager::SetSpoiler(int spoilerID) { Select(5, spoilerID); }
void CustomizationsManager::SetPlate(int plateID) { Select(6, plateID); }

// Previews option k of category c on the model and updates label, scroll position, hover mark and
// price. Nothing is stored here: the choice lives in the category's current field until it is
// bought or saved.
void CustomizationsManager::Select(int c, int k) {
  CustomizationsGetter* model = currentVehicleCustomisations.get();
  const prefs_keys::LockFamily& family = Family(c);
  // An option this bus has no part for, or no lock key for, is no option.
  if (!model || k < 0 || k >= model->OptionCount(Parts(c).part) || k > family.lastOption) return;
  Category parts = Parts(c);
  parts.current = k;
  model->ShowOption(parts.part, k);
  // The spoiler list holds the spoilers, not the "none" before them.
  const int listLength = model->OptionCount(parts.part) - (parts.part == Part::Spoiler ? 1 : 0);
  if (_scTargetManager && parts.scrollbar) {
    _scTargetManager->ScrollToSpecificObject(k, listLength, *parts.scrollbar);
  }
  PlaceHover(parts, k);
  // Option 0 is free and has no lock to look up; another option counts as locked until its key
  // holds 1.
  const bool locked = k != 0 && PrefsStore::GetInt(family.lockKey(currentVehicle, k)) != 1;
  if (locked) {
    SetLabel(parts.label, k, kRed);
    if (auto* attention = parts.label ? parts.label->GetComponent<AttentionPop>() : nullptr) {
      attention->Pop();
    }
    // The flag makes a category count once: locked option 3 followed by locked option 5 adds
    // kCategoryPrice a single time, and an owned option chosen next takes it off again.
    if (!parts.unpaid) {
      price += kCategoryPrice;
      ShowPrice();
      parts.unpaid = true;
    }
    // A purchase leaves the button disabled, so a new locked choice has to enable it again.
    if (BuyButton) BuyButton->interactable = true;
    return;
  }
  SetLabel(parts.label, k, kGreen);
  // The price comes off only when this category had added it; moving between owned options leaves
  // it alone.
  if (parts.unpaid) {
    price -= kCategoryPrice;
    ShowPrice();
    parts.unpaid = false;
  }
}

// Option 0 has its own button. For another option the button is the parent of its lock overlay, so
// overlays must be direct children of their option buttons. If no button is found, the marker
// stays where it was.
void CustomizationsManager::PlaceHover(Category& parts, int option) {
  GameObject* target = nullptr;
  if (option == 0) {
    target = parts.first.get();
  } else if (static_cast<std::size_t>(option - 1) < parts.locks.size() &&
             parts.locks[static_cast<std::size_t>(option - 1)]) {
    platform::Transform* button =
        parts.locks[static_cast<std::size_t>(option - 1)]->transform().parent();
    target = button ? &button->gameObject() : nullptr;
  }
  if (!target || !parts.hover) return;
  auto* marker = parts.hover->GetComponent<platform::RectTransform>();
  auto* place = target->GetComponent<platform::RectTransform>();
  // An anchored position is relative to the rect's anchors, so marker and button line up only when
  // their parents and anchors match.
  if (marker && place) marker->anchoredPosition = place->anchoredPosition;
}

void CustomizationsManager::ShowPrice() {
  if (priceText) priceText->text = std::to_string(price);
}

// The text is stored at once, outside the basket, so Leave does not undo it as it does the
// previewed options.
void CustomizationsManager::SetPlateText(const std::string& text) {
  const std::string key = prefs_keys::VehiclePlateText(currentVehicle);
  PrefsStore::SetString(key, CleanPlateText(text));
  // Reading the text back makes the input, the label and the model show the cleaned form instead
  // of what was typed.
  const std::string stored = PrefsStore::GetString(key);
  if (plateTextInput) plateTextInput->SetTextWithoutNotify(stored);
  if (numberPlateTextField) numberPlateTextField->text = stored;
  // Both plates at once: the garage's plate camera looks at the back one.
  if (CustomizationsGetter* model = currentVehicleCustomisations.get()) {
    model->ShowPlateText(model->plateTextFront.get(), stored);
    model->ShowPlateText(model->plateTextBack.get(), stored);
  }
}

void CustomizationsManager::BuyCustomizations() {
  const int coins = PrefsStore::GetInt(prefs_keys::kCoins);
  // A basket below nothing could only pay the player; one the garage can't add up to is no basket.
  if (price < 0 || price > kCategories * kCategoryPrice) {
    platform::Log::Warning("The garage's basket of " + std::to_string(price) +
                           " coins is not a price; nothing is bought");
    return;
  }
  // With too few coins the basket, the unpaid flags and the coins all stay as they are.
  if (coins < price) return;
  for (int c = 0; c < kCategories; ++c) {
    Category parts = Parts(c);
    const int option = parts.current;
    if (option <= 0 || option > Family(c).lastOption) continue;
    // This also covers categories whose shown option is already owned; writing 1 again changes
    // nothing there, and such an option adds nothing to the price.
    PrefsStore::SetInt(Family(c).lockKey(currentVehicle, option), 1);
    if (static_cast<std::size_t>(option - 1) < parts.locks.size()) {
      Show(parts.locks[static_cast<std::size_t>(option - 1)], false);
    }
  }
  // price must still hold the basket here, so it is zeroed only after the subtraction.
  PrefsStore::SetInt(prefs_keys::kCoins, coins - price);
  price = 0;
  ShowPrice();
  if (BuyButton) BuyButton->interactable = false;
  for (int c = 0; c < kCategories; ++c) {
    Category parts = Parts(c);
    if (parts.label) parts.label->color = kGreen;
  }
  // With the flags cleared, Update swaps the buy button for the save button. The options are now
  // owned, but they become the bus's saved look only through SaveSettingsAndLeave.
  ClearUnpaid();
}

void CustomizationsManager::SaveSettingsAndLeave() {
  // All categories are checked before the first write, so a refusal never leaves a half-saved
  // look.
  for (int c = 0; c < kCategories; ++c) {
    // Its button is hidden then; a call from elsewhere must not save an option nobody paid for.
    if (Unpaid(c)) {
      platform::Log::Warning("The garage saves nothing while a locked option is on show");
      return;
    }
  }
  for (int c = 0; c < kCategories; ++c) {
    PrefsStore::SetInt(Family(c).optionKey(currentVehicle), CurrentOption(c));
  }
  // Reloads the bus from the keys just written, so model, labels and hover marks show the stored
  // look.
  SetCarForCustomisation();
  ClearUnpaid();
}

// Loads the saved options again, which discards previews that were not saved; locks already bought
// stay open.
void CustomizationsManager::Leave() {
  SetCarForCustomisation();
  ClearUnpaid();
}

void CustomizationsManager::ClearUnpaid() {
  for (int c = 0; c < kCategories; ++c) Parts(c).unpaid = false;
}

// Shows the stage and the panel only; choosing the bus and loading its locks is left to
// SetCarForCustomisation.
void CustomizationsManager::Open() {
  Show(garageStage, true);
  Show(garagePanel, true);
  // Over whatever the menu shows.
  if (garagePanel) garagePanel->transform().SetAsLastSibling();
}

void CustomizationsManager::Close() {
  Show(garagePanel, false);
  Show(garageStage, false);
  // Listeners run once the panel and the stage are already hidden.
  onClosed.Invoke();
}

// The order must match Parts: index 3 is the rim colour in both. An index out of range gives 0,
// the free option.
int CustomizationsManager::CurrentOption(int c) const {
  const std::array<int, kCategories> current = {
      currentBodyPaint, currentRim,     currentWindowPaint, currentRimsPaint,
      currentCaliper,   currentSpoiler, currentPlate};
  return c >= 0 && c < kCategories ? current[static_cast<std::size_t>(c)] : 0;
}

// Copies the flags in the order of Parts, which keeps the method const; an index out of range
// reads as paid.
bool CustomizationsManager::Unpaid(int c) const {
  const std::array<bool, kCategories> unpaid = {
      unpaidBPSelected, unpaidRimSelected,     unpaidWPSelected, unpaidRPSelected,
      unpaidCPSelected, unpaidSpoilerSelected, unpaidNPSelected};
  return c >= 0 && c < kCategories && unpaid[static_cast<std::size_t>(c)];
}

}  // namespace game
