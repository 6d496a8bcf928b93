#include "ui/win32/backup_exec.h"

#include <commctrl.h>

#include "engine/gauge.h"
#include "ui/common/form_texts.h"
#include "ui/common/guard.h"
#include "ui/win32/shape.h"

namespace ui::win32 {

namespace {

namespace lay = layout::form5;

constexpr UINT_PTR kTimer1 = 1;
constexpr std::int64_t kInputPollMs = 1;
// Under Wine a batch of new report lines costs the list some 8 ms (the
// repaint of its scroll bar when it draws again), a look at the medium's
// free space for the gauge a server trip and more: both come at a slower
// pace than the fields, which cost well under a millisecond.
constexpr std::int64_t kReportLinePaceMs = 500;

// The performance counter: the tick count's steps are too coarse for a
// millisecond.
std::int64_t Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::int64_t CountsPerMs() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart / 1000;
}

}  // namespace

TForm5::TForm5(HWND owner)
    : FormWindow(texts::kForm5Caption, Border::Sizeable, lay::kOuter,
                 layout::Point{lay::kPlace.x, lay::kPlace.y}, lay::kFontHeight, owner) {
  AddLabel("Label1", texts::kForm5Label1, lay::kLabel1);
  Edit1 = AddDisplayField("Edit1", lay::kEdit1, layout::kYellow);
  AddLabel("Label2", texts::kForm5Label2, lay::kLabel2);
  Edit2 = AddDisplayField("Edit2", lay::kEdit2, layout::kYellow);
  AddLabel("Label3", texts::kForm5Label3, lay::kLabel3);
  Edit3 = AddDisplayField("Edit3", lay::kEdit3, layout::kYellow);
  AddLabel("Label4", texts::kForm5Label4, lay::kLabel4);
  Edit4 = AddDisplayField("Edit4", lay::kEdit4, layout::kLime);
  AddLabel("Label5", texts::kForm5Label5, lay::kLabel5);
  Edit5 = AddDisplayField("Edit5", lay::kEdit5, layout::kLime);
  // The bar is made second so that it lies over the frame.
  Shape1 = AddControl("Shape1", kShapeClass, "", WS_CLIPSIBLINGS, lay::kShape1);
  Shape2 = AddControl("Shape2", kShapeClass, "", 0, lay::kShape2);
  SetWindowPos(Shape2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetShapeFill(Shape2, static_cast<std::uint32_t>(engine::GaugeColour::Blue));
  ListBox1 = AddControl("ListBox1", L"LISTBOX", "",
                        WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                        lay::kListBox1, WS_EX_CLIENTEDGE);
  SendMessageW(ListBox1, LB_SETITEMHEIGHT, 0, lay::kItemHeight);
  Button1 = AddButton("Button1", texts::kForm5Button1, lay::kButton1, [this] { Button1Click(); });
  Button2 = AddButton("Button2", texts::kForm5Button2, lay::kButton2, [this] { Button2Click(); });
  StatusBar1 = AddControl("StatusBar1", STATUSCLASSNAMEW, "", SBARS_SIZEGRIP,
                          {0, lay::kClient.height - lay::kStatusBarHeight, lay::kClient.width,
                           lay::kStatusBarHeight});
  SendMessageW(StatusBar1, SB_SIMPLE, TRUE, 0);
  SendMessageW(StatusBar1, SB_SETMINHEIGHT, lay::kStatusBarHeight - 2 * GetSystemMetrics(SM_CYBORDER), 0);
  SendMessageW(StatusBar1, WM_SIZE, 0, 0);
}

std::string TForm5::StatusText() const {
  wchar_t text[256] = {};
  SendMessageW(StatusBar1, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  return Cp932(text);
}

void TForm5::FormShow() {
  ClearReported();
  SendMessageW(ListBox1, LB_RESETCONTENT, 0, 0);
  ShowText(Edit1, "");
  ShowText(Edit2, "");
  ShowText(Edit3, "");
  FocusControl(ListBox1);
  runState_.ResetForRun();
  closeRequested_ = false;
  const engine::RunContext context = flows::ProgramContext();
  engine::StartGauge(context.env, context.backupDrive, runState_, lay::kShape1.width);
  ShowText(Edit4, flows::SizeText(runState_.MediaSize));
  ShowGauge();
  SetTimer(Handle(), kTimer1, lay::kTimerMs, nullptr);
}

void TForm5::Timer1Timer() {
  KillTimer(Handle(), kTimer1);
  // A window closed before its timer fired runs nothing.
  if (!Visible()) return;

  struct RunScope {
    TForm5* form;
    ~RunScope() {
      form->running_ = false;
      form->FlushView();
      // A close asked for during the run takes effect now.
      if (form->closeRequested_) PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    }
  } scope{this};
  running_ = true;
  lastFlush_ = lastLines_ = lastPoll_ = Now();
  flows::RunInWindow(*this, runState_);
}

void TForm5::ShowRunning(bool running) {
  // A button that is disabled with the focus would leave the window
  // without one: the other button takes it.
  HWND disabled = running ? Button1 : Button2;
  HWND enabled = running ? Button2 : Button1;
  const bool hadFocus = GetFocus() == disabled;
  EnableWindow(enabled, TRUE);
  if (hadFocus) FocusControl(enabled);
  EnableWindow(disabled, FALSE);
}

void TForm5::ShowStatus(const char* textCp932) {
  SendMessageW(StatusBar1, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(Wide(textCp932).c_str()));
}

void TForm5::Button1Click() { Close(); }

void TForm5::Button2Click() { runState_.AbortFlag = true; }

bool TForm5::FormClose() {
  if (running_) {
    closeRequested_ = true;
    return false;
  }
  if (!Visible()) return false;
  KillTimer(Handle(), kTimer1);
  // Whatever happens below, the marker the log adds shows here too.
  struct ShowReport {
    TForm5* form;
    ~ShowReport() { form->FlushView(); }
  } show{this};
  // Logged as its run ended; only a log that failed then is tried again.
  LogReport(runState_);
  return true;
}

std::optional<LRESULT> TForm5::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kTimer1) break;
      Guard([this] { Timer1Timer(); });
      return 0;
    case WM_SIZE:
      // Only the status bar follows the border.
      SendMessageW(StatusBar1, WM_SIZE, wParam, lParam);
      break;
    default: break;
  }
  return std::nullopt;
}

