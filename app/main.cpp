// shelvix: the desktop window.

#include <QApplication>
#include <QIcon>
#include <cstring>
#include <iostream>

#include "app/qt/main_window.h"
#include "app/qt/qt_translations.h"
#include "formats/message_texts.h"
#include "reader/reader_installation.h"

namespace {

constexpr const char* kUsage =
    "Usage: shelvix [--help | --version]\n"
    "\n"
    "Opens the Shelvix window, which rebuilds the catalogs of the SSReader\n"
    "e-book reader from the book folders and edits them. Qt's own options\n"
    "(such as -platform) are taken as well. shelvix-cli does the same from\n"
    "the command line.\n";

}  // namespace

int main(int argc, char* argv[]) {
  // Answered without a display: nothing of Qt is started for them.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "shelvix " << SHELVIX_VERSION << '\n';
      return 0;
    }
  }
  QApplication application(argc, argv);
  shelvix::app::UseChineseQtTexts(application);
  // The class of the window (WM_CLASS "shelvix", "Shelvix"), which the
  // desktop entry names as its StartupWMClass.
  QApplication::setApplicationName(
      QString::fromUtf8(shelvix::kApplicationTitle.data(), shelvix::kApplicationTitle.size()));
  // The desktop entry and the icon the package installs, so that a desktop
  // shows the bookshelf for the window and groups it with its menu entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.shelvix.Shelvix"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.shelvix.Shelvix")));
  shelvix::app::MainWindow window(shelvix::GetReaderPath);
  window.show();
  return QApplication::exec();
}
