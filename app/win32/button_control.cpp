/*
 * Creates push buttons and tells them apart from the other controls that share the Button window
 * class.
 */
#include "app/win32/button_control.h"

#include "app/win32/controls.h"

namespace shelvix::app::win32 {

ButtonControl ButtonControl::Create(HWND parent, int id, std::string_view caption, HFONT font) {
  return ButtonControl(
      CreateChild(parent, L"BUTTON", id, caption, WS_TABSTOP | BS_PUSHBUTTON, 0, font));
}

bool ButtonControl::IsPushButton(HWND window) {
  wchar_t found[16] = {};
  if (!window || !GetClassNameW(window, found, 16) || lstrcmpiW(found, L"Button") != 0) {
    return false;
  }
  // The type is a number in the low style bits, not a set of flags, so it is masked out and
  // compared whole.
  const auto type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace shelvix::app::win32