void TForm5::PumpEvents() {
  static const std::int64_t countsPerMs = CountsPerMs();
  const std::int64_t now = Now();
  if (now - lastFlush_ >= lay::kScreenPaceMs * countsPerMs) {
    lastFlush_ = now;
    if (now - lastLines_ >= kReportLinePaceMs * countsPerMs) {
      lastLines_ = now;
      FlushView();
    } else {
      FlushFields();
    }
  }
  // The window system's queue costs a trip to the server per look: at most
  // every millisecond, still at once for a user's click.
  if (now - lastPoll_ < kInputPollMs * countsPerMs) return;
  lastPoll_ = now;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the outer loop, once the run has ended.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchOne(message);
  }
}

void TForm5::ShowText(HWND field, const std::string& textCp932) {
  const auto [shown, added] = shownTexts_.try_emplace(field, textCp932);
  if (!added && shown->second == textCp932) return;
  shown->second = textCp932;
  SetText(field, textCp932);
}

void TForm5::ShowGauge() {
  SetShapeFill(Shape2, static_cast<std::uint32_t>(runState_.BarColour));
  if (runState_.BarWidth != shownBarWidth_) {
    shownBarWidth_ = runState_.BarWidth;
    SetWindowPos(Shape2, nullptr, 0, 0, runState_.BarWidth, lay::kShape2.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(Shape2, runState_.BarWidth > 0 ? SW_SHOWNA : SW_HIDE);
  }
  ShowText(Edit5, flows::SizeText(runState_.FreeSize));
}

void TForm5::DrawFields(const std::string& source, const std::string& destination,
                        const std::string& file) {
  ShowText(Edit1, source);
  ShowText(Edit2, destination);
  ShowText(Edit3, file);
}

void TForm5::DrawGauge() {
  engine::UpdateGauge(runState_, lay::kShape1.width);
  ShowGauge();
}

void TForm5::DrawReportLines(int first) {
  const platform::StringList& report = ReportList();
  SendMessageW(ListBox1, WM_SETREDRAW, FALSE, 0);
  for (int i = first; i < report.Count(); ++i)
    SendMessageW(ListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(report.Get(i)).c_str()));
  // The box repaints what the new lines changed of its page, if anything,
  // and its scroll bar.
  SendMessageW(ListBox1, WM_SETREDRAW, TRUE, 0);
}

}  // namespace ui::win32
