#pragma once
// A container of controls: the tab sheets, the tool bar and the splitter's
// panes. The dialog keys reach its controls as its parent's, and their
// notifications go up to its parent.

#include <windows.h>

namespace shelvix::app::win32 {

HWND CreatePanel(HWND parent, int id, bool visible);

}  // namespace shelvix::app::win32
