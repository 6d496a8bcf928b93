// The tray icon: a volume's arrival, sent as the system sends it, backs
// up an inserted trusted medium on its own letter; the balloon's texts; the
// menu.
#include "FileSub/FileSub.h"
#include "engine/folder_list.h"
#include "engine/trusted_lists.h"
#include "ui/win32/backup_exec.h"
#include "ui/win32/muravelt_1.h"
#include "ui/win32/tray_icon.h"
#include "win32_window_fixture.h"

// After windows.h, which the fixture brings.
#include <dbt.h>

#include <functional>
#include <memory>
#include <vector>

namespace ui_test {
namespace {

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using ui::win32::TrayIcon;
using ui::win32::Wide;

struct Balloon {
  std::wstring title, text;
};

class TrayTest : public Win32WindowFixture {
 protected:
  void SetUp() override {
    Win32WindowFixture::SetUp();
    engine::FolderList = {};  // the program's one list outlives a test
    WriteHostFile(drives_->Host('c', "album/a.txt"), "a");
    WriteHostFile(drives_->Host('c', "album/b.txt"), "b");
    WriteChosenDrive('e');
    OpenForms();
    forms_->Form1->Show();
    // h: is a drive Wine's mount manager knows, whose medium takes the
    // run's flush; it comes in when a test maps it.
    env_->hiddenDrives = {'h'};
    OpenTray();
  }
  void TearDown() override {
    tray_.reset();
    Win32WindowFixture::TearDown();
  }

  void OpenTray() {
    tray_.reset();
    tray_ = std::make_unique<TrayIcon>(
        *forms_,
        [this](char letter) {
          ejects_.push_back(letter);
          return ui::flows::TraySide::Ejected{true, ""};
        },
        [this](DWORD message, NOTIFYICONDATAW* data) {
          if (message == NIM_ADD) tip_ = data->szTip;
          if (message == NIM_MODIFY && (data->uFlags & NIF_INFO))
            balloons_.push_back({data->szInfoTitle, data->szInfo});
          return TRUE;
        });
  }

  void Choose(TrayIcon::Item item) { SendMessageW(tray_->Handle(), WM_COMMAND, item, 0); }

  // A medium put into the drive of letter, with listFile as its list.
  std::string InsertMedium(char letter, const std::string& listFile, bool trusted) {
    env_.reset();  // the TestEnv wraps the Env that Map replaces
    const std::string folder = drives_->Map(letter, platform::DriveKind::Fixed);
    env_ = std::make_unique<TestEnv>(drives_->env());
    WriteHostFile(folder + "/Muravelt.txt", listFile);
    if (trusted) engine::TrustSavedList(env_.get(), std::string(1, letter) + ":");
    return folder;
  }

