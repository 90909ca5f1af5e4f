// shelvix: the desktop window.

#include <QApplication>

#include "app/qt/main_window.h"
#include "app/qt/qt_translations.h"
#include "formats/message_texts.h"
#include "reader/reader_path.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  shelvix::app::UseChineseQtTexts(application);
  QApplication::setApplicationName(
      QString::fromUtf8(shelvix::kApplicationTitle.data(), shelvix::kApplicationTitle.size()));
  shelvix::app::MainWindow window(shelvix::GetReaderPath);
  window.show();
  return QApplication::exec();
}
