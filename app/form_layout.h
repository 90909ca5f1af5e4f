#pragma once
// Where the controls of a design (the form's, or a dialog's) stand in a
// given room, without a toolkit: controls along an edge and controls filling what is left, the
// parts of a control that the controls over it cover, and the least room a
// container needs. Both windows put their controls where this says; sizes
// are the window's pixels, the design's scaled to its dpi.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "app/form_design.h"

namespace shelvix::app {

// The dpi the design's pixels are meant at.
inline constexpr int kDesignDpi = 96;

// Design pixels at `dpi`, rounded to the nearest.
int ScaleToDpi(int designPixels, int dpi);

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// A design place at `dpi`. Its edges are scaled, not its width and height:
// controls that meet in the design meet at any dpi, neither overlapping
// nor apart.
Rect ScaledPlace(const Place& place, int dpi);

struct ControlLayout {
  const ControlDesign* control;
  Rect place;  // in its parent's room
  // The parts of it that later controls of its parent stand over, in its
  // own coordinates: those are drawn above it.
  std::vector<Rect> covered;
  // An edit's text stops this far from its right edge, clear of the
  // controls over its end (the "浏览" buttons over the path fields).
  int rightMargin = 0;
};

// A splitter's panes: the left one as wide as the user dragged it (design
// pixels), then the bar the user drags.
struct SplitterPanes {
  int leftPaneWidth = 0;
  int barWidth = 0;
};

// Whether a control shows now; by default as the design has it. One that
// does not takes no room from the others.
using ShownControl = std::function<bool(const ControlDesign&)>;

// The controls of `design` that stand directly on `parent` (empty: the
// window), in
// design order, placed in its room of `room`: those along the top, then the
// bottom, then the left edge take their room in design order, and a control
// filling the rest takes what the shown ones leave. One that does not show
// has the place it takes when shown.
std::vector<ControlLayout> LayOutChildren(std::span<const ControlDesign> design,
                                          std::string_view parent, Size room, int dpi,
                                          SplitterPanes panes = {}, const ShownControl& shown = {});

// How much room a control that fills what the others leave needs at least;
// by default what its own controls need.
using FillingMinimum = std::function<Size(const ControlDesign&)>;

// The least room of `parent` in `design` in which every control with a place of its own
// and every control along an edge shows whole.
Size LeastRoom(std::span<const ControlDesign> design, std::string_view parent, int dpi,
               const FillingMinimum& filling = {}, const ShownControl& shown = {});

}  // namespace shelvix::app
