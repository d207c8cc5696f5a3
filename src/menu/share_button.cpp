/*
 * Builds the message at each click, so the current storeLink is used.
 */
#include "menu/share_button.h"

#include "platform/services/share.h"

namespace game {

void ShareButton::OnShareButtonClick() { platform::Share::Text(Message()); }

}  // namespace game
