// The platform's message dialog as the Win32 windows show it: its titles,
// text, and the answers of its buttons, keys and close box.
#include <algorithm>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "ui/win32/message_dialog.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

using platform::DialogButtons;
using platform::DialogKind;
using platform::DialogResult;

// Shows a message and answers it with act(dialog) once it is on screen.
DialogResult Answered(DialogButtons buttons, std::function<void(FormWindow&)> act,
                      DialogKind kind = DialogKind::Warning, Shown* shown = nullptr) {
  // The answer is registered before the dialog exists, because MessageDlg does not return until
  // the dialog is answered. Non-dialog forms return false, so polling continues.
  AnswerModal([act = std::move(act), shown](FormWindow& form) {
    if (!dynamic_cast<ui::win32::MessageDialog*>(&form)) return false;
    // Title and text are read before act, which closes the dialog.
    if (shown) {
      shown->title = Text(form.Handle());
      shown->text = Text(Control(form, "Text"));
    }
    act(form);
    return true;
  });
  return platform::MessageDlg("よろしいですか", kind, buttons);
}

// Escape is posted to the OK button, and the dialog must handle it from there.
void PressEscape(FormWindow& form) { PressKey(Control(form, "OK"), VK_ESCAPE); }
// Enter goes to whichever control has focus.
void PressEnter(FormWindow&) { PressKey(GetFocus(), VK_RETURN); }
void SwitchAwayAndPressEnter(FormWindow& form) {
  SwitchAwayAndBack(form.Handle());
  PressKey(GetFocus(), VK_RETURN);
  // A dialog deaf to the key is closed a moment later, which answers Cancel.
  HWND dialog = form.Handle();
  // If the dialog is still visible 2000 ms after the press, the close box is pressed. That makes
  // the case answer Cancel and fail, rather than wait forever. Unsigned subtraction keeps the
  // elapsed time right if the tick count wraps.
  const DWORD pressed = GetTickCount();
  Eventually([dialog, pressed] {
    if (!IsWindowVisible(dialog)) return true;
    if (GetTickCount() - pressed < 2000) return false;
    PressCloseBox(dialog);
    return true;
  });
}
void CloseBox(FormWindow& form) { PressCloseBox(form.Handle()); }
void ClickOk(FormWindow& form) { Click(Control(form, "OK")); }
void ClickCancel(FormWindow& form) { Click(Control(form, "Cancel")); }

TEST(MessageDialog, AnswersOfButtonsKeysAndCloseBox) {
  struct Case {
    const char* name;
    DialogButtons buttons;
    void (*act)(FormWindow&);
    DialogResult result;
  };
  // With OK alone, both Escape and the close box must answer OK.
  const Case cases[] = {
      {"OK", DialogButtons::OkCancel, ClickOk, DialogResult::Ok},
      {"Cancel", DialogButtons::OkCancel, ClickCancel, DialogResult::Cancel},
      {"Escape", DialogButtons::OkCancel, PressEscape, DialogResult::Cancel},
      {"close box", DialogButtons::OkCancel, CloseBox, DialogResult::Cancel},
      // Enter acts on the focused button, which is "OK" at first.
      {"Enter", DialogButtons::OkCancel, PressEnter, DialogResult::Ok},
      {"Enter after switching away and back", DialogButtons::OkCancel, SwitchAwayAndPressEnter,
       DialogResult::Ok},
      {"Escape, OK alone", DialogButtons::Ok, PressEscape, DialogResult::Ok},
      {"close box, OK alone", DialogButtons::Ok, CloseBox, DialogResult::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Answered(c.buttons, c.act), c.result);
  }
}

TEST(MessageDialog, TitlesButtonsAndText) {
  struct Case {
    DialogKind kind;
    const char* title;
  };
  for (const Case c : {Case{DialogKind::Warning, "警告"}, Case{DialogKind::Error, "ｴﾗｰ"},
                       Case{DialogKind::Information, "情報"}}) {
    Shown shown;
    std::string ok, cancel;
    Answered(
        DialogButtons::OkCancel,
        [&](FormWindow& form) {
          // Both button texts are read before OK closes the dialog.
          ok = Text(Control(form, "OK"));
          cancel = Text(Control(form, "Cancel"));
          Click(Control(form, "OK"));
        },
        c.kind, &shown);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.text, "よろしいですか");
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "ｷｬﾝｾﾙ");
  }
}

TEST(MessageDialog, OkAloneHasNoCancelButton) {
  bool hasCancel = true;
  Answered(DialogButtons::Ok, [&](FormWindow& form) {
    // form.Control gives nullptr for a missing control, whereas the Control helper would end the
    // process.
    hasCancel = form.Control("Cancel") != nullptr;
    Click(Control(form, "OK"));
  });
  EXPECT_FALSE(hasCancel);
}

TEST(ErrorReport, MuraveltStopIconTextWithItsFullStop) {
  Shown shown;
  AnswerMessage("OK", &shown);
  platform::ShowErrorReport(platform::PlatformError("書き込めません"));
  EXPECT_EQ(shown.title, "Muravelt");
  // The report appends a full stop to the error's text.
  EXPECT_EQ(shown.text, "書き込めません.");
}

// The ink of the text a message dialog draws on screen.
int TextInk(const std::function<void()>& show) {
  // Stays -1 if no message dialog was ever answered.
  int ink = -1;
  AnswerModal([&ink](FormWindow& form) {
    if (!dynamic_cast<ui::win32::MessageDialog*>(&form)) return false;
    ink = Drawn(Control(form, "Text")).Ink();
    Click(Control(form, "OK"));
    return true;
  });
  show();
  return ink;
}

// Every character is drawn as it is: a path's underscores, an ampersand.
TEST(MessageDialog, DrawsTheTextAsItIs) {
  // Blanks add no ink, so the path must out-ink its blanked copy only if its underscores are
  // drawn.
  const std::string path = "_VoSub Error : _FileOpen / [C:\\Lock\\my_file.txt]";
  std::string blanked = path;
  std::replace(blanked.begin(), blanked.end(), '_', ' ');
  const auto message = [](const std::string& text) {
    return TextInk([&] { platform::MessageDlg(text, DialogKind::Error, DialogButtons::Ok); });
  };
  const auto report = [](const std::string& text) {
    return TextInk([&] { platform::ShowErrorReport(platform::PlatformError(text)); });
  };
  EXPECT_GT(message(path), message(blanked));
  EXPECT_GT(report(path), report(blanked));
  // Two ampersands must draw more ink than one.
  EXPECT_GT(message("&&"), message("&"));
}

}  // namespace
}  // namespace ui_test
