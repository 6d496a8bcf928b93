/*
 * Draws the platform's message box and error report box as a modal Qt dialog: an icon beside
 * wrapped text, above a row of OK and, optionally, Cancel buttons. The kind of message picks the
 * title and the icon. The close box and Escape go through reject, and the dialog's result code
 * maps to the platform's answer. The two hook bodies build a dialog on the stack, parented to the
 * active window, and block in Ask until it is answered.
 */
#include "ui/qt/message_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/qt/form_placement.h"
#include "ui/qt/qcp932.h"

namespace ui {

namespace {

// These are the codes passed to done() and compared after exec(). kCancel equals
// QDialog::Rejected, and kOk must differ from it.
enum Answer { kCancel = 0, kOk = 1 };

constexpr int kIconSize = 32;

// The text laid out as the system box does: one line when it fits in half
// the screen's width, wrapped at that width otherwise.
QLabel* WrappedText(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("Text"));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, the wrap width falls back to 640 pixels.
  const int maxWidth = screen ? screen->geometry().width() / 2 : 640;
  // The huge height bound only ensures that no text is cut off. boundingRect returns the size the
  // text actually needs, so a short message gets a narrow box rather than half the screen.
  const QRect bounds = label->fontMetrics().boundingRect(
      QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap, text);
  // The fixed size stops the layout from stretching or squeezing the label, so the wrapping
  // measured here is the wrapping shown.
  label->setFixedSize(bounds.width() + 1, bounds.height());
  return label;
}

QPushButton* AnswerButton(const QString& objectName, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(objectName);
  // 75 pixels keeps short captions such as OK from giving a narrow button.
  button->setMinimumWidth(75);
  return button;
}

}  // namespace

QString TitleOf(platform::DialogKind kind) {
  switch (kind) {
    case platform::DialogKind::Warning: return QStringLiteral("警告");
    case platform::DialogKind::Error: return QStringLiteral("ｴﾗｰ");
    case platform::DialogKind::Information: return QStringLiteral("情報");
  }
  // This is reached only for a value outside the enumeration, which then gets an empty title.
  return {};
}

QStyle::StandardPixmap IconOf(platform::DialogKind kind) {
  switch (kind) {
    case platform::DialogKind::Warning: return QStyle::SP_MessageBoxWarning;
    case platform::DialogKind::Error: return QStyle::SP_MessageBoxCritical;
    case platform::DialogKind::Information: return QStyle::SP_MessageBoxInformation;
  }
  return QStyle::SP_MessageBoxInformation;
}

MessageDialog::MessageDialog(const QString& title, QStyle::StandardPixmap icon,
                             const QString& text, platform::DialogButtons buttons,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      buttons_(buttons) {
  setObjectName(QStringLiteral("MessageDialog"));
  setWindowTitle(title);
  setModal(true);

  auto* iconLabel = new QLabel(this);
  iconLabel->setObjectName(QStringLiteral("Icon"));
  // The icon comes from the current style's standard set, drawn at 32 by 32 pixels.
  iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(kIconSize, kIconSize));
  iconLabel->setAlignment(Qt::AlignTop);

  auto* message = new QHBoxLayout;
  message->setSpacing(16);
  message->addWidget(iconLabel, 0, Qt::AlignTop);
  message->addWidget(WrappedText(text, this), 0, Qt::AlignVCenter);
  message->addStretch();

  auto* row = new QHBoxLayout;
  row->addStretch();
  QPushButton* ok = AnswerButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
  // Enter answers OK unless focus is on another auto-default button.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { done(kOk); });
  row->addWidget(ok);
  if (buttons == platform::DialogButtons::OkCancel) {
    QPushButton* cancel = AnswerButton(QStringLiteral("Cancel"), QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setAutoDefault(true);  // Enter answers the focused button
    connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
    row->addWidget(cancel);
  }
  row->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(16);
  layout->addLayout(message);
  layout->addLayout(row);
  // SetFixedSize makes the dialog take its layout's size hint and keeps the user from resizing it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ok->setFocus();
}

void MessageDialog::reject() {
  // Escape and the close box both reach reject. With only an OK button there is no cancel to give,
  // so they answer OK.
  done(buttons_ == platform::DialogButtons::OkCancel ? kCancel : kOk);
}

platform::DialogResult MessageDialog::Ask() {
  // The size must be final before the frame size is taken for centring.
  adjustSize();
  create();  // so that the frame, where the system tells it, counts
  move(CentredOnScreen(this, frameGeometry().size()));
  // Any result other than kOk counts as Cancel.
  return exec() == kOk ? platform::DialogResult::Ok : platform::DialogResult::Cancel;
}

platform::DialogResult ShowMessageDialog(platform::DialogKind kind, const std::string& textCp932,
                                         platform::DialogButtons buttons) {
  MessageDialog dialog(TitleOf(kind), IconOf(kind), FromCp932(textCp932), buttons,
                       QApplication::activeWindow());
  return dialog.Ask();
}

void ShowErrorReportBox(const std::string& textCp932) {
  MessageDialog dialog(QStringLiteral("Muravelt"), QStyle::SP_MessageBoxCritical,
                       FromCp932(platform::ErrorReportText(textCp932)),
                       platform::DialogButtons::Ok, QApplication::activeWindow());
  // The answer is dropped, since the report box offers only OK.
  dialog.Ask();
}

}  // namespace ui
