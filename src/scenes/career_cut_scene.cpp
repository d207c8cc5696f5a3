#include "scenes/career_cut_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "career/cut_scene.h"
#include "platform/core/platform.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/camera_blender.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/tween/tweener.h"
#include "platform/present/ui/key_binding.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "scenes/ui_kit.h"
#include "ui/custom_event_caller.h"
#include "ui/on_disable_event.h"
#include "ui/on_enable_event.h"
#include "ui/texts_writer.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;

namespace {

// Above the bus's own cameras, so the sweep shows for as long as it plays.
constexpr int kSweepPriority = 100;
constexpr float kBarHeight = 120.0f;
constexpr Color kBarColour{0.0f, 0.0f, 0.0f, 0.92f};

/// A black bar across the top (`top`) or the bottom of the screen.
GameObject* Bar(const std::string& name, GameObject* panel, bool top) {
  GameObject* bar = ui::Element(name, panel, {0.0f, 0.0f}, {0.0f, kBarHeight});
  auto* rect = bar->GetComponent<platform::RectTransform>();
  const float edge = top ? 1.0f : 0.0f;
  rect->anchorMin = Vec2{0.0f, edge};
  rect->anchorMax = Vec2{1.0f, edge};
  rect->pivot = Vec2{0.5f, edge};
  auto* image = bar->AddComponent<platform::Image>();
  image->color = kBarColour;
  // The bars only frame the picture; the Skip button is the one thing to press.
  image->raycastTarget = false;
  return bar;
}

/// The first stop the level serves: where the sweep ends, looking down the street at it.
Transform* FirstStop(const PassengerLevelData& level) {
  const bool pickFirst = LevelController::IsPickFirst(level.levelNo);
  const auto& first = pickFirst ? level.pickTriggerPosition : level.dropTriggerPosition;
  const auto& other = pickFirst ? level.dropTriggerPosition : level.pickTriggerPosition;
  if (!first.empty() && first.front()) return first.front().get();
  if (!other.empty() && other.front()) return other.front().get();
  return nullptr;
}

/// The letterboxed caption panel, hidden. Its caption types the paragraph its writer holds each
/// time it shows; Skip ends whichever of `scenes` is playing.
GameObject* CaptionPanel(GameObject* canvas, const std::vector<Ref<CutScene>>& scenes,
                         GameController& gc) {
  GameObject* panel = ui::Element("CutScenePanel", canvas, {0.0f, 0.0f}, {0.0f, 0.0f});
  panel->GetComponent<platform::RectTransform>()->Stretch();
  Bar("Top", panel, true);
  GameObject* bottom = Bar("Bottom", panel, false);

  platform::Text* text = ui::Label("Caption", bottom, {0.0f, 0.0f}, {0.0f, 90.0f}, "", 30);
  // As wide as the screen less a margin, so the caption wraps on a phone held upright too.
  auto* captionRect = text->gameObject().GetComponent<platform::RectTransform>();
  captionRect->anchorMin = Vec2{0.0f, 0.5f};
  captionRect->anchorMax = Vec2{1.0f, 0.5f};
  captionRect->sizeDelta = Vec2{-80.0f, 90.0f};
  auto* writer = text->gameObject().AddComponent<TextsWriter>();
  writer->uiText = text;
  writer->startDelay = 0.6f;
  writer->typingSound = platform::SoundBank::Get("typing_click");

  platform::Button* skip = ui::MakeButton("Skip", panel, {0.0f, 0.0f}, {180.0f, 56.0f}, "Skip");
  auto* skipRect = skip->GetComponent<platform::RectTransform>();
  skipRect->anchorMin = skipRect->anchorMax = Vec2{1.0f, 1.0f};
  skipRect->anchoredPosition = Vec2{-120.0f, -kBarHeight * 0.5f};
  skip->GetComponent<platform::Image>()->sprite = "hud_button";
  skip->gameObject().AddComponent<platform::KeyBinding>(std::string(platform::actions::kSkip));
  // The button calls the panel's event: a click, and the playing cut-scene hands over.
  auto* caller = panel->AddComponent<CustomEventCaller>();
  caller->eventToCAll.AddListener([ref = Ref<GameController>(&gc)] {
    if (GameController* g = ref.get()) g->playClickSound();
  });
  caller->eventToCAll.AddListener([scenes] {
    for (const Ref<CutScene>& scene : scenes) {
      if (CutScene* s = scene.get(); s && s->gameObject().activeInHierarchy()) s->Skip();
    }
  });
  skip->onClick.AddListener([ref = Ref<CustomEventCaller>(caller)] {
    if (CustomEventCaller* c = ref.get()) c->callTheEvent();
  });
  panel->SetActive(false);
  return panel;
}

/// One level's cut-scene, hidden: the sweep camera, and the caption panel shown with `caption`
/// while it plays.
CutScene* BuildCutScene(const PassengerLevelData& level, Transform* parent) {
  Transform* stop = FirstStop(level);
  const Transform* bus = level.busPosition.get();
  if (!stop || !bus) return nullptr;
  GameObject* root =
      platform::CreateGameObject("Level" + std::to_string(level.levelNo + 1), parent);
  auto* scene = root->AddComponent<CutScene>();
  scene->duration = CareerData::kOpeningSceneSeconds;

  // High over the bus at first, then down the street to a few metres short of the stop.
  const Vec3 from = bus->position() - bus->forward() * 12.0f + Vec3{0.0f, 24.0f, 0.0f};
  const Vec3 to = stop->position() - stop->forward() * 18.0f + Vec3{0.0f, 4.5f, 0.0f};
  auto* sweep = root->AddComponent<platform::VirtualCamera>();
  sweep->priority = kSweepPriority;
  sweep->lookAt = stop;
  sweep->lookAtOffset = Vec3{0.0f, 1.5f, 0.0f};
  sweep->fieldOfView = 55.0f;
  root->transform().SetPosition(from);
  auto* onShow = root->AddComponent<OnEnableEvent>();
  onShow->TaskToPerform.AddListener([view = Ref<Transform>(&root->transform()), from, to] {
    if (Transform* t = view.get()) {
      t->SetPosition(from);
      platform::Tweener::Move(*t, to, CareerData::kOpeningSceneSeconds)
          .SetEase(platform::Ease::InOutQuad);
    }
  });
  root->SetActive(false);
  return scene;
}

/// Shows `panel` typing `caption` while `scene` plays, and hides it when the scene ends.
void ShowPanelWith(CutScene& scene, GameObject* panel, const std::string& caption) {
  auto* onShow = scene.GetComponent<OnEnableEvent>();
  onShow->TaskToPerform.AddListener([ref = Ref<GameObject>(panel), caption] {
    GameObject* p = ref.get();
    if (!p) return;
    if (auto* writer = p->GetComponentInChildren<TextsWriter>(true)) writer->paragraph = caption;
    p->SetActive(true);
  });
  // However the cut-scene ends (played through or skipped), the bars and the caption go with it.
  auto* onHide = scene.gameObject().AddComponent<OnDisableEvent>();
  onHide->TaskToPerform.AddListener([ref = Ref<GameObject>(panel)] {
    if (GameObject* p = ref.get()) p->SetActive(false);
  });
}

}  // namespace

void BuildOpeningCutScenes(const CareerData& career, LevelController& director, GameController& gc,
                           GameObject* canvas) {
  Transform* parent = &platform::CreateGameObject("CutScenes")->transform();
  std::vector<std::pair<Ref<CutScene>, std::string>> built;
  for (const PassengerLevelData& level : director.missions) {
    const MissionRecord* record = career.Find(level.levelNo);
    if (!record || record->openingScene.empty()) continue;
    CutScene* scene = BuildCutScene(level, parent);
    if (!scene) continue;
    built.emplace_back(scene, record->openingScene);
    const auto index = static_cast<std::size_t>(level.levelNo);
    if (director.startingCutscenes.size() <= index) director.startingCutscenes.resize(index + 1);
    director.startingCutscenes[index] = &scene->gameObject();
  }
  if (built.empty()) return;
  std::vector<Ref<CutScene>> scenes;
  for (const auto& entry : built) scenes.push_back(entry.first);
  GameObject* panel = CaptionPanel(canvas, scenes, gc);
  for (const auto& [scene, caption] : built) ShowPanelWith(*scene.get(), panel, caption);
}

}  // namespace game::scenes
