/*
 * Builds the help window at the fixed point (335, 250), titled "Form6", with one read-only, light
 * yellow text area. The text comes from a bundled resource and is loaded once, in the constructor.
 */
#include "ui/setumei.h"

#include <QFile>
#include <QPlainTextEdit>

#include "ui/form_controls.h"
#include "ui/form_font.h"

namespace ui {

namespace {

// 8454143 = 0x80FFFF as a COLORREF.
const QColor kLightYellow{0xFF, 0xFF, 0x80};

QString HelpText() {
  QFile file(QStringLiteral(":/muravelt/setumei.txt"));
  // A resource that cannot be opened leaves the window empty; its bytes are read as UTF-8.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

TForm6::TForm6(QWidget* parent)
    : FormDialog(parent, FormBorder::Dialog, FormPlacement::At({335, 250})) {
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(QStringLiteral("Form6"));
  setFont(FormFont(13));
  setFixedSize(577, 453);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(8, 8, 561, 441);
  Memo1->setReadOnly(true);
  // Tab skips the read-only text; a click still focuses it, so the user can select and scroll.
  Memo1->setFocusPolicy(Qt::ClickFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lines wrap at the widget's width, so only vertical scrolling is ever needed.
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  SetBaseColour(Memo1, kLightYellow);
  Memo1->setPlainText(HelpText());
}

}  // namespace ui
