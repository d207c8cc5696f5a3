// The start of a level: the loading bar, the panel fill and the typed instruction.
#include <gtest/gtest.h>

#include "drivingschool/ds_fixture.h"
#include "drivingschool/ds_instruction_handler.h"
#include "drivingschool/ds_load_bar.h"
#include "drivingschool/ds_type_writer_effect.h"
#include "platform/present/camera_blender.h"
#include "platform/present/ui/ui_image.h"

namespace {

// Sets up level 2 with a loading bar, an instruction panel and a typewriter, so the tests can
// follow the level's opening by the clock alone.
class DSInstructionsTest : public ds_testing::SchoolTest {
 protected:
  void Build(const std::string& instruction) {
    engine().BeginBuild();
    BuildController();
    gc->DSLevel = 2;
    gc->canvasController = Create("Controls");
    gc->cameraBlender = Create("Camera")->AddComponent<platform::CameraBlender>();
    gc->gamePlayMusic = Create("Music")->AddComponent<platform::AudioSource>();
    contentsBuilt = 0;
    // Entry 1 belongs to level 2. The template creates nothing and only counts its calls, which
    // shows when and how often the level's contents are built.
    gc->DSLevelsTemplates[1] = {"Level2", [this](platform::GameObject&) { ++contentsBuilt; }};
    platform::GameObject* panel = gc->missionInstructionPanel.get();
    handler = panel->AddComponent<game::DS_InstructionHandler>();
    handler->instructionsData.resize(2);
    handler->instructionsData[1] = {"icon_stop", "Stop sign", instruction, "Stop ahead!"};
    handler->instruction_Icon =
        Create("Icon", &panel->transform())->AddComponent<platform::Image>();
    handler->instruction_ContextTitle =
        Create("Title", &panel->transform())->AddComponent<platform::Text>();
    handler->alert_Context = Create("AlertText")->AddComponent<platform::Text>();
    platform::GameObject* textObject = Create("InstructionText", &panel->transform());
    text = textObject->AddComponent<platform::Text>();
    typer = textObject->AddComponent<game::DS_TypeWriterEffect>();
    typer->typerAudioSource = textObject->AddComponent<platform::AudioSource>();
    typer->typerAudioClip = platform::AudioClip::Silent("click", 0.05f);
    platform::GameObject* loading = Create("Loading");
    // The panel is switched off before the bar is added, so the bar's timeline begins when the
    // controller shows the panel and not while the scene is being put together.
    loading->SetActive(false);
    gc->StartLoadingPanel = loading;
    bar = loading->AddComponent<game::DS_LoadBar>();
    bar->_gameController = gc;
    engine().EndBuild();
    // Set again after the build, so that level 2 holds whatever level the controller's own start
    // has chosen.
    gc->DSLevel = 2;
  }
  // Counts the sounds the typewriter's source has played so far, including those that have already
  // ended.
  int Clicks() const { return static_cast<int>(typer->typerAudioSource->history().size()); }

  game::DS_InstructionHandler* handler = nullptr;
  game::DS_TypeWriterEffect* typer = nullptr;
  game::DS_LoadBar* bar = nullptr;
  platform::Text* text = nullptr;
  int contentsBuilt = 0;
};

TEST_F(DSInstructionsTest, TheLoadingBarSetsTheLevelUpOnItsTimeline) {
  Build("Stop fully.");
  // The controller shows its loading panel when it is created.
  ASSERT_TRUE(gc->StartLoadingPanel->activeSelf());
  // The timeline has three marks: at 4 s the instruction opens and the controls go, at 4.5 s the
  // contents are built, and at 5 s the bar closes.
  StepFor(3.98);
  EXPECT_FALSE(gc->missionInstructionPanel->activeSelf());
  EXPECT_TRUE(gc->canvasController->activeSelf());
  StepFor(0.04);  // 4 s
  EXPECT_TRUE(gc->missionInstructionPanel->activeSelf());
  EXPECT_FALSE(gc->canvasController->activeSelf());
  EXPECT_FLOAT_EQ(gc->gamePlayMusic->volume, 0.4f);
  EXPECT_EQ(gc->cameraBlender->defaultBlend.style, platform::CameraBlender::BlendStyle::Cut);
  EXPECT_EQ(contentsBuilt, 0);
  StepFor(0.5);  // 4.5 s
  EXPECT_EQ(contentsBuilt, 1);
  EXPECT_TRUE(gc->StartLoadingPanel->activeSelf());
  StepFor(0.5);  // 5 s
  EXPECT_FALSE(gc->StartLoadingPanel->activeSelf());
}

TEST_F(DSInstructionsTest, ALoadingBarShownAfterTheSpawnSchedulesNothing) {
  Build("Stop fully.");
  gc->StartLoadingPanel->SetActive(false);
  // The first showing has already scheduled its steps. Without this cancel they would still open
  // the instruction at 4 s and hide the evidence that the second showing schedules nothing.
  bar->CancelInvoke();
  // The flag has to be set before the panel is shown again, since showing it is what would start
  // the schedule.
  gc->_spawnCheck = true;
  gc->StartLoadingPanel->SetActive(true);
  // 6 s is past the last mark of the normal timeline, so a step scheduled by mistake would have
  // run by now.
  StepFor(6.0);
  EXPECT_FALSE(gc->missionInstructionPanel->activeSelf());
  EXPECT_TRUE(gc->StartLoadingPanel->activeSelf());
}

TEST_F(DSInstructionsTest, TheInstructionIsTypedOneCharacterAtATime) {
  Build("Stop at line");
  gc->missionInstructionPanel->SetActive(true);
  StepFor(0.12);
  EXPECT_EQ(handler->instruction_ContextTitle->text, "Stop sign");
  EXPECT_EQ(handler->instruction_Icon->sprite, "icon_stop");
  EXPECT_EQ(handler->alert_Context->text, "Stop ahead!");
  StepFor(1.36);  // 1.48 s
  EXPECT_EQ(Clicks(), 0);
  StepFor(0.04);  // 1.52 s: the first click, with nothing typed
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(text->text, "");
  // Typing adds a character every 0.1 s after the first click. At 2.62 s, 1.12 s have passed since
  // that click, so 11 of the 12 characters are there.
  StepFor(1.1);
  EXPECT_EQ(text->text, "Stop at lin");
  StepFor(0.1);  // 1.2 s after the first click
  EXPECT_EQ(text->text, "Stop at line");
  StepFor(1.0);
  // One click comes before the typing and one with each of the 12 characters, which makes 13. The
  // extra second shows that none follow.
  EXPECT_EQ(Clicks(), 13);

  // Shown again, it starts over.
  gc->missionInstructionPanel->SetActive(false);
  gc->missionInstructionPanel->SetActive(true);
  // The 1.5 s delay applies again, then 0.1 s brings the first character. Text left over from the
  // first showing would make this longer than one letter.
  StepFor(1.6);
  EXPECT_EQ(text->text, "S");
}

TEST_F(DSInstructionsTest, AnEmptyInstructionClicksOnce) {
  Build("");
  gc->missionInstructionPanel->SetActive(true);
  StepFor(3.0);
  // Only the click that precedes the typing remains when there are no characters to type.
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(text->text, "");
}

}  // namespace
