/*
 * Defines the CP932 texts shown by the trust question, the tray menu and the notices.
 */
#include "ui/common/auto_texts.h"

namespace ui::texts {

const char kTrustQuestionIntro[] =
    "このメディアのバックアップ対象のフォルダ指定は、このパソコンでは まだ確認されていません。";
const char kTrustComment[] = "コメント：";
const char kTrustFolder[] = "　フォルダ：";
const char kTrustQuestion[] = "これらのフォルダを このメディアへ バックアップしますか。？";

const char kTrayTip[] = "Muravelt  バックアップユーティリティ";
const char kTrayAutoBackup[] = "メディアを入れたら 自動バックアップ";
const char kTrayEjectAfterRun[] = "自動バックアップの後に メディアを取り外す";
const char kTrayRemoveMedium[] = "メディアの 安全な取り外し";
const char kTrayShowMain[] = "メイン画面の表示";
const char kTrayQuit[] = "終了";

const char kNoticeMedium[] = "メディア：";
const char kNoticeBusy[] = "別のバックアップがこのメディアに書き込み中のため、バックアップしませんでした。";
const char kNoticeUntrustedTitle[] = "自動バックアップしませんでした";
// Starts with a particle, so the caller must put text in front of it.
const char kNoticeUntrusted[] =
    "のフォルダ指定は このパソコンでは まだ確認されていません。"
    "「バックアップ」ボタンで フォルダを確認してください。";
const char kNoticeRemovedTitle[] = "メディアの取り外し";
// This one also begins mid-sentence and needs text placed before it.
const char kNoticeRemoved[] = "を安全に取り外せます。";

}  // namespace ui::texts
