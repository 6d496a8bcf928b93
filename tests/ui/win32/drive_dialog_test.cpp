// The drive dialog's list on Windows: where it opens, the tip that tells
// media apart, and a medium that comes while the dialog is open.
#include <windows.h>

#include <commctrl.h>
#include <dbt.h>

#include <utility>

#include "FileSub/FileSub.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_back_drv.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

using testing_support::ReadHostFile;

// Every test starts with E: stored as the chosen drive, so each expectation of 'e' below is the
// stored drive and not one the dialog happened to pick.
class DriveDialogTest : public Win32WindowFixture {
 protected:
  void SetUp() override {
    Win32WindowFixture::SetUp();
    // The drive is written before OpenForms, so the forms are built with E: already in the
    // settings.
    WriteChosenDrive('e');
    OpenForms();
  }
};

// The letters of the list's entries, in order.
std::string Letters(HWND list) {
  // Each entry's item data holds its lowercase drive letter; entries C:, E: and H: give "ceh".
  std::string letters;
  const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    letters += static_cast<char>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
  return letters;
}

void Select(HWND list, char letter) {
  // Letters reads the entries in list order, so the letter's position in that string is its row
  // index in the combo box.
  const auto index = static_cast<WPARAM>(Letters(list).find(letter));
  SendMessageW(list, CB_SETCURSEL, index, 0);
  UpdateWindow(list);  // draws the closed box at once
}

// The tip the closed box shows.
std::string TipOf(HWND dialog, HWND list) {
  // The callback is a lambda with no captures passed as a plain function pointer, so the owner to
  // match and the result travel through this struct's address in the LPARAM.
  struct Search {
    HWND owner;
    HWND tip;
  } search{dialog, nullptr};
  EnumWindows(
      [](HWND window, LPARAM found) {
        auto& s = *reinterpret_cast<Search*>(found);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(window, GW_OWNER) == s.owner)
          s.tip = window;
        // Returning TRUE keeps the walk going, so if the dialog owns several tooltips the last one
        // found wins.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  HWND tip = search.tip;
  // A readable marker instead of an empty string, so a failed EXPECT_EQ shows that no tooltip was
  // found.
  if (tip == nullptr) return "(no tip)";
  wchar_t text[256] = {};
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = dialog;
  // TTM_GETTEXTW finds the tool by hwnd and uId, so these must be the dialog and the list's
  // handle.
  info.uId = reinterpret_cast<UINT_PTR>(list);
  info.lpszText = text;
  // 256 is the buffer length in characters, matching text above.
  SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
  return ui::win32::Cp932(text);
}

// The stored drive, so that OK at once keeps it, not the start folder's.
TEST_F(DriveDialogTest, OpensOnTheStoredDrive) {
  forms_->Form1->Show();
  char shown = 0;
  AnswerModal([&](FormWindow& form) {
    // The callback runs for each modal form and declines any that is not the drive dialog.
    if (!dynamic_cast<ui::win32::TForm2*>(&form)) return false;
    HWND list = Control(form, "DirBox1");
    shown = static_cast<char>(
        SendMessageW(list, CB_GETITEMDATA, SendMessageW(list, CB_GETCURSEL, 0, 0), 0));
    Click(Control(form, "Button1"));
    return true;
  });
  forms_->Form1->N1Click();
  EXPECT_EQ(shown, 'e');
  EXPECT_EQ(filesub::BackupDrive.Text(), "e:");
}

// Closed any way but with OK, the dialog chose nothing: the stored drive
// stays, in the window, the program and the settings file.
TEST_F(DriveDialogTest, ClosedWithoutOkItKeepsTheStoredDrive) {
  // Each closing is a lambda with no captures, so it fits the plain function pointer in the pair.
  const std::pair<const char*, void (*)(HWND)> closings[] = {
      {"close box", [](HWND dialog) { PressCloseBox(dialog); }},
      // Escape closes no window: the close box after it.
      {"Escape, close box",
       [](HWND dialog) {
         // As the program's message loop hands the key on.
         MSG escape{GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
         ui::win32::DispatchOne(escape);
         if (!IsWindowVisible(dialog)) ADD_FAILURE() << "Escape closed the dialog";
         PressCloseBox(dialog);
       }},
      {"Alt+F4", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 'F'); }},
      {"WM_CLOSE", [](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); }},
  };
  // The settings file is read once, before any attempt, so every closing is compared with the
  // untouched original.
  const std::string stored = ReadHostFile(SettingsFile());
  forms_->Form1->Show();
  for (const auto& [name, close] : closings) {
    SCOPED_TRACE(name);
    bool wasOpen = false;
    AnswerModal([&, close = close](FormWindow& form) {
      if (!dynamic_cast<ui::win32::TForm2*>(&form)) return false;
      wasOpen = true;
      // Picking C: first means a closing that wrongly kept the selection would change the drive,
      // and the checks below would see it.
      Select(Control(form, "DirBox1"), 'c');
      close(form.Handle());
      return true;
    });
    forms_->Form1->N1Click();
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(forms_->Form2->Visible());
    EXPECT_EQ(filesub::BackupDrive.Text(), "e:");
    EXPECT_EQ(Text(Control(*forms_->Form1, "Edit1")), "e:");
    EXPECT_EQ(ReadHostFile(SettingsFile()), stored);
  }
}

