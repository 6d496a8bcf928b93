#include "platform/errors.h"

#include <cstdio>

namespace platform {

namespace {

std::string Format(const char* pattern, int code) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, code);
  return buf;
}

}  // namespace

std::string InOutErrorText(int code) {
  switch (code) {
    case 2: return "ﾌｧｲﾙが見つかりません";
    case 3: return "不正なﾌｧｲﾙ名です";
    case 4: return "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます";
    case 5: return "ﾌｧｲﾙへのｱｸｾｽが拒否されました";
    case 100: return "ﾌｧｲﾙの末尾以降を読み込みました";
    case 101: return "ﾃﾞｨｽｸがいっぱいです";
    case 106: return "入力値が数値ではありません";
    default: return Format("I/O ｴﾗｰ (%d)", code);
  }
}

std::string SystemErrorText(int systemError) {
  switch (systemError) {
    case 2: return "ﾌｧｲﾙが見つかりません";
    case 3: return "ﾊﾟｽが見つかりません";
    case 4: return "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます";
    case 5: return "ﾌｧｲﾙへのｱｸｾｽが拒否されました";
    case 6: return "ﾊﾝﾄﾞﾙが無効です";
    case 19: return "ﾒﾃﾞｨｱは書き込み禁止になっています";
    case 21: return "ﾃﾞﾊﾞｲｽの準備ができていません";
    case 32: return "ﾌｧｲﾙは別のﾌﾟﾛｾｽが使用中です";
    case 39:
    case 112: return "ﾃﾞｨｽｸがいっぱいです";
    case 80: return "ﾌｧｲﾙが既に存在します";
    case 123: return "ﾌｧｲﾙ名が正しくありません";
    case 206: return "ﾌｧｲﾙ名が長すぎます";
    case 1117: return "I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです";
    default: return Format("ｴﾗｰ %d", systemError);
  }
}

EInOutError::EInOutError(int code) : PlatformError(InOutErrorText(code)), code_(code) {}

EFOpenError::EFOpenError(const std::string& fileName, int systemError)
    : PlatformError("ファイル " + fileName + " を開けません (" +
                    SystemErrorText(systemError) + ")") {}

EFCreateError::EFCreateError(const std::string& fileName, int systemError)
    : PlatformError("ファイル " + fileName + " を作成できません (" +
                    SystemErrorText(systemError) + ")") {}

EListError::EListError(int index)
    : PlatformError(Format("リストのインデックスが範囲を超えています (%d)", index)) {}

void CheckInOutResult(int code) {
  if (code != 0) throw EInOutError(code);
}

}  // namespace platform
