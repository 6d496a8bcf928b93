// The Win32 folder list editor and folder picker.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "ui/common/form_layout.h"
#include "ui/win32/add_target.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/set_target.h"
#include "win32_window_fixture.h"

namespace ui_test {
namespace {

using testing_support::MakeHostDirs;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using Lines = std::vector<std::string>;

Lines Rows(HWND list) {
  Lines rows;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    rows.push_back(ui::win32::Cp932(text));
  }
  return rows;
}

Lines FolderListLines() { return engine::FolderList.Lines.Lines(); }

void SetFolderList(const Lines& lines, const std::string& comment) {
  engine::FolderList.Lines.Clear();
  for (const std::string& line : lines) engine::FolderList.Lines.Add(line);
  engine::FolderList.Comment = comment;
}

// Selects the entry text; its row.
LRESULT Select(HWND list, const std::string& text) {
  const Lines rows = Rows(list);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] != text) continue;
    SendMessageW(list, LB_SETCURSEL, i, 0);
    return static_cast<LRESULT>(i);
  }
  ADD_FAILURE() << "no entry " << text;
  return -1;
}

// Posted as the mouse sends them, through the program's message loop.
void DoubleClick(HWND list, const std::string& text) {
  RECT item{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(Select(list, text)),
               reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
}

void PressEnterOn(HWND list, const std::string& text) {
  Select(list, text);
  SetFocus(list);
  PressKey(list, VK_RETURN);
}

// What picking a drive in the list sends.
void ChooseDrive(const FormWindow& picker, char letter) {
  HWND combo = Control(picker, "DirCombo");
  const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(combo, CB_GETITEMDATA, i, 0) != letter) continue;
    SendMessageW(combo, CB_SETCURSEL, i, 0);
    SendMessageW(picker.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    return;
  }
  ADD_FAILURE() << "no drive " << letter << " in the list";
}

// Typed at the end of the field, a character (a UTF-16 unit) at a time.
void Type(HWND field, const std::wstring& text) {
  SendMessageW(field, EM_SETSEL, 0x7FFF, 0x7FFF);
  for (wchar_t unit : text) SendMessageW(field, WM_CHAR, unit, 1);
}

// Answers the picker with act(picker) once it is up.
void InPicker(std::function<void(FormWindow&)> act) {
  AnswerModal([act = std::move(act)](FormWindow& form) {
    if (!dynamic_cast<ui::win32::TForm4*>(&form)) return false;
    act(form);
    return true;
  });
}

class EditorTest : public Win32WindowFixture {
 protected:
  void SetUp() override {
    Win32WindowFixture::SetUp();
    // The TestEnv wraps the Env that Map() replaces.
    env_.reset();
    drives_->Map('d', platform::DriveKind::Fixed);
    env_ = std::make_unique<TestEnv>(drives_->env());
    MakeHostDirs(drives_->Host('d', "Work/Data/Deep"));
    SetFolderList({}, "");
    OpenForms();
    filesub::SetBackupDrive("e:");
  }

  ui::win32::TForm3& Editor() { return *forms_->Form3; }

  void OpenEditor() {
    SendMessageW(forms_->Form1->Handle(), WM_COMMAND, ui::win32::TForm1::N2, 0);
    ASSERT_TRUE(Editor().Visible());
  }
};

