/*
 * Puts typed calls over the messages of the system's list box; the rows and the choice live in the
 * control alone.
 */
#include "app/win32/list_box_control.h"

#include "app/win32/controls.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {

ListBoxControl ListBoxControl::Create(HWND parent, int id, HFONT font) {
  // Without LBS_SORT rows stay in the order they were added, so a row's number matches its
  // position in the caller's list.
  return ListBoxControl(CreateChild(
      parent, L"LISTBOX", id, "",
      WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, font));
}

void ListBoxControl::AddRow(std::string_view text) {
  SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::Utf16(text).c_str()));
}

std::size_t ListBoxControl::RowCount() const {
  const LRESULT count = SendMessageW(window_, LB_GETCOUNT, 0, 0);
  return count == LB_ERR ? 0 : static_cast<std::size_t>(count);
}

void ListBoxControl::Choose(std::size_t row) {
  // Setting the choice by message sends the parent no LBN_SELCHANGE.
  SendMessageW(window_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

std::optional<std::size_t> ListBoxControl::Chosen() const {
  const LRESULT row = SendMessageW(window_, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return std::nullopt;
  return static_cast<std::size_t>(row);
}

}  // namespace shelvix::app::win32
