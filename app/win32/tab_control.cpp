/*
 * Wraps the system's tab control; tabs and selection live in the window, so copies of the object
 * act on the same control.
 */
#include "app/win32/tab_control.h"

#include <commctrl.h>

#include <string>

#include "app/win32/controls.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {

TabControl TabControl::Create(HWND parent, int id, HFONT font) {
  return TabControl(
      CreateChild(parent, WC_TABCONTROLW, id, "", WS_TABSTOP | WS_CLIPSIBLINGS, 0, font));
}

void TabControl::AddTab(std::string_view caption) {
  std::wstring text = platform::Utf16(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  // Inserting at the current count appends: the first tab gets index 0.
  TabCtrl_InsertItem(window_, Count(), &item);
}

int TabControl::Count() const { return TabCtrl_GetItemCount(window_); }

int TabControl::Selected() const { return TabCtrl_GetCurSel(window_); }

// The control sends no TCN_SELCHANGE for this message, so the caller must switch the page itself.
void TabControl::Select(int index) { TabCtrl_SetCurSel(window_, index); }

RECT TabControl::DisplayArea(RECT place) const {
  TabCtrl_AdjustRect(window_, FALSE, &place);
  return place;
}

RECT TabControl::AroundDisplayArea(RECT display) const {
  // TRUE reverses DisplayArea's calculation, from the page area out to the whole control.
  TabCtrl_AdjustRect(window_, TRUE, &display);
  return display;
}

}  // namespace shelvix::app::win32
