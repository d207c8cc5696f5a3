/*
 * Checks that a click on the share button hands over the fixed message with the component's store
 * link appended, and that one click counts as one share, not one for each part of the text.
 */
#include "menu/share_button.h"

#include <gtest/gtest.h>

#include "platform/services/share.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class ShareButtonTest : public testing_support::EngineTest {};

TEST_F(ShareButtonTest, SharesTheTextFollowedByTheStoreLinkAsPlainText) {
  engine().BeginBuild();
  auto* button = Create("Share")->AddComponent<game::ShareButton>();
  button->storeLink = "https://example.org/kerbside";
  engine().EndBuild();
  button->OnShareButtonClick();
  EXPECT_EQ(Share::lastShared,
            "Check out this amazing bus simulator game! Play now: https://example.org/kerbside");
  EXPECT_EQ(Share::shareCount, 1);
}

}  // namespace
