// The set-up the window tests share: private drives with e: as the medium,
// a TestEnv over them, and the program's forms. A test class derives from
// it and calls these from its own init() and cleanup() slots.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "temp_drives.h"
#include "ui/qt/forms.h"
#include "ui_test_support.h"

namespace ui_test {

class WindowFixture : public QObject {
 protected:
  // Fresh drives with e: mapped, and the TestEnv installed over them.
  void SetUpDrives();
  // The program's forms, over the drives.
  void OpenForms();
  // The forms first, then the Env they use, then the drives.
  void TearDown();

  // Maps another drive; the TestEnv is put over the new Env again, with
  // its counts and hooks reset.
  std::string MapDrive(char letter);

  // The settings file beside the executable.
  std::string SettingsFile() const;
  // Writes a settings file that names the backup drive letter.
  void WriteChosenDrive(char letter) const;

  std::unique_ptr<testing_support::TempDrives> drives_;
  std::string medium_;  // the host folder of e:
  std::unique_ptr<TestEnv> env_;
  std::unique_ptr<ui::Forms> forms_;
};

}  // namespace ui_test
