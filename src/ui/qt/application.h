// The application object: the windows' font and style. Platform errors of
// the handlers are reported where they are raised (ui/qt/guarded.h).
#pragma once

#include <QApplication>

namespace ui {

class MuraveltApplication : public QApplication {
  Q_OBJECT
 public:
  MuraveltApplication(int& argc, char** argv);
};

}  // namespace ui
