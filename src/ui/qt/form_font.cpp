/*
 * Supplies the font every window uses and, where the system lacks the designed family, registers
 * fallback families that Qt tries in the listed order.
 */
#include "ui/qt/form_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

namespace {
const QString kDesignedFamily = QStringLiteral("ＭＳ ゴシック");
}

void InstallFontSubstitution() {
  if (!QFontDatabase::families().contains(kDesignedFamily))
    QFont::insertSubstitutions(kDesignedFamily,
                               {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
}

QFont FormFont(int pixelHeight) {
  QFont font(kDesignedFamily);
  font.setPixelSize(pixelHeight);
  // The TypeWriter hint asks for a monospaced face when neither the family nor its substitutes
  // resolve.
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace ui
