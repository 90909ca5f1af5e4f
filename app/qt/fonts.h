#pragma once
// The window's font, as the form design names it.

#include <QFont>

namespace shelvix::app {

// The design's font where the system has it ("宋体", also known as SimSun);
// elsewhere a CJK font that the build's packages install, so that Chinese
// never shows as boxes.
QFont WindowFont();

}  // namespace shelvix::app
