#pragma once
// The controls of the form design as windows on the main window: each made
// as its kind, in the tab order of its sheet, placed where the form's
// layout has them, and given the fonts of the window's dpi. It knows
// nothing of the form's commands.

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "app/form_design.h"
#include "app/win32/book_grid_view.h"
#include "app/win32/fonts.h"
#include "app/win32/splitter.h"
#include "app/win32/tab_control.h"
#include "app/win32/tree_control.h"

namespace shelvix::app::win32 {

class FormWindows {
 public:
  // `cells` are the grid's.
  FormWindows(HWND window, UINT dpi, BookGridView::Cells cells);
  FormWindows(const FormWindows&) = delete;
  FormWindows& operator=(const FormWindows&) = delete;

  // A control by its name in the design; none for an unknown name.
  HWND Control(std::string_view name) const;
  // The window a control of the design became, named or not.
  HWND Control(const ControlDesign& control) const;
  // The design of the control that became `window`; none for another window.
  const ControlDesign* DesignOf(HWND window) const;
  // The window's identifier of a control of the design.
  static int ControlId(const ControlDesign& control);
  const ControlDesign* DesignOfId(int id) const;

  BookGridView& Grid() { return *grid_; }
  const BookGridView& Grid() const { return *grid_; }
  TabControl Pages() const;
  TreeControl Tree() const;
  HFONT WindowFont() const { return fonts_->Window(); }
  UINT Dpi() const { return dpi_; }

  // Places every control in the window's client area.
  void LayOut();
  // The least outer size at which no control of any tab sheet is cut off.
  POINT MinimumSize() const;
  std::size_t PageCount() const;
  // Shows the tab sheet of that index and its tab in front.
  void ShowPage(std::size_t index);
  void ShowSheet(std::string_view name);
  void SetDpi(UINT dpi);

 private:
  // Makes the controls that stand on `parent` in the design, and theirs.
  void CreateChildren(std::string_view parent, HWND parentWindow);
  HWND CreateControl(const ControlDesign& control, HWND parent);
  HWND CreateSplitter(const ControlDesign& design, HWND parent, int id);
  // Stacks each tab sheet's controls in its tab order, which is the order
  // the dialog keys go through them.
  void ArrangeTabOrder();
  bool Shows(const ControlDesign& control) const;
  // Places the controls that stand on `parent` in its client area `room`.
  void LayOutChildren(std::string_view parent, Size room);

  HWND window_;
  UINT dpi_;
  std::unique_ptr<FontSet> fonts_;
  std::vector<HWND> controls_;  // in the order of FormControls()
  BookGridView::Cells cells_;
  std::unique_ptr<BookGridView> grid_;
  std::unique_ptr<Splitter> splitter_;  // the bar between the panes of the splitter
  int leftPaneWidth_ = 0;               // of the splitter, at 96 dpi
};

}  // namespace shelvix::app::win32
