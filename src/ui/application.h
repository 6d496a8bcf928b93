// The application object: the windows' font and style, and the one place
// where a platform error raised inside any event handler is reported.
#pragma once

#include <QApplication>

namespace ui {

class MuraveltApplication : public QApplication {
  Q_OBJECT
 public:
  MuraveltApplication(int& argc, char** argv);

  // A platform::PlatformError leaving a handler ends only that handler: it
  // is shown by the platform's error report and the next event follows. A
  // close that failed this way leaves the window open.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
