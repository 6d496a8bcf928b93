// The start of the Win32 program: the drive dialog of a first start.
#include <cstdio>
#include <optional>

#include "FileSub/FileSub.h"
#include "ui/common/form_layout.h"
#include "ui/win32/add_target.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_back_drv.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

using testing_support::ReadHostFile;

class StartupTest : public Win32WindowFixture {};

// Selects the entry of a drive in the dialog's drive list.
void SelectDrive(const FormWindow& dialog, char letter) {
  HWND list = Control(dialog, "DirBox1");
  const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == letter) {
      SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
  ADD_FAILURE() << "no drive " << letter << " in the list";
}

struct FirstStart {
  const char* name;
  bool pickE;  // else the close box
  std::optional<std::string> settings;  // none: no settings file
  std::string shownDrive;
};

TEST_F(StartupTest, FirstStartAsksForTheDriveBeforeTheMainWindow) {
  const FirstStart cases[] = {
      {"pick e:, OK", true, std::string("\x02" "e:\0\0\0\0\0", 8), "e:"},
      // Nothing chosen, nothing stored: the next start asks again, and until
      // then the program's default drive is in use.
      {"close box", false, std::nullopt, "C:"},
  };
  for (const FirstStart& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(SettingsFile().c_str());
    OpenForms();
    bool mainWasVisible = true;
    HWND main = forms_->Form1->Handle();
    AnswerModal([&](FormWindow& form) {
      if (!dynamic_cast<ui::win32::TForm2*>(&form)) return false;
      mainWasVisible = IsWindowVisible(main) != FALSE;
      if (c.pickE) {
        SelectDrive(form, 'e');
        Click(Control(form, "Button1"));
      } else {
        PressCloseBox(form.Handle());
      }
      return true;
    });
    forms_->Form1->Show();

    EXPECT_FALSE(mainWasVisible);
    EXPECT_TRUE(forms_->Form1->Visible());
    EXPECT_FALSE(forms_->Form2->Visible());
    if (c.settings)
      EXPECT_EQ(ReadHostFile(SettingsFile()), *c.settings);
    else
      EXPECT_EQ(GetFileAttributesA(SettingsFile().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Text(Control(*forms_->Form1, "Edit1")), c.shownDrive);
    forms_.reset();
  }
}

TEST_F(StartupTest, LaterStartShowsTheStoredDrive) {
  WriteChosenDrive('e');
  OpenForms();
  forms_->Form1->Show();
  EXPECT_FALSE(forms_->Form2->Visible());
  EXPECT_EQ(Text(Control(*forms_->Form1, "Edit1")), "e:");
  EXPECT_EQ(filesub::BackupDrive.Text(), "e:");
}

// The closed drive lists of the drive dialog and the picker are as tall
// as designed, their selection fields fitted inside.
TEST_F(StartupTest, DriveListsOfTheirDesignedSize) {
  OpenForms();
  struct Case {
    const FormWindow* form;
    const char* name;
    ui::layout::Rect designed;
  };
  const Case cases[] = {
      {forms_->Form2.get(), "DirBox1", ui::layout::form2::kDirBox1},
      {forms_->Form4.get(), "DirCombo", ui::layout::form4::kDirCombo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = Control(*c.form, c.name);
    RECT at;
    GetWindowRect(list, &at);
    MapWindowPoints(nullptr, c.form->Handle(), reinterpret_cast<POINT*>(&at), 2);
    EXPECT_EQ(at.left, c.designed.x);
    EXPECT_EQ(at.top, c.designed.y);
    EXPECT_EQ(at.right - at.left, c.designed.width);
    EXPECT_EQ(at.bottom - at.top, c.designed.height);
  }
}

// The windows' programs carry the icon the windows show and a version.
TEST(ProgramResources, IconAndVersionInformation) {
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::string block(GetFileVersionInfoSizeW(path, nullptr), '\0');
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data()));
  void* value = nullptr;
  UINT size = 0;
  auto text = [&](const wchar_t* name) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    if (!VerQueryValueW(block.data(), key.c_str(), &value, &size)) return std::string();
    return ui::win32::Cp932(static_cast<const wchar_t*>(value));
  };
  EXPECT_EQ(text(L"ProductName"), "Muravelt");
  EXPECT_EQ(text(L"ProductVersion"), MURAVELT_VERSION);
}

}  // namespace
}  // namespace ui_test