TEST_F(DriveDialogTest, TheTipShowsTheLabelAndTheRootAndTheEntryStaysAsItIs) {
  std::string onH, onE, entryText;
  AnswerModal([&](FormWindow& form) {
    HWND list = Control(form, "DirBox1");
    Select(list, 'h');
    onH = TipOf(form.Handle(), list);
    wchar_t text[64] = {};
    SendMessageW(list, CB_GETLBTEXT, SendMessageW(list, CB_GETCURSEL, 0, 0),
                 reinterpret_cast<LPARAM>(text));
    entryText = ui::win32::Cp932(text);
    Select(list, 'e');
    onE = TipOf(form.Handle(), list);
    PressCloseBox(form.Handle());
    return true;
  });
  forms_->Form2->ShowModal();
  // H: has a volume label, so its tip puts the label before the root, while the entry text reads
  // "h: [data]"; E: has no label, so its tip is only the root.
  EXPECT_EQ(onH, "DATA  H:\\");
  EXPECT_EQ(entryText, "h: [data]");
  EXPECT_EQ(onE, "E:\\");
}

TEST_F(DriveDialogTest, AMediumThatComesWhileTheDialogIsOpenIsListed) {
  std::string before, after;
  char selected = 0;
  AnswerModal([&](FormWindow& form) {
    HWND list = Control(form, "DirBox1");
    before = Letters(list);
    Select(list, 'e');
    // The test env is dropped before K: is mapped and then rebuilt on drives_->env(), so the
    // refreshed list sees the new drive.
    env_.reset();
    drives_->Map('k', platform::DriveKind::Fixed);
    env_ = std::make_unique<TestEnv>(drives_->env());
    // The header holds the struct's size, the volume device type and a zero reserved field; a
    // WM_DEVICECHANGE with DBT_DEVICEARRIVAL makes the dialog rebuild its list.
    DEV_BROADCAST_HDR arrived{sizeof arrived, DBT_DEVTYP_VOLUME, 0};
    SendMessageW(form.Handle(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL,
                 reinterpret_cast<LPARAM>(&arrived));
    after = Letters(list);
    selected = static_cast<char>(
        SendMessageW(list, CB_GETITEMDATA, SendMessageW(list, CB_GETCURSEL, 0, 0), 0));
    PressCloseBox(form.Handle());
    return true;
  });
  forms_->Form2->ShowModal();
  EXPECT_EQ(before.find('k'), std::string::npos) << before;
  EXPECT_NE(after.find('k'), std::string::npos) << after;
  // The rebuild must keep E: selected, not jump to the first entry or to the new one.
  EXPECT_EQ(selected, 'e');
}

}  // namespace
}  // namespace ui_test
