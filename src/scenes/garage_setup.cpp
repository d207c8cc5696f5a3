#include "scenes/garage_setup.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "menu/plate_text.h"
#include "platform/present/camera.h"
#include "platform/present/light.h"
#include "platform/present/render_settings.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_raw_image.h"
#include "platform/present/ui/ui_rect_mask.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_scroll_rect.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "scenes/bus_templates.h"
#include "scenes/scene_kit.h"
#include "scenes/ui_kit.h"
#include "ui/attention_pop.h"
#include "ui/scrollbar_fit.h"
#include "ui/upright_place.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;

namespace {

/// Far from the menu's own stage, so neither camera sees the other's buses.
const Vec3 kStagePlace{2000.0f, 0.0f, 0.0f};
/// Every garage model stands with its back on this line, so the rear cameras frame any bus.
constexpr float kBack = -6.75f;
constexpr const char* kViewTexture = "GarageView";
const Vec2 kViewSize{640.0f, 360.0f};
constexpr float kOptionSize = 76.0f;
constexpr float kOptionStep = 86.0f;
constexpr float kListWidth = 1000.0f;
// Upright an option list is narrower in the design's units and drawn larger, so each option
// is a thumb's press (160 units: 44 px on the narrowest phone).
constexpr float kOptionsUprightScale = 2.1f;
constexpr float kUprightListWidth = 600.0f;

const Color kPanelColour{0.09f, 0.1f, 0.13f, 1.0f};
const Color kHoverColour{1.0f, 0.85f, 0.1f, 1.0f};
const Color kLockColour{0.0f, 0.0f, 0.0f, 0.7f};

struct CategoryLook {
  const char* tab;
  const char* name;
};
constexpr std::array<CategoryLook, CustomizationsManager::kCategories> kCategoryLooks = {{
    {"Paint", "BODY PAINT"},
    {"Rims", "RIMS"},
    {"Windows", "WINDOW TINT"},
    {"RimPaint", "RIM PAINT"},
    {"Calipers", "CALIPER PAINT"},
    {"Spoiler", "SPOILER"},
    {"Plate", "NUMBER PLATE"},
}};

platform::RectTransform& Rect(GameObject* go) {
  return *go->GetComponent<platform::RectTransform>();
}

/// A camera of the stage looking from `eye` at `at` (stage coordinates) into the view's texture.
GameObject* StageCamera(const char* name, GameObject& stage, Vec3 eye, Vec3 at, float fov,
                        const platform::RenderTexturePtr& texture) {
  GameObject* go = platform::CreateGameObject(name, &stage.transform());
  go->transform().SetLocalPosition(eye);
  go->transform().SetLocalRotation(platform::LookRotation(glm::normalize(at - eye)));
  auto* camera = go->AddComponent<platform::Camera>();
  camera->fieldOfView = fov;
  camera->clearFlags = platform::Camera::ClearFlags::SolidColor;
  camera->backgroundColor = Color{0.16f, 0.17f, 0.2f, 1.0f};
  camera->targetTexture = texture;
  camera->depth = -2.0f;
  go->SetActive(false);
  return go;
}

/// The garage's stage: a floor, a light, the bus models (hidden) and the cameras.
GameObject* BuildStage(CustomizationsManager& garage) {
  GameObject* stage = platform::CreateGameObject("GarageStage");
  stage->transform().SetLocalPosition(kStagePlace);
  MakeBox("Floor", &stage->transform(), Vec3{0.0f, -0.05f, 0.0f}, Vec3{40.0f, 0.1f, 40.0f},
          CachedMaterial(Hex(0x3a3d44)));
  GameObject* lamp = platform::CreateGameObject("Light", &stage->transform());
  lamp->transform().SetLocalRotation(platform::Euler(50.0f, 30.0f, 0.0f));
  auto* light = lamp->AddComponent<platform::Light>();
  light->type = platform::Light::Type::Directional;
  light->intensity = 1.1f;
  if (!platform::RenderSettings::sun) platform::RenderSettings::sun = light;

  GameObject* buses = platform::CreateGameObject("Buses", &stage->transform());
  const std::vector<BusModel>& models = DefaultBusModels();
  for (const BusModel& model : models) {
    GameObject* bus = platform::Instantiate(ShowroomBusTemplate(model), Vec3{0.0f},
                                            platform::kIdentity, &buses->transform());
    bus->transform().SetLocalPosition(Vec3{0.0f, 0.0f, kBack + model.length * 0.5f});
    bus->SetActive(false);
    garage.vehiclesCustomizations.emplace_back(bus->GetComponent<CustomizationsGetter>());
  }

  auto texture = std::make_shared<platform::RenderTexture>(kViewTexture, 960, 540);
  garage.bodyPaintCam = StageCamera("BodyPaintCam", *stage, {-10.0f, 4.0f, 6.0f},
                                    {0.0f, 1.4f, -0.6f}, 45.0f, texture);
  garage.rimsCam =
      StageCamera("RimsCam", *stage, {-4.8f, 1.0f, -2.6f}, {-1.05f, 0.5f, -4.3f}, 40.0f, texture);
  garage.windowCam =
      StageCamera("WindowCam", *stage, {-11.0f, 2.2f, -1.0f}, {0.0f, 2.0f, -0.5f}, 50.0f, texture);
  garage.spoilerCam =
      StageCamera("SpoilerCam", *stage, {-6.0f, 6.5f, -13.5f}, {0.0f, 3.0f, -6.2f}, 40.0f, texture);
  garage.numberPlateCam = StageCamera("NumberPlateCam", *stage, {0.9f, 1.1f, -10.3f},
                                      {0.0f, 0.62f, -6.85f}, 20.0f, texture);
  return stage;
}

/// A horizontal list of option buttons with its scroll bar; returns the list's content.
GameObject* OptionList(GameObject* portion, int count, Ref<platform::Scrollbar>& scrollbar) {
  GameObject* view = ui::Element("List", portion, {0.0f, -195.0f}, {kListWidth, kOptionSize + 12});
  UprightPlace::Add(*view, {0, -360}, kOptionsUprightScale)->uprightSize =
      Vec2{kUprightListWidth, kOptionSize + 12};
  view->AddComponent<platform::Image>()->color = Color{0.0f, 0.0f, 0.0f, 0.25f};
  view->AddComponent<platform::RectMask2D>();
  auto* scroll = view->AddComponent<platform::ScrollRect>();
  scroll->vertical = false;
  GameObject* content =
      ui::Element("Content", view, {0.0f, 0.0f},
                  {kOptionStep * static_cast<float>(count) + 10.0f, kOptionSize + 12});
  platform::RectTransform& c = Rect(content);
  c.anchorMin = c.anchorMax = c.pivot = Vec2{0.0f, 1.0f};
  scroll->content = &c;

  GameObject* bar = ui::Element("Scrollbar", portion, {0.0f, -250.0f}, {kListWidth, 14.0f});
  // Upright a thumb's depth, so a player can drag the list along by it.
  UprightPlace::Add(*bar, {0, -530}, kOptionsUprightScale)->uprightSize =
      Vec2{kUprightListWidth, 76.0f};
  bar->AddComponent<platform::Image>()->color = Color{1.0f, 1.0f, 1.0f, 0.2f};
  auto* s = bar->AddComponent<platform::Scrollbar>();
  s->size = std::min(1.0f, kListWidth / (kOptionStep * static_cast<float>(count) + 10.0f));
  GameObject* handle = ui::Element("Handle", bar, {0.0f, 0.0f}, {0.0f, 14.0f});
  handle->AddComponent<platform::Image>()->color = Color{1.0f, 1.0f, 1.0f, 0.7f};
  UprightPlace::Add(*handle, {0, 0}, 1.0f)->uprightSize = Vec2{0.0f, 76.0f};
  s->handleRect = &Rect(handle);
  scroll->horizontalScrollbar = s;
  auto* fit = bar->AddComponent<ScrollbarFit>();
  fit->view = &Rect(view);
  fit->content = &c;
  scrollbar = s;
  return content;
}

/// One option's button in a list; its place counts from the left.
platform::Button* OptionButton(GameObject* content, int k, const std::string& text) {
  const float x = 5.0f + kOptionStep * static_cast<float>(k) + kOptionStep * 0.5f;
  auto* button = ui::MakeButton("Option" + std::to_string(k), content, {x, 0.0f},
                                {kOptionSize, kOptionSize}, text);
  platform::RectTransform& r = Rect(&button->gameObject());
  r.anchorMin = r.anchorMax = Vec2{0.0f, 0.5f};
  return button;
}

/// What an option button shows: its colour for paints and plates, its number otherwise.
struct OptionFace {
  std::function<void(platform::Button&, int)> dress;
  int count;
};

struct CategoryRefs {
  Ref<GameObject>* portion;
  Ref<GameObject>* image;
  Ref<platform::Text>* label;
  std::vector<Ref<GameObject>>* locks;
  Ref<platform::Scrollbar>* scrollbar;
  Ref<GameObject>* hover;
  Ref<GameObject>* first;
};

CategoryRefs RefsOf(CustomizationsManager& g, int c) {
  switch (c) {
    case 0:
      return {&g.bodyPaintPortion, &g.bodyPaintImage, &g.currentBPText,       &g.bodyPaintLocks,
              &g.paintScrollBar,   &g.paintHover,     &g.firstBodyPaintButton};
    case 1:
      return {&g.rimsPortion,  &g.rimsPortionImage, &g.currentRimText, &g.rimsLocks,
              &g.rimScrollBar, &g.rimHover,         &g.firstRimBtn};
    case 2:
      return {&g.windowPaintPortion, &g.windowPaintImage, &g.currentWPText, &g.windowPaintLocks,
              &g.glassScrollBar,     &g.glassHover,       &g.firstGlassbtn};
    case 3:
      return {&g.rimsPaintPortion,  &g.rimsPaintImage, &g.currentRPText,   &g.rimsPaintLocks,
              &g.rimPaintScrollBar, &g.rimPaintHover,  &g.firstRimPaintBtn};
    case 4:
      return {&g.caliperPaintPortion, &g.caliperPaintImage,      &g.currentCPText,
              &g.caliperPaintLocks,   &g.calipherPaintScrollBar, &g.calipherHover,
              &g.firstCalipherBtn};
    case 5:
      return {&g.spoilerPortion,   &g.spoilerImage, &g.currentSpoilerText, &g.spoilerLocks,
              &g.spoilerScrollBar, &g.spoilerHover, &g.firstSpoilerBtn};
    default:
      return {&g.numberPlatePortion, &g.numberPlateImage,     &g.currentNPText,
              &g.numberPlateLocks,   &g.numberPlateScrollBar, &g.numberPlateHover,
              &g.firstNumberPlateBtn};
  }
}

/// The select operation of category `c`, for its option buttons.
void SelectOption(CustomizationsManager& g, int c, int k) {
  switch (c) {
    case 0:
      g.PaintBodyColour(k);
      break;
    case 1:
      g.SetRim(k);
      break;
    case 2:
      g.PaintWindowColour(k);
      break;
    case 3:
      g.PaintRims(k);
      break;
    case 4:
      g.PaintCalipers(k);
      break;
    case 5:
      g.SetSpoiler(k);
      break;
    default:
      g.SetPlate(k);
      break;
  }
}

void Tint(platform::Button& button, const Color& colour) {
  button.GetComponent<platform::Image>()->color = Color{colour.r, colour.g, colour.b, 1.0f};
  if (auto* label = button.GetComponentInChildren<platform::Text>()) label->text.clear();
}

/// Category `c`'s panel: header, option label, its list of option buttons with locks and hover.
void BuildCategory(CustomizationsManager& garage, GameObject* panel, int c,
                   const OptionFace& face) {
  CategoryRefs refs = RefsOf(garage, c);
  const CategoryLook& look = kCategoryLooks[static_cast<std::size_t>(c)];
  GameObject* portion =
      ui::Element(std::string(look.tab) + "Portion", panel, {0.0f, 0.0f}, {1100.0f, 700.0f});
  *refs.portion = portion;
  platform::Text* header = ui::Label(std::string(look.tab) + "Header", panel, {-330.0f, -128.0f},
                                     {300.0f, 30.0f}, look.name, 22);
  header->alignment = platform::Text::Alignment::MiddleLeft;
  UprightPlace::Add(header->gameObject(), {-330, -200}, 2.0f);
  *refs.image = &header->gameObject();
  platform::Text* label = ui::Label("Option", portion, {-120.0f, -128.0f}, {80.0f, 30.0f}, "1", 22);
  UprightPlace::Add(label->gameObject(), {100, -200}, 2.0f);
  label->gameObject().AddComponent<AttentionPop>();
  *refs.label = label;

  GameObject* content = OptionList(portion, face.count, *refs.scrollbar);
  GameObject* hover =
      ui::Element("Hover", content, {0.0f, 0.0f}, {kOptionSize + 8, kOptionSize + 8});
  hover->AddComponent<platform::Image>()->color = kHoverColour;
  hover->GetComponent<platform::Image>()->raycastTarget = false;
  Rect(hover).anchorMin = Rect(hover).anchorMax = Vec2{0.0f, 0.5f};
  *refs.hover = hover;
  Ref<CustomizationsManager> g = &garage;
  for (int k = 0; k < face.count; ++k) {
    platform::Button* button = OptionButton(content, k, std::to_string(k + 1));
    face.dress(*button, k);
    button->onClick.AddListener([g, c, k] {
      if (g) SelectOption(*g, c, k);
    });
    if (c == 0 && k == 1) garage.secondBodyPaintButton = &button->gameObject();
    if (k == 0) {
      *refs.first = &button->gameObject();
      continue;
    }
    GameObject* lock = ui::Element("Lock", &button->gameObject(),
                                   {0.0f, -kOptionSize * 0.5f + 11.0f}, {kOptionSize, 22.0f});
    auto* shade = lock->AddComponent<platform::Image>();
    shade->color = kLockColour;
    shade->raycastTarget = false;
    auto* locked = ui::Label("Text", lock, {0.0f, 0.0f}, {kOptionSize, 20.0f}, "LOCKED", 12);
    // Upright the lock's word grows past the list's scale, to be read.
    UprightPlace::Add(*lock, {0.0f, -kOptionSize * 0.5f + 17.0f}, 1.0f)->uprightSize =
        Vec2{kOptionSize, 34.0f};
    UprightPlace::Add(locked->gameObject(), {0, 0}, 1.6f);
    refs.locks->emplace_back(lock);
  }
}

// Upright the seven tabs stand in rows of three at a thumb's size, all in view at once.
constexpr int kTabsPerUprightRow = 3;
constexpr float kUprightTabPitch = 60.0f;
constexpr float kTabsUprightScale = 2.8f;

void BuildTabs(CustomizationsManager& garage, GameObject* panel) {
  GameObject* view = ui::Element("Tabs", panel, {0.0f, 295.0f}, {kListWidth, 46.0f});
  const int uprightRows =
      (CustomizationsManager::kCategories + kTabsPerUprightRow - 1) / kTabsPerUprightRow;
  const Vec2 uprightGrid{1270.0f / kTabsUprightScale,
                         kUprightTabPitch * static_cast<float>(uprightRows)};
  UprightPlace::Add(*view, {0, 850}, kTabsUprightScale)->uprightSize = uprightGrid;
  view->AddComponent<platform::RectMask2D>();
  auto* scroll = view->AddComponent<platform::ScrollRect>();
  scroll->vertical = false;
  // All seven tabs fit the row, so none hides off its right edge on any screen.
  const float kTab = kListWidth / static_cast<float>(CustomizationsManager::kCategories);
  GameObject* content = ui::Element("Content", view, {0.0f, 0.0f},
                                    {kTab * CustomizationsManager::kCategories, 46.0f});
  platform::RectTransform& c = Rect(content);
  c.anchorMin = c.anchorMax = c.pivot = Vec2{0.0f, 1.0f};
  scroll->content = &c;
  UprightPlace::Add(*content, {0, 0}, 1.0f)->uprightSize = uprightGrid;
  GameObject* bar = ui::Element("TabScrollbar", panel, {0.0f, 266.0f}, {kListWidth, 6.0f});
  // Upright every tab is in view: the bar is a rule under them.
  UprightPlace::Add(*bar, {0, 850 - uprightGrid.y * kTabsUprightScale * 0.5f - 12}, 1.0f)
      ->uprightSize = Vec2{1270.0f, 6.0f};
  bar->AddComponent<platform::Image>()->color = Color{1.0f, 1.0f, 1.0f, 0.15f};
  auto* s = bar->AddComponent<platform::Scrollbar>();
  s->size = kListWidth / (kTab * CustomizationsManager::kCategories);
  GameObject* handle = ui::Element("Handle", bar, {0.0f, 0.0f}, {0.0f, 6.0f});
  handle->AddComponent<platform::Image>()->color = Color{1.0f, 1.0f, 1.0f, 0.6f};
  s->handleRect = &Rect(handle);
  scroll->horizontalScrollbar = s;
  garage.optionsScrollBar = s;
  Ref<CustomizationsManager> g = &garage;
  for (int t = 0; t < CustomizationsManager::kCategories; ++t) {
    auto* tab = ui::MakeButton(kCategoryLooks[static_cast<std::size_t>(t)].tab, content,
                               {kTab * (static_cast<float>(t) + 0.5f), 0.0f}, {kTab - 10.0f, 42.0f},
                               kCategoryLooks[static_cast<std::size_t>(t)].name);
    Rect(&tab->gameObject()).anchorMin = Rect(&tab->gameObject()).anchorMax = Vec2{0.0f, 0.5f};
    if (auto* text = tab->GetComponentInChildren<platform::Text>()) text->fontSize = 14;
    const int row = t / kTabsPerUprightRow;
    const int column = t % kTabsPerUprightRow;
    const float cell = uprightGrid.x / static_cast<float>(kTabsPerUprightRow);
    UprightPlace::Add(tab->gameObject(),
                      {cell * (static_cast<float>(column) + 0.5f),
                       uprightGrid.y * 0.5f - kUprightTabPitch * (static_cast<float>(row) + 0.5f)},
                      1.0f)
        ->uprightSize = Vec2{cell - 8.0f, kUprightTabPitch - 4.0f};
    tab->onClick.AddListener([g, t] {
      if (!g) return;
      g->OpenPortion(t);
      g->scrollIndex(t);
    });
  }
}

/// The plate's text: typed into a field that holds no more than a plate, stored as typed.
void BuildPlateText(CustomizationsManager& garage, GameObject* platePortion) {
  GameObject* field = ui::Element("PlateText", platePortion, {300.0f, -128.0f}, {340.0f, 40.0f});
  UprightPlace::Add(*field, {250, -720}, 2.2f)->uprightSize = Vec2{340.0f, 72.0f};
  field->AddComponent<platform::Image>()->color = Color{0.95f, 0.95f, 0.9f, 1.0f};
  auto* input = field->AddComponent<platform::InputField>();
  input->characterLimit = static_cast<int>(kPlateTextLength);
  platform::Text* text = ui::Label("Text", field, {0.0f, 0.0f}, {320.0f, 36.0f}, "", 20);
  text->color = Color{0.07f, 0.07f, 0.07f, 1.0f};
  input->textComponent = text;
  garage.numberPlateTextField = text;
  auto* caption =
      ui::Label("Caption", platePortion, {70.0f, -128.0f}, {130.0f, 30.0f}, "Plate text", 18);
  UprightPlace::Add(caption->gameObject(), {-330, -720}, 2.2f);
  Ref<CustomizationsManager> g = &garage;
  garage.plateTextInput = input;
  input->onEndEdit.AddListener([g](std::string typed) {
    if (g) g->SetPlateText(typed);
  });
}

void BuildBottomRow(CustomizationsManager& garage, GameObject* panel) {
  Ref<CustomizationsManager> g = &garage;
  auto* leave = ui::MakeButton("Leave", panel, {-430.0f, -310.0f}, {200.0f, 56.0f}, "Leave");
  // Upright the basket and Buy stand over Leave and Save and leave.
  UprightPlace::Add(leave->gameObject(), {-370, -1150}, 2.6f)->uprightSize = Vec2{200, 62};
  leave->onClick.AddListener([g] {
    if (!g) return;
    g->Leave();
    g->Close();
  });
  auto* basket = ui::Label("BasketLabel", panel, {-215.0f, -310.0f}, {150.0f, 40.0f}, "Basket", 22);
  garage.priceText = ui::Label("Price", panel, {-110.0f, -310.0f}, {90.0f, 40.0f}, "0", 26);
  PlaceUprightGroup({&basket->gameObject(), &garage.priceText->gameObject()}, {-160, -310},
                    {-300, -920}, 2.4f);
  auto* buy = ui::MakeButton("BuyButton", panel, {80.0f, -310.0f}, {220.0f, 56.0f}, "Buy");
  UprightPlace::Add(buy->gameObject(), {300, -920}, 2.6f)->uprightSize = Vec2{220, 62};
  buy->GetComponent<platform::Image>()->color = Color{0.2f, 0.62f, 0.3f, 1.0f};
  buy->onClick.AddListener([g] {
    if (g) g->BuyCustomizations();
  });
  buy->interactable = false;
  buy->gameObject().SetActive(false);
  garage.BuyButton = buy;
  auto* save =
      ui::MakeButton("SaveAndLeave", panel, {350.0f, -310.0f}, {260.0f, 56.0f}, "Save and leave");
  UprightPlace::Add(save->gameObject(), {290, -1150}, 2.6f)->uprightSize = Vec2{260, 62};
  save->GetComponent<platform::Image>()->color = Color{0.18f, 0.45f, 0.8f, 1.0f};
  save->onClick.AddListener([g] {
    if (!g) return;
    g->SaveSettingsAndLeave();
    g->Close();
  });
  garage.saveAndLeaveButton = &save->gameObject();
}

}  // namespace

