// A backup through the Win32 backup window: progress, abort and the close
// box acting through the window system's queue during the run, the log as
// the run ends, and a window closed before its timer.
#include "engine/run_log.h"
#include "engine/trusted_lists.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/muravelt_1.h"
#include "win32_window_fixture.h"

// After windows.h, which the fixture brings.
#include <commctrl.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "ui/common/form_layout.h"

namespace ui_test {
namespace {

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

constexpr int kSourceFiles = 6;

// A copy onto the medium, as opposed to the program's own files.
bool IsMediumCopy(const std::string& path) {
  return (path[0] == 'e' || path[0] == 'E') && path.find("\\src") != std::string::npos;
}

int CopiedLines(const platform::StringList& report) {
  int copied = 0;
  for (int i = 0; i < report.Count(); ++i)
    if (report.Get(i).find("★") != std::string::npos) ++copied;
  return copied;
}

// Where a control sits in its window's client area.
RECT Placed(HWND control) {
  RECT at;
  GetWindowRect(control, &at);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&at), 2);
  return at;
}

// The background a field's window asks its parent for.
COLORREF Background(const FormWindow& form, const char* name) {
  HWND field = Control(form, name);
  HDC dc = GetDC(field);
  SendMessageW(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(field));
  const COLORREF colour = GetBkColor(dc);
  ReleaseDC(field, dc);
  return colour;
}

// What the window showed at one moment.
struct Look {
  bool closeEnabled = false;
  bool abortEnabled = false;
  std::string status;
  HWND focus = nullptr;
};

// Counts the texts set into some controls while it lives.
class TextsSet {
 public:
  explicit TextsSet(std::vector<HWND> controls) {
    for (HWND control : controls)
      Counted()[control] = {reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                                control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Count))),
                            0};
  }
  ~TextsSet() {
    for (const auto& [control, counted] : Counted())
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counted.first));
    Counted().clear();
  }
  TextsSet(const TextsSet&) = delete;
  TextsSet& operator=(const TextsSet&) = delete;

  int operator[](HWND control) const { return Counted()[control].second; }

 private:
  static std::map<HWND, std::pair<WNDPROC, int>>& Counted() {
    static std::map<HWND, std::pair<WNDPROC, int>> counted;
    return counted;
  }
  static LRESULT CALLBACK Count(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& [proc, count] = Counted()[control];
    if (message == WM_SETTEXT) ++count;
    return CallWindowProcW(proc, control, message, wParam, lParam);
  }
};

class BackupWindowTest : public Win32WindowFixture {
 protected:
  void SetUp() override {
    Win32WindowFixture::SetUp();
    for (int i = 0; i < kSourceFiles; ++i)
      WriteHostFile(drives_->Host('c', "src/" + std::string(i < 3 ? "" : "sub/") + "f" +
                                           std::to_string(i) + ".txt"),
                    std::string(100 + i, 'x'));
    WriteHostFile(medium_ + "/Muravelt.txt", "CMT=photos\r\nDIR=C:\\src\r\n");
    engine::TrustSavedList(env_.get(), "e:");
    WriteChosenDrive('e');
    OpenForms();
    forms_->Form1->Show();
    form5_ = forms_->Form5.get();
  }

  Look LookNow() const {
    return {IsWindowEnabled(Control(*form5_, "Button1")) != FALSE,
            IsWindowEnabled(Control(*form5_, "Button2")) != FALSE, form5_->StatusText(),
            GetFocus()};
  }

  // Once the run has ended: look(), then "Close".
  void CloseWhenFinished(std::function<void()> look) {
    Eventually([this, look = std::move(look)] {
      if (!form5_->Visible() || form5_->Running() || form5_->ReportList().Count() == 0 ||
          form5_->StatusText() != "コピー終了")
        return false;
      look();
      Click(Control(*form5_, "Button1"));
      return true;
    });
  }

  // The main window's "バックアップ"; returns when the backup window closed.
  void StartBackup() { Click(Control(*forms_->Form1, "Button1")); }

  std::string LogPath() const { return drives_->ExeHostFolder() + "/Muravelt.log"; }
  // The log as it is now; empty while there is none.
  std::string LogNow() const {
    return std::filesystem::exists(LogPath()) ? ReadHostFile(LogPath()) : std::string();
  }

  ui::win32::TForm5* form5_ = nullptr;
};

