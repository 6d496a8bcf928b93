// The platform's message dialog and error report box, drawn with Qt.
//
// Answers: "OK" is the default button; Escape and the close box answer
// "ｷｬﾝｾﾙ" when there is one, otherwise "OK".
#pragma once

#include <QDialog>
#include <QStyle>

#include "platform/dialogs.h"

class QLabel;

namespace ui {

class MessageDialog : public QDialog {
  Q_OBJECT
 public:
  MessageDialog(const QString& title, QStyle::StandardPixmap icon, const QString& text,
                platform::DialogButtons buttons, QWidget* parent = nullptr);

  // Runs the dialog modally, centred on the screen.
  platform::DialogResult Ask();

  void reject() override;

 private:
  platform::DialogButtons buttons_;
};

// The kinds' titles ("警告", "ｴﾗｰ", "情報") and icons.
QString TitleOf(platform::DialogKind kind);
QStyle::StandardPixmap IconOf(platform::DialogKind kind);

// The hook bodies: a message of a kind, and the error report titled
// "Muravelt" with the stop icon.
platform::DialogResult ShowMessageDialog(platform::DialogKind kind, const std::string& textCp932,
                                         platform::DialogButtons buttons);
void ShowErrorReportBox(const std::string& textCp932);

}  // namespace ui
