/*
 * Creates a check box that flips its own mark when clicked, with its first state set by message
 * after creation.
 */
#include "app/win32/check_box_control.h"

#include "app/win32/controls.h"

namespace shelvix::app::win32 {

CheckBoxControl CheckBoxControl::Create(HWND parent, int id, std::string_view caption, bool checked,
                                        HFONT font) {
  CheckBoxControl box(
      CreateChild(parent, L"BUTTON", id, caption, WS_TABSTOP | BS_AUTOCHECKBOX, 0, font));
  box.SetChecked(checked);
  return box;
}

}  // namespace shelvix::app::win32
