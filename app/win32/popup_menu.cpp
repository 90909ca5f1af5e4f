/*
 * Builds a system menu for a single call and turns the number it returns back into a handler.
 */
#include "app/win32/popup_menu.h"

#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {

ClickHandler ChooseFromMenu(HWND owner, std::span<const MenuItemDesign> items, POINT at) {
  if (items.empty()) return nullptr;
  HMENU menu = CreatePopupMenu();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Identifiers start at 1 because 0 means no choice: index 2 gets 3, read back as items[3 - 1].
    AppendMenuW(menu, MF_STRING, i + 1, platform::Utf16(MenuText(items[i])).c_str());
  }
  const auto chosen = static_cast<std::size_t>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
  DestroyMenu(menu);
  return chosen == 0 || chosen > items.size() ? nullptr : items[chosen - 1].click;
}

}  // namespace shelvix::app::win32
