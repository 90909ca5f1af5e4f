/*
 * Turns the form's design table into child windows and keeps them in place. The constructor makes
 * them parent before child and then sets their stacking order, but places nothing, so LayOut has
 * to follow it, and SetDpi too. controls_ runs parallel to FormControls(): one index leads to a
 * control's design, its window and its identifier. Layout starts from the client area and goes
 * inward, with the places calculated at the current dpi and applied here.
 */
#include "app/win32/form_windows.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/form_layout.h"
#include "app/win32/button_control.h"
#include "app/win32/check_box_control.h"
#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/edit_control.h"
#include "app/win32/link_label.h"
#include "app/win32/list_box_control.h"
#include "app/win32/panel.h"
#include "app/win32/progress_bar_control.h"

namespace shelvix::app::win32 {
namespace {

constexpr int kFirstControlId = 1000;
// This lies below kFirstControlId, so DesignOfId never takes the splitter's bar for a control of
// the design.
constexpr int kSplitterBarId = 998;
constexpr int kSplitterBarWidth = 3;

// The argument must be an element of FormControls() itself; the address of a copy would give a
// meaningless index.
std::size_t IndexOf(const ControlDesign& control) {
  return static_cast<std::size_t>(&control - FormControls().data());
}

// The design has to contain a page control, for the result of the search is dereferenced directly.
const ControlDesign& PageControl() {
  return *std::ranges::find(FormControls(), ControlKind::kPageControl, &ControlDesign::kind);
}

std::vector<const ControlDesign*> Sheets() { return ChildrenOf(PageControl().name); }

RECT ToRect(const app::Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The later of two overlapping controls stands above: the earlier one is
// cut where the later covers it, and an edit's text stops before it.
void LeaveCoveredRoom(HWND window, const ControlLayout& layout) {
  // With nothing covering the control the region stays null, which takes away a region set by an
  // earlier layout.
  HRGN visible = nullptr;
  if (!layout.covered.empty()) {
    visible = CreateRectRgn(0, 0, layout.place.Width(), layout.place.Height());
    // The rectangles count from the control's own top left corner. A control 100 wide that is
    // covered from 80 to 100 over its full height keeps only 0 to 80.
    for (const app::Rect& covered : layout.covered) {
      HRGN cut = CreateRectRgn(covered.left, covered.top, covered.right, covered.bottom);
      CombineRgn(visible, visible, cut, RGN_DIFF);
      DeleteObject(cut);
    }
  }
  SetWindowRgn(window, visible, TRUE);  // the window owns the region now
  if (layout.control->kind == ControlKind::kEdit) {
    EditControl(window).SetRightMargin(layout.rightMargin);
  }
}

}  // namespace

FormWindows::FormWindows(HWND window, UINT dpi, BookGridView::Cells cells)
    : window_(window),
      dpi_(dpi),
      fonts_(std::make_unique<FontSet>(dpi)),
      controls_(FormControls().size()),
      cells_(std::move(cells)) {
  // controls_ already has its full size here, since the children are stored by index. The tab
  // order comes second because it needs the finished windows.
  CreateChildren({}, window_);
  ArrangeTabOrder();
}

int FormWindows::ControlId(const ControlDesign& control) {
  return kFirstControlId + static_cast<int>(IndexOf(control));
}

const ControlDesign* FormWindows::DesignOfId(int id) const {
  const auto index = static_cast<std::size_t>(id - kFirstControlId);
  // The index is used only once both tests pass: 1000 gives the first control, while 998 fails the
  // first test and gives null.
  return id >= kFirstControlId && index < controls_.size() ? &FormControls()[index] : nullptr;
}

HWND FormWindows::Control(std::string_view name) const {
  const ControlDesign* control = FindControl(name);
  return control ? Control(*control) : nullptr;
}

HWND FormWindows::Control(const ControlDesign& control) const {
  return controls_[IndexOf(control)];
}

const ControlDesign* FormWindows::DesignOf(HWND window) const {
  const ControlDesign* control = window ? DesignOfId(GetDlgCtrlID(window)) : nullptr;
  // Identifiers are unique only within the design. A window from elsewhere may carry the same
  // number, so the handle has to match as well.
  return control && Control(*control) == window ? control : nullptr;
}

bool FormWindows::Shows(const ControlDesign& control) const {
  // A control the design hides shows only once the form has shown it.
  return !control.hidden || (GetWindowLongW(Control(control), GWL_STYLE) & WS_VISIBLE) != 0;
}

TabControl FormWindows::Pages() const { return TabControl(Control(PageControl())); }

TreeControl FormWindows::Tree() const { return TreeControl(Control("tvDir")); }

void FormWindows::CreateChildren(std::string_view parent, HWND parentWindow) {
  for (const ControlDesign* child : ChildrenOf(parent)) {
    HWND created = CreateControl(*child, parentWindow);
    controls_[IndexOf(*child)] = created;
    // The top level is asked for with an empty name, so going down from a nameless control would
    // create the top-level controls again, without end.
    if (!child->name.empty()) CreateChildren(child->name, created);
  }
}

HWND FormWindows::CreateControl(const ControlDesign& control, HWND parent) {
  const int id = ControlId(control);
  HFONT font = fonts_->For(control);
  switch (control.kind) {
    case ControlKind::kPageControl:
      return TabControl::Create(parent, id, font).handle();
    case ControlKind::kTabSheet:
      TabControl(parent).AddTab(control.caption);
      // Beside the tab control rather than in it, so that their controls'
      // notifications come to the window; shown by ShowPage.
      return CreatePanel(GetParent(parent), id, false);
    case ControlKind::kLabel:
      return CreateLabel(parent, id, control.caption, font);
    case ControlKind::kLink:
      return CreateLinkLabel(parent, id, control.caption, font);
    case ControlKind::kEdit:
      return EditControl::Create(parent, id, control.caption, font).handle();
    case ControlKind::kButton:
      return ButtonControl::Create(parent, id, control.caption, font).handle();
    case ControlKind::kCheckBox:
      return CheckBoxControl::Create(parent, id, control.caption, control.checked, font).handle();
    case ControlKind::kMemo:
      return EditControl::CreateMemo(parent, id, control.verticalScrollBar, font).handle();
    case ControlKind::kToolBar:
      return CreatePanel(parent, id, !control.hidden);
    case ControlKind::kTreeView:
      return TreeControl::Create(parent, id, Scale(kTreeIndent, dpi_), font).handle();
    case ControlKind::kSplitter:
      return CreateSplitter(control, parent, id);
    case ControlKind::kGrid:
      // The view object is kept beside its handle, because SetDpi and Grid() need it later. It
      // takes the window's font rather than the one looked up above.
      grid_ = std::make_unique<BookGridView>(parent, id, fonts_->Window(), kGridDesign.columnWidths,
                                             kGridDesign.rowHeight, dpi_, cells_);
      return grid_->handle();
    case ControlKind::kListBox:
      return ListBoxControl::Create(parent, id, font).handle();
    case ControlKind::kProgressBar:
      return ProgressBarControl::CreateMoving(parent, font).handle();
  }
  return nullptr;
}

HWND FormWindows::CreateSplitter(const ControlDesign& design, HWND parent, int id) {
  for (const ControlDesign* pane : ChildrenOf(design.name)) {
    // The first width comes from the design and is already in pixels at 96 dpi, the unit
    // leftPaneWidth_ is kept in.
    if (pane->align == Align::kLeft) leftPaneWidth_ = pane->place.width;
  }
  HWND panes = CreatePanel(parent, id, true);
  // The handler outlives this call and holds the design by reference, so `design` must be an entry
  // of the design table and not a temporary.
  splitter_ = std::make_unique<Splitter>(panes, kSplitterBarId, [this, &design, panes](int left) {
    // Stored at 96 dpi, the width survives a change of dpi. At 144 dpi a bar dragged to 240 is
    // kept as 240 * 96 / 144 = 160; a drag beyond the left edge is kept as 0.
    leftPaneWidth_ = std::max(0, MulDiv(left, kDesignDpi, static_cast<int>(dpi_)));
    RECT room;
    GetClientRect(panes, &room);
    LayOutChildren(design.name, {room.right, room.bottom});
    // Moving the panes copies what they showed; painted afresh, the grid's
    // lines and its cell editor stand where they now belong.
    RedrawWindow(panes, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  });
  return panes;
}

void FormWindows::ArrangeTabOrder() {
  // A control's container takes the place of its first control, so that
  // the tool bar's controls come where the sheet's order has them.
  std::map<HWND, HWND> lastInParent;
  // A container is reached again through each of its controls, but only the first of them decides
  // its position.
  std::set<HWND> arranged;
  for (const ControlDesign* sheet : Sheets()) {
    for (const ControlDesign* control : TabOrderOf(sheet->name)) {
      // Climbs from the control to its sheet. If A stands on a tool bar and comes before B on the
      // sheet, A goes first within the bar, the bar goes first on the sheet, and B follows the
      // bar.
      for (const ControlDesign* c = control; c && c != sheet; c = FindControl(c->parent)) {
        HWND window = Control(*c);
        if (!arranged.insert(window).second) break;  // and so are its containers
        // Stacking order holds only among the children of one parent, so the last window placed is
        // remembered for each parent.
        HWND& last = lastInParent[GetParent(window)];
        SetWindowPos(window, last ? last : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        last = window;
      }
    }
  }
  // The sheets lie over the tab control and come before it in the tab order.
  SetWindowPos(Control(PageControl()), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindows::LayOut() {
  RECT client;
  GetClientRect(window_, &client);
  LayOutChildren({}, {client.right, client.bottom});
}

void FormWindows::LayOutChildren(std::string_view parent, Size room) {
  const std::vector<ControlLayout> children =
      app::LayOutChildren(FormControls(), parent, room, static_cast<int>(dpi_),
                          {.leftPaneWidth = leftPaneWidth_, .barWidth = kSplitterBarWidth},
                          [this](const ControlDesign& control) { return Shows(control); });
  for (const ControlLayout& child : children) {
    HWND window = Control(*child.control);
    Place(window, ToRect(child.place));
    // An aligned control is left out here and keeps the region it has.
    if (child.control->align == Align::kNone) LeaveCoveredRoom(window, child);
    if (child.control->kind == ControlKind::kPageControl) {
      // The sheets stand beside the tab control, over its display area.
      const RECT display = TabControl(window).DisplayArea(ToRect(child.place));
      for (const ControlDesign* sheet : ChildrenOf(child.control->name)) {
        // The sheets share the tab control's parent, so the display area serves them without
        // converting coordinates.
        Place(Control(*sheet), display);
        LayOutChildren(sheet->name, {display.right - display.left, display.bottom - display.top});
      }
    } else if (!child.control->name.empty()) {
      LayOutChildren(child.control->name, {child.place.Width(), child.place.Height()});
    }
  }
  const ControlDesign* container = FindControl(parent);
  // Without exactly two panes there is no gap to fill and the bar stays where it was. With a left
  // pane ending at 200 and a right one starting at 203, it spans 200 to 203.
  if (container && container->kind == ControlKind::kSplitter && children.size() == 2) {
    // The bar the user drags, between the panes.
    Place(splitter_->handle(),
          {children[0].place.right, 0, children[1].place.left, children[0].place.bottom});
  }
}

POINT FormWindows::MinimumSize() const {
  // The room of the tab sheet that needs the most, with the tabs and the
  // frame around it.
  RECT room{};
  for (const ControlDesign* sheet : Sheets()) {
    const Size least = LeastRoom(FormControls(), sheet->name, static_cast<int>(dpi_), {},
                                 [this](const ControlDesign& control) { return Shows(control); });
    // Width and height are raised separately: sheets needing 700 by 300 and 500 by 400 give 700 by
    // 400.
    room.right = std::max<LONG>(room.right, least.width);
    room.bottom = std::max<LONG>(room.bottom, least.height);
  }
  room = Pages().AroundDisplayArea(room);
  AdjustWindowRectEx(&room, static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window_, GWL_EXSTYLE)));
  // Adding the frame moves the left and top edges below zero, so the size is the difference
  // between the edges.
  return {room.right - room.left, room.bottom - room.top};
}

std::size_t FormWindows::PageCount() const { return Sheets().size(); }

void FormWindows::ShowPage(std::size_t index) {
  const std::vector<const ControlDesign*> sheets = Sheets();
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // SW_SHOWNA shows the sheet without activating it. An index past the last sheet would hide
    // them all.
    ShowWindow(Control(*sheets[i]), i == index ? SW_SHOWNA : SW_HIDE);
  }
  Pages().Select(static_cast<int>(index));
  // The focus does not stay on a control that can no longer be seen.
  HWND focus = GetFocus();
  if (focus && IsChild(window_, focus) && !IsWindowVisible(focus)) SetFocus(Pages().handle());
}

void FormWindows::ShowSheet(std::string_view name) {
  const std::vector<const ControlDesign*> sheets = Sheets();
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // A name that no sheet has leaves the present page in front.
    if (sheets[i]->name == name) ShowPage(i);
  }
}

void FormWindows::SetDpi(UINT dpi) {
  dpi_ = dpi;
  // The new set is built beside the old one: a control does not own the font it is given, so the
  // old handles must live until the new ones are handed out.
  auto fresh = std::make_unique<FontSet>(dpi);
  const auto design = FormControls();
  for (std::size_t i = 0; i < design.size(); ++i) {
    // FALSE asks for no repaint yet; the caller still has to lay out the controls at the new dpi.
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fresh->For(design[i])), FALSE);
  }
  Tree().SetIndent(Scale(kTreeIndent, dpi));
  grid_->SetDpi(dpi, fresh->Window());
  fonts_ = std::move(fresh);  // the old fonts are no longer in use
}

}  // namespace shelvix::app::win32
