/*
 * Takes the first installed family of the design's own and SimSun, or a fixed CJK family when
 * neither is listed, and sizes it in pixels, not points.
 */
#include "app/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "app/form_design.h"
#include "app/qt/qt_text.h"

namespace shelvix::app {

QFont WindowFont() {
  const QStringList families = QFontDatabase::families();
  QString family = QStringLiteral("WenQuanYi Micro Hei");
  for (const QString& songti : {Q(kWindowDesign.fontFamily), QStringLiteral("SimSun")}) {
    if (families.contains(songti)) {
      family = songti;
      break;
    }
  }
  QFont font(family);
  font.setPixelSize(kWindowDesign.fontPixelHeight);
  return font;
}

}  // namespace shelvix::app