TEST_F(EditorTest, OpensWithTheMediumsList) {
  struct Case {
    const char* name;
    std::string file;
    std::string comment;
    Lines rows;
  };
  const Case cases[] = {
      {"comment line first", "CMT=x\r\nDIR=C:\\a\r\n", "x", {"DIR=C:\\a"}},
      {"no comment line keeps the old comment", "DIR=C:\\a\r\nCMT=y\r\n", "old",
       {"DIR=C:\\a", "CMT=y"}},
      {"no list file keeps the old list", "", "old", {"DIR=C:\\old"}},
      {"a NUL byte shows", std::string("DIR=C:\\a\0\r\nDIR=C:\\b\r\n", 21), "old",
       {"DIR=C:\\a<NUL>", "DIR=C:\\b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFolderList({"DIR=C:\\old"}, "old");
    std::remove((medium_ + "/Muravelt.txt").c_str());
    if (!c.file.empty()) WriteHostFile(medium_ + "/Muravelt.txt", c.file);
    OpenEditor();
    EXPECT_EQ(Text(Control(Editor(), "Edit1")), c.comment);
    EXPECT_EQ(Rows(Control(Editor(), "ListBox1")), c.rows);
    // A second N2 only brings it to the front: no reload.
    WriteHostFile(medium_ + "/Muravelt.txt", "DIR=C:\\new\r\n");
    OpenEditor();
    EXPECT_EQ(Rows(Control(Editor(), "ListBox1")), c.rows);
    Click(Control(Editor(), "Button4"));
    EXPECT_FALSE(Editor().Visible());
  }
}

// Down from D:\ by a double-click and Enter; OK gives the open folder's
// drive path.
TEST_F(EditorTest, AddsFoldersOpenedInThePicker) {
  OpenEditor();
  HWND add = Control(Editor(), "Button1");

  InPicker([](FormWindow& picker) {
    HWND tree = Control(picker, "DirListBox");
    ChooseDrive(picker, 'd');
    EXPECT_EQ(Rows(tree), (Lines{"D:\\", "Work"}));
    DoubleClick(tree, "Work");
    RunUntil([&] { return Rows(tree).size() != 2; });
    EXPECT_EQ(Rows(tree), (Lines{"D:\\", "Work", "Data"}));
    PressEnterOn(tree, "Data");
    RunUntil([&] { return Rows(tree).size() != 3; });
    EXPECT_EQ(Rows(tree), (Lines{"D:\\", "Work", "Data", "Deep"}));
    // The open folder is the one selected.
    EXPECT_EQ(SendMessageW(tree, LB_GETCURSEL, 0, 0), 2);
    Click(Control(picker, "Button1"));
  });
  Click(add);
  EXPECT_EQ(FolderListLines(), Lines{"DIR=D:\\Work\\Data"});

  // The root, opened from the chain, comes back as "D:\".
  InPicker([](FormWindow& picker) {
    HWND tree = Control(picker, "DirListBox");
    DoubleClick(tree, "D:\\");
    RunUntil([&] { return Rows(tree).size() == 2; });
    Click(Control(picker, "Button1"));
  });
  Click(add);
  EXPECT_EQ(FolderListLines(), (Lines{"DIR=D:\\Work\\Data", "DIR=D:\\"}));

  // Cancel adds nothing; the close box then leaves SelectedDir empty.
  InPicker([](FormWindow& picker) { Click(Control(picker, "Button2")); });
  Click(add);
  InPicker([](FormWindow& picker) { PressCloseBox(picker.Handle()); });
  Click(add);
  EXPECT_EQ(FolderListLines(), (Lines{"DIR=D:\\Work\\Data", "DIR=D:\\"}));
  // After an OK the close box adds that folder again.
  InPicker([](FormWindow& picker) { Click(Control(picker, "Button1")); });
  Click(add);
  InPicker([](FormWindow& picker) { PressCloseBox(picker.Handle()); });
  Click(add);
  EXPECT_EQ(FolderListLines(), (Lines{"DIR=D:\\Work\\Data", "DIR=D:\\", "DIR=D:\\", "DIR=D:\\"}));
  EXPECT_EQ(Rows(Control(Editor(), "ListBox1")), FolderListLines());
}

// A run backs up only the first of two folders of one last name; the line
// is added all the same, since the list is the user's.
TEST_F(EditorTest, WarnsWhenTheNewFoldersLastNameIsTaken) {
  OpenEditor();
  SetFolderList({"DIR=C:\\Other\\data"}, "");
  env_->beeps = 0;
  Shown shown;
  AnswerMessage("OK", &shown);
  InPicker([](FormWindow& picker) {
    HWND tree = Control(picker, "DirListBox");
    ChooseDrive(picker, 'd');
    DoubleClick(tree, "Work");
    RunUntil([&] { return Rows(tree).size() != 2; });
    PressEnterOn(tree, "Data");
    RunUntil([&] { return Rows(tree).size() != 3; });
    Click(Control(picker, "Button1"));
  });
  Click(Control(Editor(), "Button1"));

  EXPECT_EQ(shown.title, "警告");
  EXPECT_EQ(shown.text,
            "リストの C:\\Other\\data と フォルダ名が同じです。\n"
            "バックアップ先が同じ e:\\Data になるため、リストで後のフォルダは バックアップされません。");
  EXPECT_EQ(env_->beeps, 1);
  EXPECT_EQ(FolderListLines(), (Lines{"DIR=C:\\Other\\data", "DIR=D:\\Work\\Data"}));
  EXPECT_EQ(Rows(Control(Editor(), "ListBox1")).back(), "DIR=D:\\Work\\Data");
}

TEST_F(EditorTest, TreeListsNeitherHiddenNorSystemFolders) {
  for (const char* name : {"Hidden", "System"}) MakeHostDirs(drives_->Host('d', std::string("Work/") + name));
  if (!drives_->env()->FileSetAttr("D:\\Work\\Hidden", platform::faDirectory | platform::faHidden) ||
      !drives_->env()->FileSetAttr("D:\\Work\\System", platform::faDirectory | platform::faSysFile))
    GTEST_SKIP() << "this file system keeps no DOS attributes";
  // Even from a listing that ignores the mask.
  env_->ignoreListingMask = true;
  OpenEditor();
  Lines shown;
  InPicker([&shown](FormWindow& picker) {
    HWND tree = Control(picker, "DirListBox");
    ChooseDrive(picker, 'd');
    DoubleClick(tree, "Work");
    RunUntil([&] { return Rows(tree).size() != 2; });
    shown = Rows(tree);
    Click(Control(picker, "Button2"));
  });
  Click(Control(Editor(), "Button1"));
  EXPECT_EQ(shown, (Lines{"D:\\", "Work", "Data"}));
}

// The picture of an entry, as the tree shows it on screen.
std::vector<std::uint32_t> FolderPicture(HWND tree, int row, int level) {
  RECT item{};
  SendMessageW(tree, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  const Drawing drawn = Drawn(tree);
  std::vector<std::uint32_t> picture;
  const int left = item.left + 2 + level * ui::layout::form4::kIndentStep;
  for (int y = item.top; y < item.top + 16; ++y)
    for (int x = left; x < left + 16; ++x) picture.push_back(drawn.At(x, y));
  return picture;
}

// An open folder's picture is not a closed one's: the picker asks its
// user to double-click until it shows.
TEST_F(EditorTest, PickerShowsOpenAndClosedFoldersApart) {
  OpenEditor();
  std::vector<std::uint32_t> closedWork, openWork, closedData;
  InPicker([&](FormWindow& picker) {
    HWND tree = Control(picker, "DirListBox");
    ChooseDrive(picker, 'd');
    closedWork = FolderPicture(tree, 1, 1);
    DoubleClick(tree, "Work");
    RunUntil([&] { return Rows(tree).size() != 2; });
    openWork = FolderPicture(tree, 1, 1);
    closedData = FolderPicture(tree, 2, 2);
    Click(Control(picker, "Button2"));
  });
  Click(Control(Editor(), "Button1"));
  EXPECT_NE(openWork, closedWork);
  EXPECT_EQ(closedData, closedWork);
  // Not blank: more than the list's background.
  EXPECT_GT(std::count_if(closedWork.begin(), closedWork.end(),
                          [&](std::uint32_t pixel) { return pixel != closedWork.front(); }),
            16);
}

TEST_F(EditorTest, DeletesOnlyTheSelectedLine) {
  WriteHostFile(medium_ + "/Muravelt.txt", "DIR=C:\\a\r\nDIR=C:\\b\r\nDIR=C:\\c\r\n");
  OpenEditor();
  HWND list = Control(Editor(), "ListBox1");
  HWND remove = Control(Editor(), "Button2");
  Click(remove);
  EXPECT_EQ(FolderListLines(), (Lines{"DIR=C:\\a", "DIR=C:\\b", "DIR=C:\\c"}));
  Select(list, "DIR=C:\\b");
  Click(remove);
  EXPECT_EQ(FolderListLines(), (Lines{"DIR=C:\\a", "DIR=C:\\c"}));
  EXPECT_EQ(Rows(list), FolderListLines());
  // Nothing is left selected: a second press deletes nothing.
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
  Click(remove);
  EXPECT_EQ(FolderListLines(), (Lines{"DIR=C:\\a", "DIR=C:\\c"}));
}

// The comment as typed, saved in CP932 with CRLF after the question.
TEST_F(EditorTest, OkAsksAndSavesTheListToTheMedium) {
  struct Case {
    const char* answer;
    std::string file;  // empty: none written
  };
  const Case cases[] = {
      {"OK", "CMT=写真\r\nDIR=C:\\表\r\n"},
      {"Cancel", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    std::remove((medium_ + "/Muravelt.txt").c_str());
    env_->beeps = 0;
    SetFolderList({"DIR=C:\\表"}, "");
    OpenEditor();
    HWND comment = Control(Editor(), "Edit1");
    Type(comment, L"写\xD83D\xDE42真");
    // The emoji has no CP932 form: refused as typed.
    EXPECT_EQ(Text(comment), "写真");
    EXPECT_EQ(engine::FolderList.Comment, "写真");
    Shown shown;
    AnswerMessage(c.answer, &shown);

    Click(Control(Editor(), "Button3"));

    EXPECT_EQ(shown.title, "警告");
    EXPECT_EQ(shown.text, "MO等のメディアの準備はOKですか。？");
    EXPECT_EQ(env_->beeps, 1);
    EXPECT_FALSE(Editor().Visible());
    if (c.file.empty())
      EXPECT_EQ(GetFileAttributesW(L"E:\\Muravelt.txt"), INVALID_FILE_ATTRIBUTES);
    else
      EXPECT_EQ(ReadHostFile(medium_ + "/Muravelt.txt"), c.file);
  }
}

TEST_F(EditorTest, FailedSaveKeepsTheEditorOpen) {
  OpenEditor();
  SetFolderList({"DIR=C:\\a"}, "x");
  // The list's own file; its edit lock may be made.
  env_->beforeCreate = [](const std::string& path) {
    return path.find("Muravelt.txt") == std::string::npos || path.ends_with(".lck");
  };
  AnswerMessage("OK", nullptr);
  Shown report;
  AnswerMessage("OK", &report);

  Click(Control(Editor(), "Button3"));

  EXPECT_EQ(report.title, "Muravelt");
  EXPECT_NE(report.text.find("Muravelt.txt"), std::string::npos);
  EXPECT_TRUE(Editor().Visible());
  EXPECT_EQ(Rows(Control(Editor(), "ListBox1")), (Lines{"CMT=x", "DIR=C:\\a"}));
}

TEST_F(EditorTest, CancelAndTheCloseBoxKeepEditsUnsaved) {
  WriteHostFile(medium_ + "/Muravelt.txt", "CMT=x\r\n");
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    OpenEditor();
    Type(Control(Editor(), "Edit1"), L"y");
    EXPECT_EQ(engine::FolderList.Comment, "xy");
    if (closeBox)
      PressCloseBox(Editor().Handle());
    else
      Click(Control(Editor(), "Button4"));
    EXPECT_FALSE(Editor().Visible());
    EXPECT_EQ(ReadHostFile(medium_ + "/Muravelt.txt"), "CMT=x\r\n");
  }
}

}  // namespace
}  // namespace ui_test