  // The system's news of a volume that arrived, then the message loop
  // until done() is true: the backup window, if it comes, is closed once
  // it has run.
  bool Arrive(char letter, const std::function<bool()>& done) {
    bool ran = false;
    ui::win32::TForm5* form5 = forms_->Form5.get();
    AnswerModal([&ran, form5](FormWindow& form) {
      if (&form != form5 || form5->Running() || form5->StatusText() != "コピー終了") return false;
      ran = true;
      Click(Control(form, "Button1"));
      return true;
    });
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1u << (letter - 'a');
    // Sent, as the system sends it: a message that carries a pointer
    // cannot be posted. The look at the drives is posted by the handler.
    EXPECT_EQ(SendMessageW(tray_->Handle(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL,
                           reinterpret_cast<LPARAM>(&volume)),
              TRUE);
    EXPECT_FALSE(form5->Visible());
    RunUntil(done);
    return ran;
  }

  std::unique_ptr<TrayIcon> tray_;
  std::wstring tip_;
  std::vector<Balloon> balloons_;
  std::vector<char> ejects_;
};

TEST_F(TrayTest, ArrivedTrustedMediumRunsOnItsLetterAndSaysSoInABalloon) {
  Choose(TrayIcon::AutoBackup);
  Choose(TrayIcon::EjectAfterRun);
  const std::string settings = ReadHostFile(SettingsFile());
  const std::string inserted = InsertMedium('h', "CMT=usb\r\nDIR=C:\\album\r\n", true);

  EXPECT_TRUE(Arrive('h', [this] { return balloons_.size() == 2; }));

  EXPECT_EQ(ReadHostFile(inserted + "/album/a.txt"), "a");
  EXPECT_EQ(GetFileAttributesW(L"E:\\album"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(filesub::BackupDrive.Text(), "e:");
  EXPECT_EQ(ReadHostFile(SettingsFile()), settings);
  EXPECT_EQ(Text(Control(*forms_->Form1, "Edit1")), "e:");
  ASSERT_EQ(balloons_.size(), 2u);
  EXPECT_EQ(balloons_[0].title, Wide("usb のバックアップが終わりました"));
  EXPECT_EQ(balloons_[0].text, Wide("コピーしたファイル: 2\n問題: 0\nメディアを取り外せます。"));
  EXPECT_EQ(ejects_, std::vector<char>{'h'});
  EXPECT_EQ(balloons_[1].text, Wide("メディア：H:を安全に取り外せます。"));
}

TEST_F(TrayTest, ArrivedUntrustedMediumRunsNothing) {
  Choose(TrayIcon::AutoBackup);
  const std::string inserted = InsertMedium('h', "DIR=C:\\album\r\n", false);

  EXPECT_FALSE(Arrive('h', [this] { return !balloons_.empty(); }));

  EXPECT_EQ(GetFileAttributesW(L"H:\\album"), INVALID_FILE_ATTRIBUTES);
  ASSERT_EQ(balloons_.size(), 1u);
  EXPECT_EQ(balloons_[0].title, Wide("自動バックアップしませんでした"));
  EXPECT_EQ(balloons_[0].text, Wide("メディア：H:のフォルダ指定は このパソコンでは まだ確認されて"
                                    "いません。「バックアップ」ボタンで フォルダを確認してください。"));
}

TEST_F(TrayTest, MenuShowsTheSettingAndKeepsIt) {
  EXPECT_EQ(tip_, Wide("Muravelt  バックアップユーティリティ"));
  auto items = [this] {
    std::vector<std::pair<std::wstring, bool>> shown;
    HMENU menu = tray_->Menu();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[128] = L"";
      GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
      shown.emplace_back(text, (GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED) != 0);
    }
    DestroyMenu(menu);
    return shown;
  };
  using Items = std::vector<std::pair<std::wstring, bool>>;
  EXPECT_EQ(items(), (Items{{Wide("メディアを入れたら 自動バックアップ"), false},
                            {L"", false},
                            {Wide("メディアの 安全な取り外し"), false},
                            {Wide("メイン画面の表示"), false},
                            {Wide("終了"), false}}));
  Choose(TrayIcon::AutoBackup);
  Choose(TrayIcon::EjectAfterRun);
  OpenTray();  // the next start
  EXPECT_EQ(items(), (Items{{Wide("メディアを入れたら 自動バックアップ"), true},
                            {Wide("自動バックアップの後に メディアを取り外す"), true},
                            {L"", false},
                            {Wide("メディアの 安全な取り外し"), false},
                            {Wide("メイン画面の表示"), false},
                            {Wide("終了"), false}}));
  EXPECT_EQ(ReadHostFile(drives_->ExeHostFolder() + "/Muravelt.auto"), "AUTO=1\r\nEJECT=1\r\n");

  Choose(TrayIcon::RemoveMedium);
  EXPECT_EQ(ejects_, std::vector<char>{'e'});
  ASSERT_EQ(balloons_.size(), 1u);
  EXPECT_EQ(balloons_[0].text, Wide("メディア：E:を安全に取り外せます。"));
}

}  // namespace
}  // namespace ui_test
