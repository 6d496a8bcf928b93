/*
 * Builds the CP932 user texts of the platform's exceptions from numeric codes. InOutErrorText
 * covers the text-file codes and SystemErrorText the system codes; on Windows, SystemErrorText
 * falls back to the system's own message, and otherwise to a numbered text. Each exception
 * constructor puts one of these texts, and the file name where there is one, into its message.
 * CheckInOutResult turns a nonzero text-file result into an EInOutError.
 */
#include "platform/errors.h"

#include <cstdio>

#include "platform/error_codes.h"
#if defined(_WIN32)
#include "platform/win32/last_error.h"
#endif

namespace platform {

namespace {

// The pattern must hold one %d; snprintf cuts any output longer than the 128-byte buffer, which
// these short patterns never reach.
std::string Format(const char* pattern, int code) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, code);
  return buf;
}

}  // namespace

// Codes 2 to 5 are system codes passed through. The machinery's own 103, 104 and 105 have no
// entry, so code 103 gives the numbered default text.
std::string InOutErrorText(int code) {
  switch (code) {
    case kErrFileNotFound: return "ﾌｧｲﾙが見つかりません";
    case kErrPathNotFound: return "不正なﾌｧｲﾙ名です";
    case kErrTooManyOpen: return "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます";
    case kErrAccessDenied: return "ﾌｧｲﾙへのｱｸｾｽが拒否されました";
    case kIoReadPastEnd: return "ﾌｧｲﾙの末尾以降を読み込みました";
    case kIoDiskFull: return "ﾃﾞｨｽｸがいっぱいです";
    case kIoInvalidNumber: return "入力値が数値ではありません";
    default: return Format("I/O ｴﾗｰ (%d)", code);
  }
}

std::string SystemErrorText(int systemError) {
  switch (systemError) {
    case kErrFileNotFound: return "ﾌｧｲﾙが見つかりません";
    case kErrPathNotFound: return "ﾊﾟｽが見つかりません";
    case kErrTooManyOpen: return "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます";
    case kErrAccessDenied: return "ﾌｧｲﾙへのｱｸｾｽが拒否されました";
    case kErrInvalidHandle: return "ﾊﾝﾄﾞﾙが無効です";
    case kErrNotSameDevice: return "ﾌｧｲﾙを別のﾃﾞｨｽｸ ﾄﾞﾗｲﾌﾞに移動できません";
    case kErrWriteProtect: return "ﾒﾃﾞｨｱは書き込み禁止になっています";
    case kErrNotReady: return "ﾃﾞﾊﾞｲｽの準備ができていません";
    case kErrGenFailure: return "ｼｽﾃﾑに接続されたﾃﾞﾊﾞｲｽが機能していません";
    case kErrSharingViolation: return "ﾌｧｲﾙは別のﾌﾟﾛｾｽが使用中です";
    // Both disk-full codes share one text, as IsDiskFull treats them alike.
    case kErrHandleDiskFull:
    case kErrDiskFull: return "ﾃﾞｨｽｸがいっぱいです";
    case kErrDriveLocked: return "ﾃﾞｨｽｸは別のﾌﾟﾛｾｽが使用中です";
    case kErrNotSupported: return "この要求はｻﾎﾟｰﾄされていません";
    case kErrFileExists: return "ﾌｧｲﾙが既に存在します";
    case kErrInvalidParameter: return "ﾊﾟﾗﾒｰﾀｰが間違っています";
    case kErrInvalidName: return "ﾌｧｲﾙ名が正しくありません";
    case kErrDirNotEmpty: return "ﾃﾞｨﾚｸﾄﾘが空ではありません";
    case kErrFilenameTooLong: return "ﾌｧｲﾙ名が長すぎます";
    case kErrFileTooLarge: return "ﾌｧｲﾙが大きすぎます";
    case kErrIoDevice: return "I/O ﾃﾞﾊﾞｲｽ ｴﾗｰです";
    case kErrCantResolveName: return "ｼﾝﾎﾞﾘｯｸ ﾘﾝｸを経由しては書き込みません";
    default: break;
  }
#if defined(_WIN32)
  // Windows may give any of its codes: its own text for the rest.
  if (std::string text = win32::SystemMessageText(systemError); !text.empty()) return text;
#endif
  // Reached off Windows for any code outside the table, or on Windows when the system has no text
  // for it.
  return Format("ｴﾗｰ %d", systemError);
}

// The code is kept beside the text, so callers can test ErrorCode() instead of parsing the
// message.
EInOutError::EInOutError(int code) : PlatformError(InOutErrorText(code)), code_(code) {}

EFOpenError::EFOpenError(const std::string& fileName, int systemError)
    : PlatformError("ファイル " + fileName + " を開けません (" +
                    SystemErrorText(systemError) + ")") {}

EFCreateError::EFCreateError(const std::string& fileName, int systemError)
    : PlatformError("ファイル " + fileName + " を作成できません (" +
                    SystemErrorText(systemError) + ")"),
      systemError_(systemError) {}

EFileTooLarge::EFileTooLarge(const std::string& fileName, std::int64_t limit)
    : PlatformError("ファイル " + fileName + " は " + std::to_string(limit >> 20) +
                    " MiB を超えているため読み込めません") {}

EListError::EListError(int index)
    : PlatformError(Format("リストのインデックスが範囲を超えています (%d)", index)) {}

// 0 is the machinery's success result; any other value is thrown.
void CheckInOutResult(int code) {
  if (code != 0) throw EInOutError(code);
}

}  // namespace platform
