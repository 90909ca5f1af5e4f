#include "app/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace shelvix::app {

bool UseChineseQtTexts(QCoreApplication& application) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  auto* translator = new QTranslator(&application);
  if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  // Dates and sizes in the folder dialog as the texts around them.
  QLocale::setDefault(chinese);
  return true;
}

}  // namespace shelvix::app
