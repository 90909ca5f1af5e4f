#include "app/form_layout.h"

#include <algorithm>

namespace shelvix::app {
namespace {

// A control with a place of its own, not one along an edge or filling.
bool Placed(const ControlDesign& control) {
  return control.align == Align::none && control.kind != ControlKind::tabSheet;
}

Rect Intersection(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Of two controls of a parent that overlap, the later one in the design
// stands above: the earlier leaves it that room, so the button at the end
// of an edit stays whole while the edit is typed in, and the edit's text
// stops before the button.
void LeaveCoveredRoom(std::vector<ControlLayout>& children) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    ControlLayout& below = children[i];
    if (!Placed(*below.control)) continue;
    for (std::size_t j = i + 1; j < children.size(); ++j) {
      if (!Placed(*children[j].control)) continue;
      const Rect overlap = Intersection(below.place, children[j].place);
      if (overlap.Width() <= 0 || overlap.Height() <= 0) continue;
      const Rect own = {overlap.left - below.place.left, overlap.top - below.place.top,
                        overlap.right - below.place.left, overlap.bottom - below.place.top};
      below.covered.push_back(own);
      if (below.control->kind == ControlKind::edit) {
        below.rightMargin = std::max(below.rightMargin, below.place.Width() - own.left);
      }
    }
  }
}

}  // namespace

int ScaleToDpi(int designPixels, int dpi) {
  // Rounded half away from zero, as the system rounds its own scaling.
  const long long scaled = static_cast<long long>(designPixels) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kDesignDpi
                                      : -((-scaled + half) / kDesignDpi));
}

Rect ScaledPlace(const Place& place, int dpi) {
  return {ScaleToDpi(place.left, dpi), ScaleToDpi(place.top, dpi),
          ScaleToDpi(place.left + place.width, dpi), ScaleToDpi(place.top + place.height, dpi)};
}

std::vector<ControlLayout> LayOutChildren(std::string_view parent, Size size, int dpi,
                                          SplitterPanes panes) {
  const ControlDesign* container = FindControl(parent);
  const bool split = container && container->kind == ControlKind::splitter;
  Rect room = {0, 0, size.width, size.height};
  std::vector<ControlLayout> children;
  for (const ControlDesign* child : ChildrenOf(parent)) {
    Rect place = room;
    switch (child->align) {
      case Align::none:
        place = ScaledPlace(child->place, dpi);
        break;
      case Align::top:
        place.bottom = std::min(room.bottom, room.top + ScaleToDpi(child->place.height, dpi));
        room.top = place.bottom;
        break;
      case Align::left: {
        const int width = ScaleToDpi(split ? panes.leftPaneWidth : child->place.width, dpi);
        place.right = std::clamp(room.left + width, room.left, room.right);
        room.left = place.right;
        if (split) room.left = std::min(room.right, room.left + ScaleToDpi(panes.barWidth, dpi));
        break;
      }
      case Align::client:
        break;  // what the others left
    }
    children.push_back({.control = child, .place = place, .covered = {}});
  }
  LeaveCoveredRoom(children);
  return children;
}

Size LeastRoom(std::string_view parent, int dpi, const FillingMinimum& filling) {
  Size least;
  int top = 0;   // below the controls along the top edge
  int left = 0;  // right of those along the left edge
  for (const ControlDesign* child : ChildrenOf(parent)) {
    const auto inner = [&] { return child->name.empty() ? Size{} : LeastRoom(child->name, dpi); };
    switch (child->align) {
      case Align::none: {
        const Rect place = ScaledPlace(child->place, dpi);
        least.width = std::max(least.width, place.right);
        least.height = std::max(least.height, place.bottom);
        break;
      }
      case Align::top:
        top += ScaleToDpi(child->place.height, dpi);
        least.width = std::max(least.width, left + inner().width);
        least.height = std::max(least.height, top);
        break;
      case Align::left:
        left += ScaleToDpi(child->place.width, dpi);
        least.width = std::max(least.width, left);
        least.height = std::max(least.height, top + inner().height);
        break;
      case Align::client: {
        const Size needed = filling ? filling(*child) : inner();
        least.width = std::max(least.width, left + needed.width);
        least.height = std::max(least.height, top + needed.height);
        break;
      }
    }
  }
  return least;
}

}  // namespace shelvix::app