TEST_F(BackupWindowTest, CompleteRunShowsItsProgressAndIsLoggedAsItEnds) {
  Look during;
  env_->beforeCreate = [&](const std::string& path) {
    if (IsMediumCopy(path)) during = LookNow();
    return true;
  };
  Look after;
  std::string mediaSize;
  std::string logBeforeClose;
  CloseWhenFinished([&] {
    after = LookNow();
    mediaSize = Text(Control(*form5_, "Edit4"));
    logBeforeClose = LogNow();
  });

  StartBackup();

  EXPECT_FALSE(during.closeEnabled);
  EXPECT_TRUE(during.abortEnabled);
  EXPECT_EQ(during.status, "コピー中");
  EXPECT_EQ(during.focus, Control(*form5_, "ListBox1"));
  EXPECT_TRUE(after.closeEnabled);
  EXPECT_FALSE(after.abortEnabled);
  EXPECT_EQ(after.status, "コピー終了");
  EXPECT_EQ(mediaSize, std::to_string(form5_->RunState().MediaSize));
  EXPECT_EQ(env_->beeps, 1);
  const platform::StringList& report = form5_->ReportList();
  EXPECT_EQ(report.Count(), 3 + 1 + kSourceFiles + 1);  // empty, header, comment; DIR; files; sub
  EXPECT_EQ(SendMessageW(Control(*form5_, "ListBox1"), LB_GETCOUNT, 0, 0), report.Count());
  EXPECT_EQ(logBeforeClose, report.Text());
  EXPECT_EQ(ReadHostFile(LogPath()), report.Text());  // the close adds nothing
  EXPECT_EQ(ReadHostFile(medium_ + "/src/sub/f5.txt"), std::string(105, 'x'));
  EXPECT_EQ(GetFocus(), Control(*forms_->Form1, "Button1"));
}

// Each block as its run ends, whatever else reaches the log while the
// window stays open (here another run's, as muravelt-cli appends it).
TEST_F(BackupWindowTest, RunsAreLoggedInTheOrderTheyEnded) {
  platform::StringList another;
  another.Add("");
  another.Add("another run");
  CloseWhenFinished([&] {
    engine::RunStatus status;
    engine::WriteRunLog(env_.get(), another, status);
  });
  StartBackup();
  const std::string first = form5_->ReportList().Text();
  std::filesystem::remove_all(medium_ + "/src");
  std::string logBeforeClose;
  CloseWhenFinished([&] { logBeforeClose = LogNow(); });
  StartBackup();
  const std::string second = form5_->ReportList().Text();

  EXPECT_NE(second.find("f5.txt"), std::string::npos);
  EXPECT_EQ(logBeforeClose, first + another.Text() + second);
  EXPECT_EQ(ReadHostFile(LogPath()), first + another.Text() + second);
}

// A field is drawn again only with a new text: the source and destination
// fields once per folder, the medium's size once per showing.
TEST_F(BackupWindowTest, RunDrawsOnlyWhatChanged) {
  // Slow copies: the run spans several of the screen's paces.
  env_->beforeCreate = [](const std::string& path) {
    if (IsMediumCopy(path)) Sleep(3 * ui::layout::form5::kScreenPaceMs / 2);
    return true;
  };
  HWND source = Control(*form5_, "Edit1");
  HWND destination = Control(*form5_, "Edit2");
  HWND mediaSize = Control(*form5_, "Edit4");
  const TextsSet texts({source, destination, mediaSize});
  std::string lastFile;
  CloseWhenFinished([&] { lastFile = Text(Control(*form5_, "Edit3")); });

  StartBackup();

  EXPECT_LE(texts[source], 3);  // cleared at the show, then src and src\sub
  EXPECT_LE(texts[destination], 3);
  EXPECT_EQ(texts[mediaSize], 1);
  EXPECT_EQ(lastFile, "f5.txt");
}

// Under Wine a look at the medium's free space costs far more than a new
// text in a field: the gauge follows the run at a slower pace than the
// file name does.
TEST_F(BackupWindowTest, GaugeLooksAtTheMediumLessOftenThanTheFileNameChanges) {
  int looksBefore = -1;
  // The hook only waits: on the copy's own thread, so that the window's
  // thread draws meanwhile; one worker, so that the copies end in order.
  env_->runOnTestThread = nullptr;
  _putenv_s("MURAVELT_WORKERS", "1");
  struct Restore {
    ~Restore() { _putenv_s("MURAVELT_WORKERS", ""); }
  } restore;
  env_->beforeCreate = [&](const std::string& path) {
    if (!IsMediumCopy(path)) return true;
    if (looksBefore < 0) looksBefore = env_->diskSpaceLooks;
    // Each copy spans more than one of the fields' paces.
    Sleep(3 * ui::layout::form5::kScreenPaceMs / 2);
    return true;
  };
  HWND file = Control(*form5_, "Edit3");
  const TextsSet texts({file});
  CloseWhenFinished([] {});

  StartBackup();

  const int looks = env_->diskSpaceLooks - looksBefore;
  // The name of every copy, and the empty field at the show.
  EXPECT_GE(texts[file], kSourceFiles);
  EXPECT_GE(looks, 1);  // the gauge as the run left the medium
  EXPECT_LT(looks, texts[file] - 1);
}

