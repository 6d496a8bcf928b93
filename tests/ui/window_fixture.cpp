#include "window_fixture.h"

namespace ui_test {

void WindowFixture::SetUpDrives() {
  drives_ = std::make_unique<testing_support::TempDrives>();
  medium_ = drives_->Map('e');
  env_ = std::make_unique<TestEnv>(drives_->env());
}

void WindowFixture::OpenForms() { forms_ = std::make_unique<ui::Forms>(); }

void WindowFixture::TearDown() {
  forms_.reset();
  env_.reset();
  drives_.reset();
}

std::string WindowFixture::MapDrive(char letter) {
  // The TestEnv wraps the Env that Map() replaces.
  env_.reset();
  std::string folder = drives_->Map(letter);
  env_ = std::make_unique<TestEnv>(drives_->env());
  return folder;
}

std::string WindowFixture::SettingsFile() const {
  return drives_->ExeHostFolder() + "/muravelt.pm";
}

void WindowFixture::WriteChosenDrive(char letter) const {
  // A string of up to seven bytes after its length byte: "x:" and padding.
  std::string record{'\x02', letter, ':'};
  record.resize(8, '\0');
  testing_support::WriteHostFile(SettingsFile(), record);
}

}  // namespace ui_test
