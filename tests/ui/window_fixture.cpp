#include "window_fixture.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace ui_test {

namespace {

// A copy's worker hands the test's hook to the window's thread, which
// runs it at its next turn of events.
std::unique_ptr<TestEnv> NewTestEnv(platform::Env* target) {
  auto env = std::make_unique<TestEnv>(target);
  env->runOnTestThread = [](const std::function<void()>& call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), call,
                              Qt::BlockingQueuedConnection);
  };
  return env;
}

}  // namespace

void WindowFixture::SetUpDrives() {
  drives_ = std::make_unique<testing_support::TempDrives>();
  medium_ = drives_->Map('e');
  env_ = NewTestEnv(drives_->env());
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
  env_ = NewTestEnv(drives_->env());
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
