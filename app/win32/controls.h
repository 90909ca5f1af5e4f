#pragma once
// The plain controls of the form, one function per kind. Each is a child
// of `parent` with the window's font; where it stands is set by the caller.

#include <windows.h>

#include <string_view>

namespace shelvix::app::win32 {

HWND CreateLabel(HWND parent, int id, std::string_view caption, HFONT font);
HWND CreateEdit(HWND parent, int id, std::string_view text, HFONT font);
HWND CreateButton(HWND parent, int id, std::string_view caption, HFONT font);
HWND CreateCheckBox(HWND parent, int id, std::string_view caption, bool checked, HFONT font);
// Read-only, several lines, lines broken at CR LF.
HWND CreateMemo(HWND parent, int id, bool verticalScrollBar, HFONT font);
HWND CreateTabControl(HWND parent, int id, HFONT font);
// Entries cannot be edited in place; `indent` in pixels.
HWND CreateTreeView(HWND parent, int id, int indent, HFONT font);

// Any child window; the functions above are this with their styles.
HWND CreateChild(HWND parent, const wchar_t* windowClass, int id, std::string_view text,
                 DWORD style, DWORD extendedStyle, HFONT font);

void Place(HWND control, const RECT& place);

}  // namespace shelvix::app::win32
