#include "ui/qt/application.h"

#include <QIcon>
#include <QStyleFactory>

#include "ui/qt/form_font.h"

// The resources live in a static library: nothing would pull them in.
static void InitUiResources() { Q_INIT_RESOURCE(ui); }

namespace ui {

MuraveltApplication::MuraveltApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Muravelt"));
  setDesktopFileName(QStringLiteral("muravelt"));
  InitUiResources();
  setWindowIcon(QIcon(QStringLiteral(":/muravelt/muravelt.svg")));
  // One look on every desktop, so the designed colours always show.
  setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  InstallFontSubstitution();
  setFont(FormFont(13));
}

}  // namespace ui
