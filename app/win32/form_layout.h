#pragma once
// The controls of the form as the window lays them out: kind, caption,
// place at 96 dpi, tab order and first state, in the order they are created
// (which is the tab order within each parent).

#include <span>
#include <string_view>

#include "app/main_form_view.h"

namespace shelvix::app::win32 {

enum class ControlKind { Label, Edit, Button, CheckBox, Memo, Tree, Grid, Link, ToolBar };

struct ControlLayout {
  std::string_view name;
  ControlKind kind;
  std::string_view caption;
  Page page;
  std::string_view parent;  // empty: the page itself
  int left = 0, top = 0, width = 0, height = 0;
  bool checked = false;
  int fontHeight = 12;
  bool bold = false;
  bool scrollBar = false;  // a memo's vertical scroll bar
};

std::span<const ControlLayout> FormLayout();

// The tabs' captions in their order.
std::span<const std::string_view> PageCaptions();

inline constexpr Page kDesignTimePage = Page::tsDirEdit;
inline constexpr int kOuterWidth = 750;
inline constexpr int kOuterHeight = 550;
inline constexpr int kToolBarHeight = 29;
inline constexpr int kTreeWidth = 161;
inline constexpr int kTreeIndent = 19;
inline constexpr int kGridRowHeight = 18;

}  // namespace shelvix::app::win32
