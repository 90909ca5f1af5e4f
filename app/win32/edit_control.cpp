#include "app/win32/edit_control.h"

#include <algorithm>

#include "app/win32/controls.h"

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

EditControl EditControl::Create(HWND parent, int id, std::string_view text, HFONT font) {
  return EditControl(CreateChild(parent, SelfClippedEditClass(), id, text,
                                 WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, font));
}

EditControl EditControl::CreateMemo(HWND parent, int id, bool verticalScrollBar, HFONT font) {
  const DWORD scroll = verticalScrollBar ? WS_VSCROLL : 0;
  return EditControl(CreateChild(parent, L"EDIT", id, "",
                                 WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | scroll,
                                 WS_EX_CLIENTEDGE, font));
}

void EditControl::SetRightMargin(int pixels) {
  // The edit's own margin lies inside its sunken edge.
  const int margin = std::max(0, pixels - GetSystemMetrics(SM_CXEDGE));
  SendMessageW(window_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, margin));
}

void EditControl::SelectAll() { SendMessageW(window_, EM_SETSEL, 0, -1); }

}  // namespace shelvix::app::win32
