/*
 * Turns the store's current notice into a line of player text, and switches the text's object on
 * only when that line isn't empty; Refresh asks the store afresh.
 */
#include "menu/menu_notice.h"

#include "platform/services/prefs_store.h"

namespace game {

std::string MenuNotice::NoticeText() {
  switch (platform::PrefsStore::PlayerNotice()) {
    case platform::PrefsStore::Notice::MovedAside:
      return kMovedAside;
    case platform::PrefsStore::Notice::NotKept:
      return kNotKept;
    case platform::PrefsStore::Notice::None:
      break;
  }
  return {};
}

void MenuNotice::Refresh() {
  if (!text) return;
  const std::string notice = NoticeText();
  text->text = notice;
  text->gameObject().SetActive(!notice.empty());
}

}  // namespace game