// The click reaches the window through the queue while the run goes on.
TEST_F(BackupWindowTest, AbortStopsTheRunAndMarksTheLog) {
  HWND abort = Control(*form5_, "Button2");
  env_->beforeCreate = [&](const std::string& path) {
    if (IsMediumCopy(path) && !form5_->RunState().AbortFlag) PostMessageW(abort, BM_CLICK, 0, 0);
    return true;
  };
  Look after;
  std::string logBeforeClose;
  CloseWhenFinished([&] {
    after = LookNow();
    logBeforeClose = LogNow();
  });

  StartBackup();

  EXPECT_EQ(after.status, "コピー終了");
  EXPECT_TRUE(after.closeEnabled);
  EXPECT_TRUE(logBeforeClose.ends_with(engine::AbortMarker() + "\r\n"));
  // The clicked button, now disabled, passed the focus to "Close".
  EXPECT_EQ(after.focus, Control(*form5_, "Button1"));
  EXPECT_EQ(env_->beeps, 1);
  const platform::StringList& report = form5_->ReportList();
  // The copies handed on before the click was seen end, and the medium
  // holds just those the report shows.
  EXPECT_GE(CopiedLines(report), 1);
  for (int i = 0; i < kSourceFiles; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    bool reported = false;
    for (int line = 0; line < report.Count(); ++line)
      reported = reported || report.Get(line).find(name + " ★") != std::string::npos;
    EXPECT_EQ(std::filesystem::exists(medium_ + "/src/" + (i < 3 ? "" : "sub/") + name), reported)
        << name;
  }
  EXPECT_EQ(report.Get(report.Count() - 1), engine::AbortMarker());
  EXPECT_EQ(SendMessageW(Control(*form5_, "ListBox1"), LB_GETCOUNT, 0, 0), report.Count());
  EXPECT_EQ(ReadHostFile(LogPath()), report.Text());
}

// The run goes on to its end, then the window closes by itself.
TEST_F(BackupWindowTest, CloseBoxDuringTheRunClosesWhenTheRunHasEnded) {
  bool pressed = false;
  bool stayedOpen = true;
  env_->beforeCreate = [&](const std::string& path) {
    if (!IsMediumCopy(path)) return true;
    if (pressed) stayedOpen = stayedOpen && form5_->Visible();
    if (!pressed) PostMessageW(form5_->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    pressed = true;
    return true;
  };

  StartBackup();

  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(form5_->Visible());
  EXPECT_EQ(CopiedLines(form5_->ReportList()), kSourceFiles);
  EXPECT_EQ(ReadHostFile(LogPath()), form5_->ReportList().Text());
  EXPECT_FALSE(form5_->RunState().AbortFlag);
}

TEST_F(BackupWindowTest, WindowClosedBeforeItsTimerRunsNothing) {
  bool copied = false;
  env_->beforeCreate = [&](const std::string& path) {
    copied = copied || IsMediumCopy(path);
    return true;
  };
  Eventually([&] {
    if (!form5_->Visible()) return false;
    Click(Control(*form5_, "Button1"));
    return true;
  });
  StartBackup();
  Wait(300);  // well past the 100 ms timer

  EXPECT_FALSE(form5_->Visible());
  EXPECT_FALSE(copied);
  EXPECT_EQ(form5_->ReportList().Count(), 0);
}

// The status bar keeps its text on screen as it follows the border.
TEST_F(BackupWindowTest, ResizingMovesOnlyTheStatusBar) {
  form5_->Show();
  HWND close = Control(*form5_, "Button1");
  HWND status = Control(*form5_, "StatusBar1");
  form5_->ShowStatus("コピー終了");
  const RECT designed = Placed(close);
  constexpr int kTextColumns = 200;  // left of the grip
  const int textInk = Drawn(status).Ink(0, kTextColumns);
  EXPECT_GT(textInk, 0);
  SetWindowPos(form5_->Handle(), nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Drawn(status).Ink(0, kTextColumns), textInk);
  RECT client;
  GetClientRect(form5_->Handle(), &client);
  const RECT bar = Placed(status);
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.right, client.right);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.bottom - bar.top, 26);
  EXPECT_NE(GetWindowLongPtrW(status, GWL_STYLE) & SBARS_SIZEGRIP, 0);
  const RECT now = Placed(close);
  EXPECT_EQ(now.left, designed.left);
  EXPECT_EQ(now.top, designed.top);
  form5_->Close();
}

TEST_F(BackupWindowTest, FieldsOnYellowAndLime) {
  for (const char* name : {"Edit1", "Edit2", "Edit3"})
    EXPECT_EQ(Background(*form5_, name), 0x00FFFFu) << name;
  for (const char* name : {"Edit4", "Edit5"}) EXPECT_EQ(Background(*form5_, name), 0x00FF00u) << name;
}

}  // namespace
}  // namespace ui_test
