/*
 * Checks a typewriter effect: after a 1 s delay the paragraph appears one character per 0.05 s,
 * then a bar cursor blinks twice. The tests build a writer over a Text holding a placeholder and
 * read the text at chosen game times through TextAt. Disabling empties the text, and enabling
 * starts again from the full delay.
 */
#include "ui/texts_writer.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using game::TextsWriter;

class TextsWriterTest : public testing_support::EngineTest {
 protected:
  TextsWriter* Writer(const std::string& paragraph, bool withSound = true) {
    engine().BeginBuild();
    auto* go = Create("Instruction");
    text = go->AddComponent<platform::Text>();
    text->text = "placeholder";
    writer = go->AddComponent<TextsWriter>();
    writer->uiText = text;
    writer->paragraph = paragraph;
    if (withSound) writer->typingSound = platform::AudioClip::Silent("click", 0.05f);
    engine().EndBuild();
    return writer;
  }
  // The text once the game clock has reached `seconds` since the test began.
  const std::string& TextAt(double seconds) {
    while (platform::Time::time + platform::kTimeEpsilon < seconds) Step();
    // A time already passed steps nothing and returns the present text, so calls have to go in
    // rising order.
    return text->text;
  }
  platform::Text* text = nullptr;
  TextsWriter* writer = nullptr;
};

TEST_F(TextsWriterTest, TypesAfterTheDelayThenBlinksTheCursorTwice) {
  const std::string paragraph = "Drive to the bus st.";  // 20 characters
  ASSERT_EQ(paragraph.size(), 20u);
  Writer(paragraph);
  EXPECT_EQ(TextAt(0.95), "placeholder");
  EXPECT_EQ(TextAt(1.0), "D");
  // Character n appears at 1.0 + (n - 1) * 0.05 s, so the 19th comes at 1.90 and the 20th at 1.95.
  // The cursor shows at 2.0 and 3.0 and hides at 2.5 and 3.5.
  EXPECT_EQ(TextAt(1.0 + 18 * 0.05), paragraph.substr(0, 19));
  EXPECT_EQ(TextAt(1.0 + 19 * 0.05), paragraph);
  EXPECT_EQ(TextAt(2.0), paragraph + "|");
  EXPECT_EQ(TextAt(2.45), paragraph + "|");
  EXPECT_EQ(TextAt(2.5), paragraph);
  EXPECT_EQ(TextAt(3.0), paragraph + "|");
  EXPECT_EQ(TextAt(3.5), paragraph);
  EXPECT_EQ(TextAt(6.0), paragraph);
  EXPECT_EQ(engine().runningRoutineCount(), 0u);

  const auto& played = writer->audioSource->history();
  // One click per character, the space characters included.
  ASSERT_EQ(played.size(), 20u);
  EXPECT_TRUE(played.front().oneShot);
  EXPECT_FLOAT_EQ(played.front().volumeScale, 0.1f);
}

TEST_F(TextsWriterTest, TrailingBarsOfTheParagraphGoWithTheCursor) {
  Writer("Go||");
  // The four characters are out by 1.15 s, and the cursor follows at 1.2.
  EXPECT_EQ(TextAt(1.17), "Go||");
  EXPECT_EQ(TextAt(1.2), "Go|||");  // the cursor joins them
  EXPECT_EQ(TextAt(1.7), "Go");     // and takes them all when it hides
  EXPECT_EQ(TextAt(6.0), "Go");
}

TEST_F(TextsWriterTest, DisablingClearsTheTextAndEnablingStartsOver) {
  Writer("Hello", false);
  EXPECT_EQ(TextAt(1.07), "He");
  writer->SetEnabled(false);
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(TextAt(2.0), "");

  // Enabled at 2.0 s, so the first letter is due at 3.0; the partial "He" is not resumed.
  writer->SetEnabled(true);
  EXPECT_EQ(TextAt(2.95), "");
  EXPECT_EQ(TextAt(3.0), "H");
  // Deactivating the object during the start delay clears it too.
  writer->gameObject().SetActive(false);
  EXPECT_EQ(text->text, "");
  writer->gameObject().SetActive(true);
  EXPECT_EQ(TextAt(4.0), "H");
  EXPECT_EQ(TextAt(4.2), "Hello");
}

TEST_F(TextsWriterTest, NothingHappensWithoutAParagraphOrAText) {
  Writer("");
  EXPECT_EQ(TextAt(5.0), "placeholder");
  writer->paragraph = "Late";
  // Now the paragraph is set but the text is gone, and enabling must start no routine.
  writer->uiText.reset();
  writer->SetEnabled(false);
  writer->SetEnabled(true);
  EXPECT_EQ(engine().runningRoutineCount(), 0u);
}

}  // namespace
