/*
 * Builds the help window at a fixed place and size, holding one read-only, light yellow text area.
 * The text comes from a bundled resource and is loaded once, in the constructor.
 */
#include "ui/qt/setumei.h"

#include <QFile>
#include <QPlainTextEdit>

#include "ui/common/form_layout.h"
#include "ui/common/form_texts.h"
#include "ui/qt/form_controls.h"
#include "ui/qt/form_font.h"

namespace ui {

namespace {

namespace lay = layout::form6;

// Converted from the shared layout's COLORREF value, so this window uses the colour the layout
// defines.
const QColor kLightYellow = FromColorRef(layout::kLightYellow);

QString HelpText() {
  QFile file(QStringLiteral(":/muravelt/setumei.txt"));
  // A resource that cannot be opened leaves the window empty instead of failing; its bytes are
  // read as UTF-8.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

TForm6::TForm6(QWidget* parent)
    : FormDialog(parent, FormBorder::Dialog, FormPlacement::At({lay::kPlace.x, lay::kPlace.y})) {
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(Text(texts::kForm6Caption));
  setFont(FormFont(lay::kFontHeight));
  setFixedSize(lay::kClient.width, lay::kClient.height);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(At(lay::kMemo1));
  Memo1->setReadOnly(true);
  // With click focus only, Tab never lands in the read-only text, but a click still lets the user
  // select and scroll.
  Memo1->setFocusPolicy(Qt::ClickFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  SetBaseColour(Memo1, kLightYellow);
  Memo1->setPlainText(HelpText());
}

}  // namespace ui
