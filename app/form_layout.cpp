#include "app/form_layout.h"

#include <algorithm>

namespace shelvix::app {
namespace {

// A control with a place of its own, not one along an edge or filling.
bool Placed(const ControlDesign& control) {
  return control.align == Align::kNone && control.kind != ControlKind::kTabSheet;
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
      if (below.control->kind == ControlKind::kEdit) {
        below.rightMargin = std::max(below.rightMargin, below.place.Width() - own.left);
      }
    }
  }
}

bool Shows(const ControlDesign& control, const ShownControl& shown) {
  return shown ? shown(control) : !control.hidden;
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

std::vector<ControlLayout> LayOutChildren(std::span<const ControlDesign> design,
                                          std::string_view parent, Size size, int dpi,
                                          SplitterPanes panes, const ShownControl& shown) {
  const ControlDesign* container = FindControl(design, parent);
  const bool split = container && container->kind == ControlKind::kSplitter;
  std::vector<ControlLayout> children;
  for (const ControlDesign* child : ChildrenOf(design, parent)) {
    children.push_back({.control = child, .place = {}, .covered = {}});
  }
  Rect room = {0, 0, size.width, size.height};
  for (const Align edge : {Align::kTop, Align::kBottom, Align::kLeft}) {
    for (ControlLayout& child : children) {
      if (child.control->align != edge) continue;
      // One that does not show stands where it will when shown, over the
      // room it leaves to the others.
      Rect left = room;
      Rect& place = child.place = room;
      if (edge == Align::kTop) {
        place.bottom =
            std::min(room.bottom, room.top + ScaleToDpi(child.control->place.height, dpi));
        left.top = place.bottom;
      } else if (edge == Align::kBottom) {
        place.top = std::max(room.top, room.bottom - ScaleToDpi(child.control->place.height, dpi));
        left.bottom = place.top;
      } else {
        const int width = ScaleToDpi(split ? panes.leftPaneWidth : child.control->place.width, dpi);
        place.right = std::clamp(room.left + width, room.left, room.right);
        left.left = place.right;
        if (split) left.left = std::min(room.right, left.left + ScaleToDpi(panes.barWidth, dpi));
      }
      if (Shows(*child.control, shown)) room = left;
    }
  }
  for (ControlLayout& child : children) {
    if (child.control->align == Align::kNone) child.place = ScaledPlace(child.control->place, dpi);
    if (child.control->align == Align::kClient) child.place = room;  // what the others left
  }
  LeaveCoveredRoom(children);
  return children;
}

Size LeastRoom(std::span<const ControlDesign> design, std::string_view parent, int dpi,
               const FillingMinimum& filling, const ShownControl& shown) {
  std::vector<const ControlDesign*> children;
  for (const ControlDesign* child : ChildrenOf(design, parent)) {
    if (Shows(*child, shown)) children.push_back(child);
  }
  const auto inner = [&](const ControlDesign& child) {
    return child.name.empty() ? Size{} : LeastRoom(design, child.name, dpi, {}, shown);
  };
  // The controls along the top and bottom edges span the room; those along
  // the left edge stand between them, and a filling one right of those.
  int across = 0;
  int left = 0;
  for (const ControlDesign* child : children) {
    if (child->align == Align::kTop || child->align == Align::kBottom) {
      across += ScaleToDpi(child->place.height, dpi);
    } else if (child->align == Align::kLeft) {
      left += ScaleToDpi(child->place.width, dpi);
    }
  }
  Size least = {left, across};
  for (const ControlDesign* child : children) {
    switch (child->align) {
      case Align::kNone: {
        const Rect place = ScaledPlace(child->place, dpi);
        least.width = std::max(least.width, place.right);
        least.height = std::max(least.height, place.bottom);
        break;
      }
      case Align::kTop:
      case Align::kBottom:
        least.width = std::max(least.width, inner(*child).width);
        break;
      case Align::kLeft:
        least.height = std::max(least.height, across + inner(*child).height);
        break;
      case Align::kClient: {
        const Size needed = filling ? filling(*child) : inner(*child);
        least.width = std::max(least.width, left + needed.width);
        least.height = std::max(least.height, across + needed.height);
        break;
      }
    }
  }
  return least;
}

}  // namespace shelvix::app