CustomizationsManager* BuildGarage(GameObject& canvas) {
  GameObject* panel = ui::Panel("Garage", &canvas, kPanelColour);
  // The controller stays awake while its screen is hidden, so the menu finds it.
  GameObject* controller = platform::CreateGameObject("GarageController");
  auto* garage = controller->AddComponent<CustomizationsManager>();
  garage->garagePanel = panel;
  garage->_scTargetManager = controller->AddComponent<ScrollRectTargetPositioner>();
  garage->garageStage = BuildStage(*garage);

  platform::Text* title =
      ui::Label("Title", panel, {-390.0f, 335.0f}, {260.0f, 34.0f}, "GARAGE", 28);
  title->alignment = platform::Text::Alignment::MiddleLeft;
  UprightPlace::Add(title->gameObject(), {-400, 1240}, 1.6f);
  auto* coinsLabel = ui::Label("CoinsLabel", panel, {300.0f, 335.0f}, {120.0f, 30.0f}, "Coins", 20);
  garage->cashText = ui::Label("Coins", panel, {420.0f, 335.0f}, {140.0f, 30.0f}, "0", 24);
  // Upright the coins stand where the menu's own do, the word before them.
  UprightPlace::Add(coinsLabel->gameObject(), {150, 1150}, 2.0f);
  UprightPlace::Add(garage->cashText->gameObject(), {400, 1150}, 1.8f);
  BuildTabs(*garage, panel);

  GameObject* view = ui::Element("View", panel, {0.0f, 75.0f}, kViewSize);
  UprightPlace::Add(*view, {0, 220}, 2.0f);
  auto* picture = view->AddComponent<platform::RawImage>();
  picture->texture = kViewTexture;
  picture->raycastTarget = false;

  const GarageOptions& options = *DefaultBusModels().front().garage;
  auto colours = [](std::vector<Color> table) {
    return [table](platform::Button& button, int k) {
      if (static_cast<std::size_t>(k) < table.size())
        Tint(button, table[static_cast<std::size_t>(k)]);
    };
  };
  std::vector<Color> paints{DefaultBusModels().front().paint};
  paints.insert(paints.end(), options.bodyColours.begin(), options.bodyColours.end());
  auto numbered = [](platform::Button&, int) {};
  auto spoilers = [](platform::Button& button, int k) {
    if (k == 0)
      button.GetComponentInChildren<platform::Text>()->text = "None";
    else
      button.GetComponentInChildren<platform::Text>()->text = std::to_string(k);
  };
  const OptionFace faces[] = {
      {colours(paints), static_cast<int>(kBodyColourOptions)},
      {numbered, static_cast<int>(kRimOptions)},
      {colours(options.glassColours), static_cast<int>(kGlassColourOptions)},
      {colours(options.rimColours), static_cast<int>(kRimColourOptions)},
      {colours(options.caliperColours), static_cast<int>(kCaliperColourOptions)},
      {spoilers, static_cast<int>(kSpoilerObjects) + 1},
      {colours(options.plates), static_cast<int>(kPlateOptions)},
  };
  for (int c = 0; c < CustomizationsManager::kCategories; ++c) {
    BuildCategory(*garage, panel, c, faces[c]);
  }
  BuildPlateText(*garage, garage->numberPlatePortion.get());
  BuildBottomRow(*garage, panel);
  garage->OpenPortion(0);
  panel->SetActive(false);
  garage->garageStage->SetActive(false);
  return garage;
}

void OpenGarageFromShowroom(mainMenuController& menu, CustomizationsManager& garage) {
  Ref<CustomizationsManager> g = &garage;
  menu.openGarage = [g] {
    if (!g) return;
    g->price = 0;
    if (g->priceText) g->priceText->text = "0";
    g->Open();
    g->SetCarForCustomisation();
  };
}

}  // namespace game::scenes
