#pragma once
// A context menu of the form design as a popup menu of the system: its
// items with their access keys and the keys of their commands.

#include <windows.h>

#include <span>

#include "app/form_design.h"

namespace shelvix::app::win32 {

// Shows `items` at the screen's point `at` and waits for the user: the
// command chosen, none when the menu was closed without a choice.
ClickHandler ChooseFromMenu(HWND owner, std::span<const MenuItemDesign> items, POINT at);

}  // namespace shelvix::app::win32
