#include "app/win32/controls.h"

#include <commctrl.h>

#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

// The system's edit draws with its parent's clipping (CS_PARENTDC): as it
// is typed in it paints over the controls that stand over it, the "浏览"
// buttons at the end of the path fields. This one is clipped to itself,
// its window region included.
const wchar_t* SelfClippedEditClass() {
  static constexpr wchar_t kName[] = L"ShelvixEdit";
  static const bool registered = [] {
    WNDCLASSEXW edit{};
    edit.cbSize = sizeof edit;
    if (!GetClassInfoExW(nullptr, L"EDIT", &edit)) return false;
    edit.style &= ~static_cast<UINT>(CS_PARENTDC);
    edit.hInstance = GetModuleHandleW(nullptr);
    edit.lpszClassName = kName;
    return RegisterClassExW(&edit) != 0;
  }();
  return registered ? kName : L"EDIT";
}

}  // namespace

HWND CreateChild(HWND parent, const wchar_t* windowClass, int id, std::string_view text,
                 DWORD style, DWORD extendedStyle, HFONT font) {
  HWND child = CreateWindowExW(extendedStyle, windowClass, platform::Utf16(text).c_str(),
                               WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

HWND CreateLabel(HWND parent, int id, std::string_view caption, HFONT font) {
  return CreateChild(parent, L"STATIC", id, caption, SS_LEFT | SS_NOPREFIX, 0, font);
}

HWND CreateEdit(HWND parent, int id, std::string_view text, HFONT font) {
  return CreateChild(parent, SelfClippedEditClass(), id, text, WS_TABSTOP | ES_AUTOHSCROLL,
                     WS_EX_CLIENTEDGE, font);
}

HWND CreateButton(HWND parent, int id, std::string_view caption, HFONT font) {
  return CreateChild(parent, L"BUTTON", id, caption, WS_TABSTOP | BS_PUSHBUTTON, 0, font);
}

HWND CreateCheckBox(HWND parent, int id, std::string_view caption, bool checked, HFONT font) {
  HWND box = CreateChild(parent, L"BUTTON", id, caption, WS_TABSTOP | BS_AUTOCHECKBOX, 0, font);
  SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  return box;
}

HWND CreateMemo(HWND parent, int id, bool verticalScrollBar, HFONT font) {
  const DWORD scroll = verticalScrollBar ? WS_VSCROLL : 0;
  return CreateChild(parent, L"EDIT", id, "",
                     WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | scroll,
                     WS_EX_CLIENTEDGE, font);
}

HWND CreateTabControl(HWND parent, int id, HFONT font) {
  return CreateChild(parent, WC_TABCONTROLW, id, "", WS_TABSTOP | WS_CLIPSIBLINGS, 0, font);
}

HWND CreateTreeView(HWND parent, int id, int indent, HFONT font) {
  HWND tree =
      CreateChild(parent, WC_TREEVIEWW, id, "",
                  WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                  WS_EX_CLIENTEDGE, font);
  SendMessageW(tree, TVM_SETINDENT, static_cast<WPARAM>(indent), 0);
  return tree;
}

void Place(HWND control, const RECT& place) {
  MoveWindow(control, place.left, place.top, place.right - place.left, place.bottom - place.top,
             TRUE);
}

}  // namespace shelvix::app::win32
