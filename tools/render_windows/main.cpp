// Renders every window, filled with a small example, to PNG files:
//   muravelt_render_windows <output folder>
// Runs on any Qt platform; the screenshot script uses the offscreen one.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <memory>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "platform/env.h"
#include "platform/posix_env.h"
#include "ui/qt/add_target.h"
#include "ui/qt/application.h"
#include "ui/qt/backup_exec.h"
#include "ui/qt/directory_list_box.h"
#include "ui/qt/forms.h"
#include "ui/qt/message_dialog.h"
#include "ui/qt/muravelt_1.h"
#include "ui/qt/platform_hooks.h"
#include "ui/qt/qcp932.h"
#include "ui/qt/set_back_drv.h"
#include "ui/qt/set_target.h"
#include "ui/qt/setumei.h"
#include "ui/common/form_flows.h"
#include "ui/common/trust_question.h"

namespace {

// The example's files carry fixed times, so the pictures stay the same.
void WriteFile(const QString& path, const QByteArray& bytes) {
  // Parent folders are made first; when the file cannot be opened it is silently left out.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(bytes);
  // Flushing before setting the time keeps a write on close from moving the modification time
  // again.
  file.flush();
  file.setFileTime(QDateTime(QDate(2004, 1, 20), QTime(9, 0)), QFileDevice::FileModificationTime);
}

// c: holds a small work tree, e: is the medium with its list file.
std::unique_ptr<platform::PosixEnv> ExampleDrives(const QString& root) {
  for (const char* folder : {"c/prog", "c/Work/Data/Sub", "c/Work/Letters", "e"})
    QDir().mkpath(root + "/" + folder);
  WriteFile(root + "/c/Work/Data/a.txt", "first");
  WriteFile(root + "/c/Work/Data/Sub/b.txt", "second");
  WriteFile(root + "/c/Work/Letters/letter.txt", "dear");
  // The settings record beside the executable, laid out as WriteChosenDrive does it: a length
  // byte, "e:", zero padding; the explicit length 8 keeps the embedded zeros that would end a C
  // string.
  WriteFile(root + "/c/prog/muravelt.pm", QByteArray("\x02" "e:\0\0\0\0\0", 8));
  WriteFile(root + "/e/Muravelt.txt",
            ui::ToCp932(QStringLiteral("CMT=写真と手紙\r\nDIR=C:\\Work\\Data\r\nDIR=C:\\Work\\Letters\r\n"))
                .c_str());
  // c: is a fixed drive and e: a removable one; the executable lives in c/prog so the settings
  // file above sits beside it.
  platform::PosixEnvOptions options;
  options.drives = {{'c', platform::DriveKind::Fixed, (root + "/c").toStdString()},
                    {'e', platform::DriveKind::Removable, (root + "/e").toStdString()}};
  options.exeHostPath = (root + "/c/prog/muravelt").toStdString();
  // A fixed clock, like the fixed file times, keeps every run's pictures the same.
  options.clock = [] { return platform::DateTime{2004, 1, 24, 10, 15, 30}; };
  return platform::NewPosixEnv(options);
}

// Runs events in 20 ms slices for at most 10 seconds; when done never turns true it simply returns
// and the picture is taken as it stands.
void WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The client area under a drawn caption bar, since offscreen windows have
// no frame of their own to show the title in.
QImage WithCaption(QWidget* window) {
  const QPixmap client = window->grab();
  // Room above the client picture for the painted title bar.
  constexpr int kCaptionHeight = 22;
  QImage picture(client.width(), client.height() + kCaptionHeight, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.fillRect(0, 0, picture.width(), kCaptionHeight, QColor(0x0A, 0x24, 0x6A));
  painter.setPen(Qt::white);
  painter.setFont(window->font());
  painter.drawText(QRect(6, 0, picture.width() - 12, kCaptionHeight), Qt::AlignVCenter,
                   window->windowTitle());
  painter.drawPixmap(0, kCaptionHeight, client);
  return picture;
}

bool Save(QWidget* window, const QString& folder, const QString& name) {
  // Showing and running the pending events lets the window lay out and paint before grab reads it.
  window->show();
  QCoreApplication::processEvents();
  const bool saved = WithCaption(window).save(folder + "/" + name + ".png");
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(folder + "/" + name + ".png"));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  ui::MuraveltApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: muravelt_render_windows <output folder>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  // Declared before env and forms, so on return the forms go first, then the Env, and the scratch
  // folder last.
  QTemporaryDir scratch;
  auto env = ExampleDrives(scratch.path());
  // The default Env points at the example drives before any form is created.
  platform::Env::SetDefault(env.get());
  ui::InstallDialogHooks();

  ui::Forms forms;
  bool ok = Save(forms.Form1.get(), out, QStringLiteral("form1-main"));
  forms.Form1->hide();
  ok &= Save(forms.Form2, out, QStringLiteral("form2-drive"));
  forms.Form2->hide();

  // Form4's folder list is pointed at the work tree before Form3 and Form4 are saved.
  forms.Form4->findChild<ui::DirectoryListBox*>(QStringLiteral("DirListBox"))
      ->SetDirectory("C:\\Work");
  ok &= Save(forms.Form3, out, QStringLiteral("form3-editor"));
  forms.Form3->hide();
  ok &= Save(forms.Form4, out, QStringLiteral("form4-picker"));
  forms.Form4->hide();

  forms.Form5->show();
  // Waits for the status bar's finished message and an enabled Button1, so the picture shows a
  // completed run.
  WaitUntil([&] {
    auto* close = forms.Form5->findChild<QPushButton*>(QStringLiteral("Button1"));
    return forms.Form5->findChild<QStatusBar*>()->currentMessage() == QStringLiteral("コピー終了") &&
           close->isEnabled();
  });
  ok &= Save(forms.Form5, out, QStringLiteral("form5-backup"));
  forms.Form5->close();

  ok &= Save(forms.Form6, out, QStringLiteral("form6-help"));
  forms.Form6->hide();

  // Message dialogs are built directly with the texts the program would show, not reached through
  // its flows.
  ui::MessageDialog warning(ui::TitleOf(platform::DialogKind::Warning),
                            ui::IconOf(platform::DialogKind::Warning),
                            QStringLiteral("MO等のメディアの準備はOKですか。？"),
                            platform::DialogButtons::OkCancel);
  ok &= Save(&warning, out, QStringLiteral("message-warning"));
  // A folder list with a comment and two DIR lines, giving the trust question something to list.
  engine::FolderListData stranger;
  stranger.Comment = ui::ToCp932(QStringLiteral("写真"));
  stranger.Lines.SetText("DIR=C:\\Users\\me\\.ssh\r\nDIR=C:\\Photos\r\n");
  ui::MessageDialog trust(ui::TitleOf(platform::DialogKind::Warning),
                          ui::IconOf(platform::DialogKind::Warning),
                          ui::FromCp932(ui::flows::TrustQuestionText(stranger)),
                          platform::DialogButtons::OkCancel);
  ok &= Save(&trust, out, QStringLiteral("message-trust"));
  ui::MessageDialog nameTaken(ui::TitleOf(platform::DialogKind::Warning),
                              ui::IconOf(platform::DialogKind::Warning),
                              ui::FromCp932(ui::flows::NameTakenText(
                                  "C:\\home\\me\\Photos", "e:\\Photos")),
                              platform::DialogButtons::Ok);
  ok &= Save(&nameTaken, out, QStringLiteral("message-name-taken"));
  ui::MessageDialog report(QStringLiteral("Muravelt"), QStyle::SP_MessageBoxCritical,
                           QStringLiteral("I/O ｴﾗｰ (21)"), platform::DialogButtons::Ok);
  ok &= Save(&report, out, QStringLiteral("error-report"));
  // ok collects every Save with &=, so a failed picture does not stop the rest but still makes the
  // exit code 1.
  return ok ? 0 : 1;
}
