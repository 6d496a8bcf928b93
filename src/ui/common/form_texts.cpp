/*
 * Defines the bytes of every caption, label, button, menu entry and message that form_texts.h
 * declares. Every toolkit shows these same arrays, so a wording change here reaches all windows at
 * once. Each is a null-terminated char array whose size is fixed by its literal.
 */
#include "ui/common/form_texts.h"

namespace ui::texts {

const char kForm1Caption[] = "ＭＯ その他 リムーバブルメディアへの バックアップユーティリティ";
const char kForm1Label1[] = "バックアップメディアのドライブ番号：";
const char kForm1Button1[] = "バックアップ";
const char kForm1Button2[] = "終了";
const char kForm1Label2[] = "（ 最大 2Gbyteまでの MO等のリムーバブルメディアに対応 ）";
const char kFile1[] = "Menu";
const char kN1[] = "バックアップメディアの ドライブ番号設定";
const char kN2[] = "バックアップ対象の フォルダ指定";
const char kN3[] = "バックアップ（退避）";
const char kN4[] = "リストア（復元）";
const char kExit1[] = "終了";
const char kHelp1[] = "Help";
const char kAbout1[] = "バージョン情報";
const char kN5[] = "説明";
const char kRestoreMessage[] = "すみません。未対応です。";
// The version number goes between this and kVersionMessageAfter, whose leading newline starts the
// message's second line.
const char kVersionMessageBefore[] = "Muravelt  バージョン ";
const char kVersionMessageAfter[] = "\nＭＯ その他 リムーバブルメディアへの バックアップユーティリティ";

const char kForm2Caption[] = "バックアップメディアの ドライブ番号設定";

const char kForm3Caption[] = "バックアップ対象のフォルダ指定";
const char kForm3Label1[] = "コメント：";
const char kForm3Button1[] = "追加";
const char kForm3Button2[] = "削除";
const char kSaveQuestion[] = "MO等のメディアの準備はOKですか。？";
// Joined as Before, then the listed folder, then Middle, then the mirror folder on the medium,
// then After; Middle carries the newline that splits the message into two lines.
const char kNameTakenBefore[] = "リストの ";
const char kNameTakenMiddle[] = " と フォルダ名が同じです。\nバックアップ先が同じ ";
const char kNameTakenAfter[] = " になるため、リストで後のフォルダは バックアップされません。";
const char kForm4Label1[] = "目的のフォルダをダブルクリックして";
const char kForm4Label2[] = "アイコン表示を開いた形にして [OK]をクリック";

const char kForm5Caption[] = "バックアップ処理";
const char kForm5Label1[] = "送り元Dir：";
const char kForm5Label2[] = "送り先Dir：";
const char kForm5Label3[] = "転送ファイル名：";
const char kForm5Label4[] = "メディアサイズ：";
const char kForm5Label5[] = "空きサイズ：";
const char kForm5Button1[] = "Close";
const char kForm5Button2[] = "中断";
const char kCopying[] = "コピー中";
const char kCopyDone[] = "コピー終了";
// Adjacent literals join into one array at compile time, so the message is a single string.
const char kWriteFailureMessage[] =
    "メディアへの書き込みが途中で失敗したため、バックアップを中止しました。"
    "メディアの空き容量を確認してください。\n";
const char kMediumBusyMessage[] =
    "別のバックアップがこのメディアに書き込み中です。"
    "それが終わってから、もう一度バックアップしてください。";

const char kForm6Caption[] = "Form6";

const char kOk[] = "OK";
const char kCancel[] = "Cancel";

const char kWarningTitle[] = "警告";
const char kErrorTitle[] = "ｴﾗｰ";
const char kInformationTitle[] = "情報";
const char kCancelAnswer[] = "ｷｬﾝｾﾙ";
const char kApplicationTitle[] = "Muravelt";

}  // namespace ui::texts
